#include "host/ui/window.h"

#include <functional>
#include <utility>

#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/ids.h"
#include "host/ui/native_window.h"
#include "host/ui/services.h"

namespace host::ui {

using namespace ids;

Window* windowFromHandle(WindowHandle handle) { return Window::fromHandle(handle); }

const MessageMap* Window::thisMessageMap() {
    static const MessageEntry entries[] = {MessageEntry{}};
    static const MessageMap map{nullptr, entries};
    return &map;
}
const MessageMap* Window::messageMap() const { return thisMessageMap(); }

Window::~Window() {
    if (hwnd_) {
        WindowHandle h = hwnd_;
        detach();
        desktop().destroyWindow(h);
    }
}

Window* Window::fromHandle(WindowHandle handle) {
    if (!desktop().isAlive(handle)) return nullptr;
    return handle->wrapper ? handle->wrapper : handle->ownWrapper.get();
}

void Window::attach(WindowHandle handle) {
    hwnd_ = handle;
    handle->wrapper = this;
}

void Window::detach() {
    if (!hwnd_) return;
    if (hwnd_->wrapper == this) {
        Window* own = hwnd_->ownWrapper.get();
        hwnd_->wrapper = own != this ? own : nullptr;
    }
    hwnd_ = nullptr;
}

bool Window::createEx(std::uint32_t exStyle, std::wstring_view className, std::wstring_view text, std::uint32_t style,
                      const Rect& rect, Window* parent, int id) {
    if (hwnd_) return false;
    CreateParams p;
    p.className = std::wstring(className);
    p.text = std::wstring(text);
    p.style = style;
    p.exStyle = exStyle;
    p.rect = rect;
    p.parent = parent ? parent->handle() : nullptr;
    p.id = id;
    if (!PreCreateWindow(p)) return false;
    const WindowClassInfo* cls = findWindowClass(p.className);
    if (!cls) return false;
    WindowHandle h = desktop().createWindow(p, *cls, this);
    if (desktop().send(h, WM_CREATE, 0, reinterpret_cast<LParam>(&p)) == -1) {
        destroyWindow();
        return false;
    }
    return true;
}

bool Window::subclassWindow(WindowHandle handle) {
    if (hwnd_ || !desktop().isAlive(handle)) return false;
    if (handle->wrapper && handle->wrapper != handle->ownWrapper.get()) return false;
    attach(handle);
    if (handle->behavior) handle->behavior->subclassed(*handle);
    PreSubclassWindow();
    return true;
}

bool Window::subclassDlgItem(int id, Window* parent) {
    Window* item = parent ? parent->dlgItem(id) : nullptr;
    return item && subclassWindow(item->handle());
}

WindowHandle Window::unsubclassWindow() {
    WindowHandle h = hwnd_;
    detach();
    return h;
}

bool Window::destroyWindow() {
    if (!hwnd_) return false;
    desktop().destroyWindow(hwnd_);
    return true;
}

// ---- tree

int Window::id() const { return hwnd_ ? hwnd_->id : 0; }
void Window::setId(int id) {
    if (hwnd_) hwnd_->id = id;
}

Window* Window::parent() const {
    if (!hwnd_) return nullptr;
    return fromHandle(hwnd_->isChild() ? hwnd_->parent : hwnd_->owner);
}

Window* Window::owner() const { return hwnd_ ? fromHandle(hwnd_->owner) : nullptr; }

Window* Window::topLevelParent() const { return hwnd_ ? fromHandle(hwnd_->topLevel()) : nullptr; }

std::vector<Window*> Window::children() const {
    std::vector<Window*> out;
    if (!hwnd_) return out;
    for (auto& c : hwnd_->children)
        if (Window* w = fromHandle(c.get())) out.push_back(w);
    return out;
}

Window* Window::dlgItem(int id) const {
    if (!hwnd_) return nullptr;
    for (auto& c : hwnd_->children)
        if (c->id == id && !c->destroyed) return fromHandle(c.get());
    return nullptr;
}

bool Window::isChild(const Window* descendant) const {
    return hwnd_ && descendant && descendant->hwnd_ && descendant->hwnd_->isDescendantOf(hwnd_);
}

Window* Window::nextDlgTabItem(Window* from, bool previous) const {
    if (!hwnd_) return nullptr;
    // Tab stops in order; a child dialog that is a control of its parent (DS_CONTROL or
    // WS_EX_CONTROLPARENT) lends its own tab stops in its place. The search starts where from
    // stands in that order, whether or not it is a tab stop itself (a radio button reached by the
    // arrow keys is not).
    NativeWindow* start = from ? from->hwnd_ : nullptr;
    std::vector<NativeWindow*> stops;
    std::optional<std::size_t> at;  // stops before from's place
    bool fromIsStop = false;
    std::function<void(NativeWindow*)> collect = [&](NativeWindow* parent) {
        for (auto& c : parent->children) {
            if (c->destroyed) continue;
            const bool holdsFrom = start && (c.get() == start || start->isDescendantOf(c.get()));
            const bool usable = c->ownVisible() && c->ownEnabled();
            const bool controlParent = (c->exStyle & WS_EX_CONTROLPARENT) ||
                                       ((c->style & DS_CONTROL) && c->behaviorAs<DialogBehavior>() && (c->style & WS_CHILD));
            if (usable && controlParent) {
                if (c.get() == start && !at) at = stops.size();
                collect(c.get());
                continue;
            }
            const bool stop = usable && (c->style & WS_TABSTOP);
            if (holdsFrom && !at) {
                at = stops.size();
                fromIsStop = stop;
            }
            if (stop) stops.push_back(c.get());
        }
    };
    collect(hwnd_);
    if (stops.empty()) return nullptr;
    const std::size_t n = stops.size();
    std::size_t next;
    if (!at) next = previous ? n - 1 : 0;
    else if (fromIsStop) next = previous ? (*at + n - 1) % n : (*at + 1) % n;
    else next = previous ? (*at + n - 1) % n : *at % n;
    return fromHandle(stops[next]);
}

Window* Window::nextDlgGroupItem(Window* from, bool previous) const {
    if (!hwnd_ || !from || !from->hwnd_ || !from->hwnd_->isDescendantOf(hwnd_)) return nullptr;
    const auto& siblings = from->hwnd_->parent->children;
    const std::size_t n = siblings.size();
    std::size_t at = 0;
    while (at < n && siblings[at].get() != from->hwnd_) ++at;
    if (at == n) return nullptr;
    std::size_t first = at;
    while (first > 0 && !(siblings[first]->style & WS_GROUP)) --first;
    std::size_t end = at + 1;
    while (end < n && !(siblings[end]->style & WS_GROUP)) ++end;
    const std::size_t size = end - first;
    for (std::size_t k = 1; k < size; ++k) {
        const NativeWindow* c = siblings[first + (at - first + (previous ? size - k : k)) % size].get();
        if (!c->destroyed && c->ownVisible() && c->ownEnabled()) return fromHandle(const_cast<NativeWindow*>(c));
    }
    return from;
}

// ---- state

std::wstring Window::text() const { return hwnd_ ? hwnd_->text : std::wstring(); }

void Window::setText(std::wstring_view text) {
    if (!hwnd_) return;
    const std::wstring copy(text);
    sendMessage(WM_SETTEXT, 0, reinterpret_cast<LParam>(copy.c_str()));
}

std::uint32_t Window::style() const { return hwnd_ ? hwnd_->style : 0; }
std::uint32_t Window::exStyle() const { return hwnd_ ? hwnd_->exStyle : 0; }

bool Window::modifyStyle(std::uint32_t remove, std::uint32_t add) {
    if (!hwnd_) return false;
    const std::uint32_t old = hwnd_->style;
    const std::uint32_t now = (old & ~remove) | add;
    if (now == old) return false;
    hwnd_->style = now;
    desktop().changed(hwnd_, Change::Style);
    return true;
}

bool Window::modifyStyleEx(std::uint32_t remove, std::uint32_t add) {
    if (!hwnd_) return false;
    const std::uint32_t old = hwnd_->exStyle;
    const std::uint32_t now = (old & ~remove) | add;
    if (now == old) return false;
    hwnd_->exStyle = now;
    desktop().changed(hwnd_, Change::Style);
    return true;
}

bool Window::isVisible() const { return hwnd_ && hwnd_->isVisible(); }
bool Window::isEnabled() const { return hwnd_ && hwnd_->ownEnabled(); }

bool Window::showWindow(int command) {
    if (!hwnd_) return false;
    WindowHandle h = hwnd_;
    const bool was = h->ownVisible();
    const bool show = command != SW_HIDE;
    if (was == show) return was;
    Desktop& d = desktop();
    if (show) h->style |= WS_VISIBLE;
    else h->style &= ~WS_VISIBLE;
    d.send(h, WM_SHOWWINDOW, show ? 1 : 0, 0);
    if (!d.isAlive(h)) return was;
    d.changed(h, Change::Visibility);
    if (!show) {
        WindowHandle f = d.focus();
        if (f && (f == h || f->isDescendantOf(h))) {
            // Hiding the window with the focus gives it to the owner of a hidden top-level window.
            WindowHandle next = (!h->isChild() && h->owner && h->owner->isVisible()) ? h->owner : nullptr;
            d.setFocus(next);
        }
    } else if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && !h->isChild() && d.modalDepth() >= 0) {
        // Showing a top-level window does not move the focus by itself; dialogs set it.
    }
    return was;
}

bool Window::enableWindow(bool enable) {
    if (!hwnd_) return false;
    WindowHandle h = hwnd_;
    const bool wasDisabled = !h->ownEnabled();
    if (wasDisabled == !enable) return wasDisabled;
    if (enable) h->style &= ~WS_DISABLED;
    else h->style |= WS_DISABLED;
    Desktop& d = desktop();
    if (!enable) {
        WindowHandle f = d.focus();
        if (f && (f == h || f->isDescendantOf(h))) d.setFocus(nullptr);
    }
    if (!d.isAlive(h)) return wasDisabled;
    d.send(h, WM_ENABLE, enable ? 1 : 0, 0);
    d.changed(h, Change::Enabled);
    return wasDisabled;
}

Font Window::font() const { return hwnd_ ? hwnd_->effectiveFont() : Font{}; }

void Window::setFont(const Font& font, bool redraw) {
    if (!hwnd_) return;
    hwnd_->font = font;
    sendMessage(WM_SETFONT, 0, redraw ? 1 : 0);
    desktop().changed(hwnd_, Change::Font);
}

const void* Window::setIcon(const void* icon, bool big) {
    if (!hwnd_) return nullptr;
    return std::exchange(hwnd_->icons[big ? 1 : 0], icon);
}

const void* Window::icon(bool big) const { return hwnd_ ? hwnd_->icons[big ? 1 : 0] : nullptr; }

// ---- geometry

Rect Window::windowRect() const { return hwnd_ ? hwnd_->screenRect() : Rect{}; }

Rect Window::clientRect() const {
    if (!hwnd_) return {};
    const Size s = hwnd_->clientSize();
    return {0, 0, s.cx, s.cy};
}

Rect Window::rectInParent() const { return hwnd_ ? hwnd_->rect : Rect{}; }

void Window::moveWindow(const Rect& rect, bool repaint) {
    if (!hwnd_) return;
    WindowHandle h = hwnd_;
    const Rect old = h->rect;
    if (old == rect) return;
    h->rect = rect;
    Desktop& d = desktop();
    d.changed(h, Change::Geometry);
    const Insets in = h->insets();
    if (old.topLeft() != rect.topLeft()) d.send(h, WM_MOVE, 0, makeLParam(rect.left + in.left, rect.top + in.top));
    if (d.isAlive(h) && old.size() != rect.size()) {
        const Size cs = h->clientSize();
        d.send(h, WM_SIZE, SIZE_RESTORED, makeLParam(cs.cx, cs.cy));
    }
    if (repaint && d.isAlive(h)) {
        h->needsPaint = true;
        d.changed(h, Change::Invalidated);
    }
}

const Window Window::wndTop;
const Window Window::wndBottom;

bool Window::setWindowPos(const Window* insertAfter, int x, int y, int cx, int cy, std::uint32_t flags) {
    if (!hwnd_) return false;
    if (!(flags & SWP_NOZORDER)) {
        using Place = Desktop::ZPlace;
        Desktop& d = desktop();
        if (insertAfter == &wndBottom) d.restack(hwnd_, Place::Bottom);
        else if (!insertAfter || insertAfter == &wndTop) d.restack(hwnd_, Place::Top);
        else d.restack(hwnd_, Place::After, insertAfter->handle());
        if (!hwnd_) return false;
    }
    const Rect old = hwnd_->rect;
    Rect r = old;
    if (!(flags & SWP_NOMOVE)) r = r.movedTo(x, y);
    if (!(flags & SWP_NOSIZE)) r = Rect::fromSize(r.left, r.top, cx, cy);
    moveWindow(r, !(flags & SWP_NOREDRAW));
    if (flags & SWP_SHOWWINDOW) showWindow(SW_SHOW);
    if (flags & SWP_HIDEWINDOW) showWindow(SW_HIDE);
    return true;
}

Point Window::clientToScreen(Point p) const { return hwnd_ ? p + hwnd_->clientOrigin() : p; }
Rect Window::clientToScreen(const Rect& r) const { return hwnd_ ? r.offset(hwnd_->clientOrigin()) : r; }
Point Window::screenToClient(Point p) const { return hwnd_ ? p - hwnd_->clientOrigin() : p; }
Rect Window::screenToClient(const Rect& r) const {
    if (!hwnd_) return r;
    const Point o = hwnd_->clientOrigin();
    return r.offset(-o.x, -o.y);
}

void Window::centerWindow(const Window* alternateOwner) {
    if (!hwnd_) return;
    Rect area = desktop().screenRect();
    const Window* around = alternateOwner ? alternateOwner : (hwnd_->isChild() ? nullptr : owner());
    if (hwnd_->isChild() && hwnd_->parent) {
        const Size s = hwnd_->parent->clientSize();
        area = {0, 0, s.cx, s.cy};
    } else if (around && around->isVisible()) {
        area = around->windowRect();
    }
    const Rect r = hwnd_->rect;
    moveWindow(r.movedTo(area.left + (area.width() - r.width()) / 2, area.top + (area.height() - r.height()) / 2));
}

// ---- focus, capture, timers, painting

Window* Window::setFocus() { return fromHandle(desktop().setFocus(hwnd_)); }
Window* Window::focus() { return fromHandle(desktop().focus()); }
Window* Window::setCapture() { return fromHandle(desktop().setCapture(hwnd_)); }
void Window::releaseCapture() { desktop().releaseCapture(); }
Window* Window::capture() { return fromHandle(desktop().capture()); }

std::uintptr_t Window::setTimer(std::uintptr_t id, unsigned elapseMs) {
    if (!hwnd_) return 0;
    desktop().setTimer(hwnd_, id, elapseMs);
    return id;
}

bool Window::killTimer(std::uintptr_t id) { return hwnd_ && desktop().killTimer(hwnd_, id); }

void Window::invalidate(bool) {
    if (!hwnd_) return;
    hwnd_->needsPaint = true;
    desktop().changed(hwnd_, Change::Invalidated);
}

void Window::updateWindow() {}

// ---- messages

LResult Window::sendMessage(std::uint32_t message, WParam wParam, LParam lParam) {
    return hwnd_ ? desktop().send(hwnd_, message, wParam, lParam) : 0;
}

bool Window::postMessage(std::uint32_t message, WParam wParam, LParam lParam) {
    if (!hwnd_) return false;
    desktop().post(hwnd_, message, wParam, lParam);
    return true;
}

void Window::sendMessageToDescendants(std::uint32_t message, WParam wParam, LParam lParam) {
    for (Window* c : children()) {
        c->sendMessage(message, wParam, lParam);
        c->sendMessageToDescendants(message, wParam, lParam);
    }
}

int Window::messageBox(std::wstring_view text, std::wstring_view caption, std::uint32_t type) {
    Desktop& d = desktop();
    return d.services().messageBox(hwnd_, text, caption.empty() ? std::wstring_view(d.applicationTitle()) : caption, type);
}

// ---- dispatch

bool Window::PreCreateWindow(CreateParams&) { return true; }
bool Window::PreTranslateMessage(Message&) { return false; }
void Window::DrawItem(struct DrawItem&) {}
void Window::MeasureItem(struct MeasureItem&) {}

LResult Window::WindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
    const Message m{hwnd_, message, wParam, lParam};
    LResult result = 0;
    if (onWndMsg(m, result)) return result;
    return DefWindowProc(message, wParam, lParam);
}

LResult Window::DefWindowProc(std::uint32_t message, WParam wParam, LParam lParam) {
    if (!hwnd_ || !hwnd_->behavior) return 0;
    NativeWindow* h = hwnd_;
    return h->behavior->defaultProc(*h, Message{h, message, wParam, lParam});
}

LResult Window::Default() {
    const Message* m = desktop().currentMessage();
    if (!m || m->window != hwnd_) return 0;
    const Message copy = *m;
    return DefWindowProc(copy.id, copy.wParam, copy.lParam);
}

bool Window::onWndMsg(const Message& m, LResult& result) {
    switch (m.id) {
    case WM_COMMAND:
        if (OnCommand(m.wParam, m.lParam)) {
            result = 0;
            return true;
        }
        return false;
    case WM_NOTIFY: {
        LResult r = 0;
        if (OnNotify(m.wParam, m.lParam, &r)) {
            result = r;
            return true;
        }
        return false;
    }
    case WM_DRAWITEM: {
        if (dispatchToMap(m, m.id, 0, 0, result)) return true;
        auto* item = reinterpret_cast<struct DrawItem*>(m.lParam);
        if (Window* c = item ? fromHandle(item->hwndItem) : nullptr; c && c != this) {
            c->DrawItem(*item);
            result = 1;
            return true;
        }
        return false;
    }
    case WM_MEASUREITEM: {
        if (dispatchToMap(m, m.id, 0, 0, result)) return true;
        auto* item = reinterpret_cast<struct MeasureItem*>(m.lParam);
        if (Window* c = item ? dlgItem(static_cast<int>(item->ctlId)) : nullptr) {
            c->MeasureItem(*item);
            result = 1;
            return true;
        }
        return false;
    }
    default:
        return dispatchToMap(m, m.id, 0, 0, result);
    }
}

bool Window::OnCommand(WParam wParam, LParam lParam) {
    const Message m{hwnd_, WM_COMMAND, wParam, lParam};
    const std::uint32_t code = hiWord(wParam);
    const int id = loWord(wParam);
    auto ctl = reinterpret_cast<WindowHandle>(lParam);
    LResult r = 0;
    if (ctl && ctl != hwnd_ && desktop().isAlive(ctl) && reflectToChild(ctl, mm::kReflectCommand, code, m, r)) return true;
    return dispatchToMap(m, WM_COMMAND, code, id, r);
}

bool Window::OnNotify(WParam wParam, LParam lParam, LResult* result) {
    const Message m{hwnd_, WM_NOTIFY, wParam, lParam};
    auto* hdr = reinterpret_cast<NotifyHeader*>(lParam);
    if (!hdr) return false;
    if (hdr->from && hdr->from != hwnd_ && desktop().isAlive(hdr->from) &&
        reflectToChild(hdr->from, mm::kReflectNotify, hdr->code, m, *result))
        return true;
    return dispatchToMap(m, WM_NOTIFY, hdr->code, static_cast<int>(hdr->idFrom), *result);
}

bool Window::reflectToChild(WindowHandle child, std::uint32_t message, std::uint32_t code, const Message& m, LResult& result) {
    Window* c = fromHandle(child);
    if (!c || c == this) return false;
    return c->dispatchToMap(m, message, code, 0, result);
}

bool Window::dispatchToMap(const Message& m, std::uint32_t mapMessage, std::uint32_t code, int id, LResult& result) {
    const bool byControl = mapMessage == WM_COMMAND || mapMessage == WM_NOTIFY;
    const bool reflected = mapMessage == mm::kReflectCommand || mapMessage == mm::kReflectNotify;
    const auto id16 = static_cast<std::uint16_t>(id);
    for (const MessageMap* map = messageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->thunk; ++e) {
            if (e->message != mapMessage) continue;
            if ((byControl || reflected) && e->code != code) continue;
            if (byControl && (id16 < static_cast<std::uint16_t>(e->idFirst) || id16 > static_cast<std::uint16_t>(e->idLast))) continue;
            return e->thunk(*this, m, result);
        }
    }
    return false;
}

// ---- default handlers

void Window::OnTimer(std::uintptr_t) { Default(); }
void Window::OnMove(int, int) { Default(); }
void Window::OnSize(std::uint32_t, int, int) { Default(); }
LResult Window::OnNcHitTest(Point) { return Default(); }
void Window::OnLButtonDown(std::uint32_t, Point) { Default(); }
void Window::OnLButtonUp(std::uint32_t, Point) { Default(); }
void Window::OnLButtonDblClk(std::uint32_t, Point) { Default(); }
void Window::OnRButtonDown(std::uint32_t, Point) { Default(); }
void Window::OnRButtonUp(std::uint32_t, Point) { Default(); }
void Window::OnMouseMove(std::uint32_t, Point) { Default(); }
void Window::OnKeyDown(std::uint32_t, std::uint32_t, std::uint32_t) { Default(); }
void Window::OnKeyUp(std::uint32_t, std::uint32_t, std::uint32_t) { Default(); }
void Window::OnChar(std::uint32_t, std::uint32_t, std::uint32_t) { Default(); }
void Window::OnSetFocus(Window*) { Default(); }
void Window::OnKillFocus(Window*) { Default(); }
void Window::OnClose() { Default(); }
void Window::OnDestroy() { Default(); }
void Window::OnPaint() { Default(); }
bool Window::OnHelpInfo(HelpInfo*) { return Default() != 0; }
void Window::OnHScroll(std::uint32_t, std::uint32_t, Window*) { Default(); }
void Window::OnVScroll(std::uint32_t, std::uint32_t, Window*) { Default(); }
void Window::OnContextMenu(Window*, Point) { Default(); }
void Window::OnShowWindow(bool, std::uint32_t) { Default(); }
void Window::OnActivate(std::uint32_t, Window*, bool) { Default(); }
int Window::OnCreate(CreateParams*) { return static_cast<int>(Default()); }
std::uint32_t Window::OnGetDlgCode() { return static_cast<std::uint32_t>(Default()); }
void Window::OnCaptureChanged(Window*) { Default(); }

}  // namespace host::ui
