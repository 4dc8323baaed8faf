#include "host/ui/native_window.h"

#include <cwctype>
#include <map>

#include "host/ui/desktop.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"
#include "host/ui/window.h"

namespace host::ui {

using namespace ids;

void registerBuiltinWindowClasses();  // window_classes.cpp

namespace {

std::wstring folded(std::wstring_view name) {
    std::wstring s(name);
    for (auto& c : s) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return s;
}

struct Registry {
    std::map<std::wstring, std::unique_ptr<WindowClassInfo>> classes;
    std::map<std::wstring, std::wstring> aliases;
};

Registry& rawRegistry() {
    static Registry* r = new Registry;  // lives to the end of the process
    return *r;
}

Registry& registry() {
    static const bool builtins = [] {
        registerBuiltinWindowClasses();
        return true;
    }();
    (void)builtins;
    return rawRegistry();
}

// A caption bar of captioned top-level windows, in pixels.
constexpr int kCaptionHeight = 20;
constexpr int kToolCaptionHeight = 16;

}  // namespace

bool registerWindowClass(WindowClassInfo info) {
    Registry& reg = rawRegistry();
    const std::wstring key = folded(info.name);
    if (reg.classes.count(key) || reg.aliases.count(key)) return false;
    reg.classes.emplace(key, std::make_unique<WindowClassInfo>(std::move(info)));
    return true;
}

void registerWindowClassAlias(std::wstring_view alias, std::wstring_view name) {
    rawRegistry().aliases.emplace(folded(alias), folded(name));
}

const WindowClassInfo* findWindowClass(std::wstring_view name) {
    Registry& reg = registry();
    std::wstring key = folded(name);
    if (auto a = reg.aliases.find(key); a != reg.aliases.end()) key = a->second;
    auto it = reg.classes.find(key);
    return it == reg.classes.end() ? nullptr : it->second.get();
}

// ---- WindowBehavior: what every window does by default

LResult WindowBehavior::defaultProc(NativeWindow& self, const Message& m) {
    Desktop& d = desktop();
    switch (m.id) {
    case WM_SETTEXT:
        self.text = m.lParam ? reinterpret_cast<const wchar_t*>(m.lParam) : L"";
        d.changed(&self, Change::Text);
        return 1;
    case WM_GETTEXT: {
        auto* out = reinterpret_cast<std::wstring*>(m.lParam);
        if (out) *out = self.text;
        return static_cast<LResult>(self.text.size());
    }
    case WM_CLOSE:
        if (Window* w = Window::fromHandle(&self)) w->destroyWindow();
        return 0;
    case WM_PAINT: {
        Window* w = Window::fromHandle(&self);
        if (!w) return 0;
        PaintDC dc(*w);
        paint(self, dc);
        return 0;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_NCHITTEST: {
        const Point p = pointFromLParam(m.lParam);
        const Rect r = self.screenRect();
        if (!r.contains(p)) return HTNOWHERE;
        const Insets in = insets(self);
        if ((self.style & WS_CAPTION) == WS_CAPTION && p.y < r.top + in.top && p.y >= r.top + in.top - kCaptionHeight)
            return HTCAPTION;
        return HTCLIENT;
    }
    case WM_KEYDOWN:
        if (m.wParam == VK_F1) {
            HelpInfo info;
            info.contextType = HELPINFO_WINDOW;
            info.ctrlId = self.id;
            info.itemHandle = &self;
            info.mousePos = d.cursorPos();
            d.send(&self, WM_HELP, 0, reinterpret_cast<LParam>(&info));
        }
        return 0;
    case WM_RBUTTONUP:
        // Releasing the right button asks for the context menu.
        d.send(&self, WM_CONTEXTMENU, reinterpret_cast<WParam>(&self), lParamFromPoint(self.clientOrigin() + pointFromLParam(m.lParam)));
        return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
        // A child passes help requests and context menus on to its parent.
        if (self.isChild() && self.parent) return d.send(self.parent, m.id, m.wParam, m.lParam);
        return 0;
    default:
        return 0;
    }
}

void WindowBehavior::paint(NativeWindow&, Painter&) {}

Insets WindowBehavior::insets(const NativeWindow& self) const {
    int border = 0;
    if (self.style & WS_THICKFRAME) border = 4;
    else if ((self.style & WS_DLGFRAME) || (self.exStyle & WS_EX_DLGMODALFRAME)) border = 3;
    else if (self.style & WS_BORDER) border = 1;
    if (self.exStyle & WS_EX_CLIENTEDGE) border += 2;
    if (self.exStyle & WS_EX_STATICEDGE) border += 1;
    Insets in{border, border, border, border};
    if ((self.style & WS_CAPTION) == WS_CAPTION) in.top += (self.exStyle & WS_EX_TOOLWINDOW) ? kToolCaptionHeight : kCaptionHeight;
    if (self.style & WS_VSCROLL) in.right += 17;
    if (self.style & WS_HSCROLL) in.bottom += 17;
    return in;
}

// ---- NativeWindow

NativeWindow::~NativeWindow() = default;

bool NativeWindow::isChild() const { return (style & WS_CHILD) && parent; }
bool NativeWindow::ownVisible() const { return (style & WS_VISIBLE) != 0; }
bool NativeWindow::ownEnabled() const { return (style & WS_DISABLED) == 0; }

bool NativeWindow::isVisible() const {
    for (const NativeWindow* w = this; w; w = w->isChild() ? w->parent : nullptr)
        if (!w->ownVisible()) return false;
    return true;
}

bool NativeWindow::isEnabled() const {
    for (const NativeWindow* w = this; w; w = w->isChild() ? w->parent : nullptr)
        if (!w->ownEnabled()) return false;
    return true;
}

Size NativeWindow::clientSize() const {
    const Insets in = insets();
    return {std::max(0, rect.width() - in.left - in.right), std::max(0, rect.height() - in.top - in.bottom)};
}

Point NativeWindow::clientOrigin() const {
    const Insets in = insets();
    Point p{rect.left + in.left, rect.top + in.top};
    if (isChild()) p = p + parent->clientOrigin();
    return p;
}

Rect NativeWindow::screenRect() const { return isChild() ? rect.offset(parent->clientOrigin()) : rect; }

NativeWindow* NativeWindow::topLevel() {
    NativeWindow* w = this;
    while (w->isChild()) w = w->parent;
    return w;
}

bool NativeWindow::isDescendantOf(const NativeWindow* ancestor) const {
    for (const NativeWindow* w = parent; w; w = w->parent)
        if (w == ancestor) return true;
    return false;
}

void notifyParentCommand(NativeWindow& self, std::uint32_t code) {
    if (!self.parent) return;
    desktop().send(self.parent, WM_COMMAND, makeWParam(static_cast<unsigned>(self.id), code), reinterpret_cast<LParam>(&self));
}

LResult notifyParent(NativeWindow& self, NotifyHeader& header, std::uint32_t code) {
    if (!self.parent) return 0;
    header.from = &self;
    header.idFrom = static_cast<std::uintptr_t>(self.id);
    header.code = code;
    return desktop().send(self.parent, WM_NOTIFY, static_cast<WParam>(self.id), reinterpret_cast<LParam>(&header));
}

}  // namespace host::ui
