#include "host/ui/tool_tip.h"

#include "host/ui/desktop.h"
#include "host/ui/ids.h"

namespace host::ui {

using namespace ids;

ToolTipBehavior* ToolTip::state() const { return handle() ? handle()->behaviorAs<ToolTipBehavior>() : nullptr; }

bool ToolTip::create(Window* parent, std::uint32_t style) {
    return createEx(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, L"ToolTip", L"", WS_POPUP | style, Rect{}, parent, 0);
}

void ToolTip::activate(bool active) {
    if (auto* s = state()) s->active = active;
}
bool ToolTip::isActive() const { return state() && state()->active; }

bool ToolTip::addTool(Window* window, std::wstring_view text, std::optional<Rect> rect, std::uintptr_t id) {
    auto* s = state();
    if (!s || !window || !window->handle()) return false;
    s->tools.push_back(ToolTipBehavior::Tool{window->handle(), id, rect, std::wstring(text)});
    return true;
}

void ToolTip::delTool(Window* window, std::uintptr_t id) {
    if (auto* s = state()) std::erase_if(s->tools, [&](const auto& t) { return window && t.window == window->handle() && t.id == id; });
}

void ToolTip::updateTipText(std::wstring_view text, Window* window, std::uintptr_t id) {
    if (auto* s = state())
        for (auto& t : s->tools)
            if (window && t.window == window->handle() && t.id == id) t.text = std::wstring(text);
}

std::wstring ToolTip::text(Window* window, std::uintptr_t id) const {
    if (auto* s = state())
        for (auto& t : s->tools)
            if (window && t.window == window->handle() && t.id == id) return t.text;
    return {};
}

int ToolTip::toolCount() const { return state() ? static_cast<int>(state()->tools.size()) : 0; }

bool ToolTip::setToolRect(Window* window, std::uintptr_t id, const Rect& rect) {
    if (auto* s = state())
        for (auto& t : s->tools)
            if (window && t.window == window->handle() && t.id == id) {
                t.rect = rect;
                return true;
            }
    return false;
}

void ToolTip::setInitialDelay(unsigned ms) {
    if (auto* s = state()) s->initialDelay = ms;
}

void ToolTip::relayEvent(const Message& m) {
    auto* s = state();
    if (!s) return;
    Desktop& d = desktop();
    if (m.id == WM_LBUTTONDOWN || m.id == WM_RBUTTONDOWN || m.id == WM_KEYDOWN) {
        s->hover = -1;
        return;
    }
    if (m.id != WM_MOUSEMOVE || !d.isAlive(m.window)) return;
    const Point screen = m.window->clientOrigin() + pointFromLParam(m.lParam);
    int found = -1;
    for (int i = 0; i < static_cast<int>(s->tools.size()); ++i) {
        const auto& t = s->tools[static_cast<std::size_t>(i)];
        if (!d.isAlive(t.window) || !t.window->isVisible()) continue;
        const Size cs = t.window->clientSize();
        const Rect area = (t.rect ? *t.rect : Rect{0, 0, cs.cx, cs.cy}).offset(t.window->clientOrigin());
        if (area.contains(screen)) found = i;
    }
    if (found != s->hover) {
        s->hover = found;
        s->hoverSince = d.now();
    }
}

std::optional<std::wstring> ToolTip::visibleText() const {
    auto* s = state();
    if (!s || !s->active || s->hover < 0 || s->hover >= static_cast<int>(s->tools.size())) return std::nullopt;
    if (desktop().now() < s->hoverSince + s->initialDelay) return std::nullopt;
    return s->tools[static_cast<std::size_t>(s->hover)].text;
}

}  // namespace host::ui
