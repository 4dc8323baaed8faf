#include "host/ui/dialog_navigation.h"

#include "host/ui/button.h"
#include "host/ui/desktop.h"
#include "host/ui/edit.h"
#include "host/ui/ids.h"
#include "host/ui/window.h"

namespace host::ui {

using namespace ids;

namespace {

std::uint32_t dlgCode(WindowHandle w, WParam key) {
    return w ? static_cast<std::uint32_t>(desktop().send(w, WM_GETDLGCODE, key, 0)) : 0u;
}

// The next control of the group that can hold the focus (labels and group boxes are passed over).
Window* nextInGroup(Window& container, Window& from, bool previous) {
    Window* next = &from;
    for (std::size_t guard = from.parent() ? from.parent()->children().size() : 0; guard > 0; --guard) {
        next = container.nextDlgGroupItem(next, previous);
        if (!next || next == &from) return next;
        if (!(dlgCode(next->handle(), 0) & DLGC_STATIC)) return next;
    }
    return &from;
}

}  // namespace

void focusDlgControl(Window& control) {
    if (!control.handle()) return;
    desktop().setFocus(control.handle());
    if (auto* e = dynamic_cast<Edit*>(&control)) e->setSel(0, -1);
}

bool navigateByKey(Window& container, const Message& m) {
    if (m.id != WM_KEYDOWN || !container.handle()) return false;
    const auto key = static_cast<std::uint32_t>(m.wParam);
    const bool arrow = key == VK_LEFT || key == VK_UP || key == VK_RIGHT || key == VK_DOWN;
    if (key != VK_TAB && !arrow) return false;
    Desktop& d = desktop();
    WindowHandle f = d.focus();
    if (f && f != container.handle() && !f->isDescendantOf(container.handle())) f = nullptr;
    const std::uint32_t code = dlgCode(f, key);
    Window* from = Window::fromHandle(f);
    if (key == VK_TAB) {
        if (code & DLGC_WANTTAB) return false;
        if (Window* next = container.nextDlgTabItem(from, d.isKeyDown(VK_SHIFT))) focusDlgControl(*next);
        return true;
    }
    if (!from || from == &container || (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS))) return false;
    Window* next = nextInGroup(container, *from, key == VK_LEFT || key == VK_UP);
    if (!next || next == from) return true;
    focusDlgControl(*next);
    WindowHandle h = next->handle();
    if (!d.isAlive(h) || d.focus() != h || buttonType(*h) != BS_AUTORADIOBUTTON) return true;
    if (auto* radio = h->behaviorAs<ButtonBehavior>(); radio && radio->check != BST_CHECKED) radio->click(*h);
    return true;
}

}  // namespace host::ui
