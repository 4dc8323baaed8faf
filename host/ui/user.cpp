#include "host/ui/user.h"

#include "host/ui/combo_box.h"
#include "host/ui/desktop.h"
#include "host/ui/edit.h"
#include "host/ui/ids.h"
#include "host/ui/list_view.h"
#include "host/ui/services.h"
#include "host/ui/up_down.h"
#include "host/ui/window.h"

namespace host::ui::user {

using namespace ids;

namespace {

std::string describe(const Window& w) {
    std::string s = "window " + std::to_string(w.id());
    std::string text;
    for (wchar_t c : w.text()) text += c < 0x80 ? static_cast<char>(c) : '?';
    if (!text.empty()) s += " \"" + text + "\"";
    return s;
}

// The user can only act on what is shown and enabled.
void requireInput(const Window& w, const char* action) {
    if (!w.handle()) throw UserActionError(std::string("cannot ") + action + ": the window does not exist");
    if (!w.handle()->isVisible()) throw UserActionError(std::string("cannot ") + action + " " + describe(w) + ": it is hidden");
    if (!w.handle()->isEnabled()) throw UserActionError(std::string("cannot ") + action + " " + describe(w) + ": it is disabled");
}

void mouse(Window& w, std::uint32_t message, std::uint32_t keys, Point client) {
    Desktop& d = desktop();
    if (!w.handle()) return;
    d.setCursorPos(w.clientToScreen(client));
    d.input(Message{w.handle(), message, keys, lParamFromPoint(client)});
}

Point centre(const Window& w) { return w.clientRect().center(); }

Point cellPoint(ListView& list, int item, int subItem) {
    if (item < 0 || item >= list.itemCount()) throw UserActionError("no item " + std::to_string(item) + " in the list");
    auto r = list.subItemRect(item, subItem, subItem == 0 ? LVIR_LABEL : LVIR_BOUNDS);
    if (!r) throw UserActionError("no column " + std::to_string(subItem) + " in the list");
    const Rect visible = r->intersect(list.clientRect());
    if (visible.isEmpty()) throw UserActionError("item " + std::to_string(item) + " is scrolled out of view");
    return visible.center();
}

}  // namespace

void click(Window& window) { click(window, centre(window)); }

void click(Window& window, Point client) {
    requireInput(window, "click");
    mouse(window, WM_LBUTTONDOWN, MK_LBUTTON, client);
    if (window.handle()) mouse(window, WM_LBUTTONUP, 0, client);
}

void doubleClick(Window& window) { doubleClick(window, centre(window)); }

void doubleClick(Window& window, Point client) {
    requireInput(window, "double-click");
    mouse(window, WM_LBUTTONDOWN, MK_LBUTTON, client);
    if (window.handle()) mouse(window, WM_LBUTTONUP, 0, client);
    if (window.handle()) mouse(window, WM_LBUTTONDBLCLK, MK_LBUTTON, client);
    if (window.handle()) mouse(window, WM_LBUTTONUP, 0, client);
}

void rightClick(Window& window, std::optional<Point> client) {
    requireInput(window, "right-click");
    const Point p = client ? *client : centre(window);
    mouse(window, WM_RBUTTONDOWN, MK_RBUTTON, p);
    if (window.handle()) mouse(window, WM_RBUTTONUP, 0, p);
}

void clickAt(Point screen) {
    WindowHandle h = desktop().windowFromPoint(screen);
    Window* w = Window::fromHandle(h);
    if (!w) throw UserActionError("nothing to click at that point");
    click(*w, w->screenToClient(screen));
}

void moveMouse(Point screen) {
    Desktop& d = desktop();
    d.setCursorPos(screen);
    WindowHandle target = d.capture() ? d.capture() : d.windowFromPoint(screen);
    if (!target) return;
    d.input(Message{target, WM_MOUSEMOVE, 0, lParamFromPoint(screen - target->clientOrigin())});
}

void dragCaption(Window& window, Point screenFrom, Point screenTo) {
    requireInput(window, "drag");
    Desktop& d = desktop();
    d.setCursorPos(screenFrom);
    if (d.send(window.handle(), WM_NCHITTEST, 0, lParamFromPoint(screenFrom)) != HTCAPTION)
        throw UserActionError("cannot drag " + describe(window) + ": the point is not on its caption");
    const Point delta = screenTo - screenFrom;
    window.moveWindow(window.rectInParent().offset(delta));
    d.setCursorPos(screenTo);
    d.processPosted();
}

void focus(Window& window) {
    requireInput(window, "focus");
    desktop().setFocus(window.handle());
    desktop().processPosted();
}

void typeInto(Window& window, std::wstring_view text) {
    focus(window);
    if (auto* e = dynamic_cast<Edit*>(&window)) e->setSel(0, -1);
    else if (auto* cb = window.handle()->behaviorAs<ComboBoxBehavior>()) {
        if (cb->isDropList(*window.handle())) throw UserActionError("cannot type into a drop-down list; pick an entry");
        window.handle()->text.clear();
    } else if (auto* eb = window.handle()->behaviorAs<EditBehavior>()) {
        eb->selStart = 0;
        eb->selEnd = static_cast<int>(window.handle()->text.size());
    }
    typeChars(text);
}

void typeChars(std::wstring_view text) {
    Desktop& d = desktop();
    for (wchar_t c : text) {
        WindowHandle f = d.focus();
        if (!f) throw UserActionError("no window has the focus to type into");
        d.input(Message{f, WM_CHAR, static_cast<WParam>(c), 1});
    }
}

void pressKey(std::uint32_t key, std::initializer_list<std::uint32_t> held) {
    Desktop& d = desktop();
    struct Hold {
        std::initializer_list<std::uint32_t> keys;
        Hold(std::initializer_list<std::uint32_t> k) : keys(k) {
            for (auto h : keys) desktop().setKeyDown(h, true);
        }
        ~Hold() {
            for (auto h : keys) desktop().setKeyDown(h, false);
        }
    } hold(held);
    WindowHandle target = d.focus() ? d.focus() : d.activeWindow();
    if (!target) throw UserActionError("no window has the focus to press a key in");
    d.input(Message{target, WM_KEYDOWN, key, 1});
    target = d.focus() ? d.focus() : d.activeWindow();
    if (target) d.input(Message{target, WM_KEYUP, key, static_cast<LParam>(0xC0000001u)});
}

void pick(ComboBox& combo, int index) {
    requireInput(combo, "pick from");
    if (index < 0 || index >= combo.count())
        throw UserActionError("no entry " + std::to_string(index) + " in " + describe(combo));
    Desktop& d = desktop();
    d.setFocus(combo.handle());
    auto* s = combo.handle() ? combo.handle()->behaviorAs<ComboBoxBehavior>() : nullptr;
    if (!s) return;
    NativeWindow* h = combo.handle();
    s->dropDown(*h, true, true);
    if (d.isAlive(h)) s->select(*h, index, true);
    if (d.isAlive(h)) notifyParentCommand(*h, CBN_SELENDOK);
    if (d.isAlive(h)) s->dropDown(*h, false, true);
    d.processPosted();
}

void pick(ComboBox& combo, std::wstring_view text) {
    const int i = combo.findStringExact(-1, text);
    if (i < 0) throw UserActionError("no entry with that text in " + describe(combo));
    pick(combo, i);
}

void clickItem(ListView& list, int item, int subItem) {
    requireInput(list, "click");
    click(list, cellPoint(list, item, subItem));
}

void doubleClickItem(ListView& list, int item, int subItem) {
    requireInput(list, "double-click");
    doubleClick(list, cellPoint(list, item, subItem));
}

void clickBelowItems(ListView& list, int subItem) {
    requireInput(list, "click");
    const int count = list.itemCount();
    int y = list.headerCtrl() && list.headerCtrl()->isVisible() ? list.headerCtrl()->clientRect().height() : 0;
    y += (count - list.topIndex()) * list.rowHeight() + 2;
    if (y >= list.clientRect().height()) throw UserActionError("the list has no empty space below its items");
    auto header = list.headerCtrl() ? list.headerCtrl()->itemRect(subItem) : std::nullopt;
    const int x = header ? header->center().x : list.clientRect().width() / 2;
    click(list, {x, y});
}

void resizeColumn(ListView& list, int column, int width) {
    requireInput(list, "resize a column of");
    HeaderCtrl* header = list.headerCtrl();
    if (!header || column < 0 || column >= list.columnCount()) throw UserActionError("no such column");
    Desktop& d = desktop();
    HeaderNotify begin;
    begin.item = column;
    begin.width = list.columnWidth(column);
    if (notifyParent(*header->handle(), begin.hdr, HDN_BEGINTRACK) != 0) return;
    HeaderNotify end;
    end.item = column;
    end.width = width;
    if (header->handle()) notifyParent(*header->handle(), end.hdr, HDN_ENDTRACK);
    if (list.handle()) list.setColumnWidth(column, width);
    d.processPosted();
}

void scrollList(ListView& list, int dx, int dy) {
    requireInput(list, "scroll");
    Desktop& d = desktop();
    if (dx) {
        const int x = std::max(0, list.scrollX() + dx);
        d.input(Message{list.handle(), WM_HSCROLL, makeWParam(SB_THUMBPOSITION, static_cast<unsigned>(x)), 0});
    }
    if (dy && list.handle()) {
        const int rows = dy / std::max(1, list.rowHeight());
        const int top = std::max(0, list.topIndex() + rows);
        d.input(Message{list.handle(), WM_VSCROLL, makeWParam(SB_THUMBPOSITION, static_cast<unsigned>(top)), 0});
    }
}

void spin(UpDown& upDown, int steps) {
    requireInput(upDown, "click");
    const Rect r = upDown.clientRect();
    const bool horz = upDown.style() & UDS_HORZ;
    const Point up = horz ? Point{r.right - 1, r.height() / 2} : Point{r.width() / 2, 0};
    const Point down = horz ? Point{0, r.height() / 2} : Point{r.width() / 2, r.bottom - 1};
    for (int i = 0; i < (steps < 0 ? -steps : steps) && upDown.handle(); ++i) click(upDown, steps > 0 ? up : down);
}

void advanceTime(std::uint64_t ms) { desktop().advanceTime(ms); }
void answerNextMessageBox(int button) { desktop().services().answerNextMessageBox(button); }
void answerNextFileDialog(std::optional<std::wstring> path) { desktop().services().answerNextFileDialog(std::move(path)); }

}  // namespace host::ui::user
