#include "host/ui/combo_box.h"

#include <algorithm>
#include <cwctype>

#include "host/ui/desktop.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"

namespace host::ui {

using namespace ids;

namespace {

std::wstring lower(std::wstring_view s) {
    std::wstring out(s);
    for (auto& c : out) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    return out;
}

int findIn(const std::vector<ComboBoxBehavior::Item>& items, int startAfter, std::wstring_view text, bool exact) {
    const int n = static_cast<int>(items.size());
    if (n == 0) return CB_ERR;
    const std::wstring want = lower(text);
    const int start = (startAfter < -1 || startAfter >= n) ? -1 : startAfter;
    for (int k = 1; k <= n; ++k) {
        const int i = (start + k) % n;
        const std::wstring have = lower(items[static_cast<std::size_t>(i)].text);
        if (exact ? have == want : have.compare(0, want.size(), want) == 0) return i;
    }
    return CB_ERR;
}

}  // namespace

bool ComboBoxBehavior::isDropList(const NativeWindow& self) const { return (self.style & 0x3) == CBS_DROPDOWNLIST; }

void ComboBoxBehavior::fitHeight(NativeWindow& self) {
    if ((self.style & 0x3) == CBS_SIMPLE) return;
    const int field = (itemHeight > 0 ? itemHeight : metricsOf(self.effectiveFont()).height + 2) + 6;
    self.rect.bottom = self.rect.top + field;
}

void ComboBoxBehavior::created(NativeWindow& self) {
    droppedHeight = self.rect.height();
    droppedWidth = self.rect.width();
    fitHeight(self);
}

void ComboBoxBehavior::select(NativeWindow& self, int index, bool byUser) {
    if (index < -1 || index >= static_cast<int>(items.size())) index = -1;
    curSel = index;
    if (index >= 0 || isDropList(self)) self.text = index >= 0 ? items[static_cast<std::size_t>(index)].text : std::wstring();
    Desktop& d = desktop();
    d.changed(&self, Change::Content);
    if (byUser) notifyParentCommand(self, CBN_SELCHANGE);
}

void ComboBoxBehavior::dropDown(NativeWindow& self, bool show, bool byUser) {
    if (dropped == show) return;
    dropped = show;
    desktop().changed(&self, Change::Content);
    (void)byUser;
    notifyParentCommand(self, show ? CBN_DROPDOWN : CBN_CLOSEUP);
}

LResult ComboBoxBehavior::defaultProc(NativeWindow& self, const Message& m) {
    Desktop& d = desktop();
    switch (m.id) {
    case WM_SETTEXT: {
        const std::wstring text = m.lParam ? reinterpret_cast<const wchar_t*>(m.lParam) : L"";
        if (isDropList(self)) {
            const int i = findIn(items, -1, text, true);
            if (i < 0) return CB_ERR;
            select(self, i, false);
            return 1;
        }
        self.text = text;
        d.changed(&self, Change::Text);
        return 1;
    }
    case WM_SETFONT:
        fitHeight(self);
        return 0;
    case WM_LBUTTONDOWN:
        d.setFocus(&self);
        if (d.isAlive(&self) && (self.style & 0x3) != CBS_SIMPLE) dropDown(self, !dropped, true);
        return 0;
    case WM_CHAR: {
        const auto ch = static_cast<wchar_t>(m.wParam);
        if (dropped && (ch == L'\r' || ch == 0x1B)) return 0;  // handled at key down
        if (isDropList(self)) {
            if (ch < 0x20) return 0;
            const int i = findIn(items, curSel, std::wstring_view(&ch, 1), false);
            if (i >= 0 && i != curSel) select(self, i, true);
            return 0;
        }
        if (ch == L'\b') {
            if (self.text.empty()) return 0;
            self.text.pop_back();
        } else if (ch < 0x20) {
            return 0;
        } else {
            if (limit > 0 && static_cast<int>(self.text.size()) >= limit) return 0;
            self.text += ch;
        }
        d.changed(&self, Change::Text);
        notifyParentCommand(self, CBN_EDITUPDATE);
        if (d.isAlive(&self)) notifyParentCommand(self, CBN_EDITCHANGE);
        return 0;
    }
    case WM_KEYDOWN:
        switch (m.wParam) {
        case VK_F4: dropDown(self, !dropped, true); return 0;
        case VK_DOWN:
        case VK_UP: {
            const int n = static_cast<int>(items.size());
            if (n == 0) return 0;
            int i = curSel + (m.wParam == VK_DOWN ? 1 : -1);
            i = std::clamp(i, 0, n - 1);
            if (i != curSel) select(self, i, true);
            return 0;
        }
        case VK_RETURN:
            if (dropped) {
                notifyParentCommand(self, CBN_SELENDOK);
                if (d.isAlive(&self)) dropDown(self, false, true);
            }
            return 0;
        case VK_ESCAPE:
            if (dropped) {
                notifyParentCommand(self, CBN_SELENDCANCEL);
                if (d.isAlive(&self)) dropDown(self, false, true);
            }
            return 0;
        default: return WindowBehavior::defaultProc(self, m);
        }
    case WM_SETFOCUS:
        notifyParentCommand(self, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (dropped) dropDown(self, false, true);
        if (d.isAlive(&self)) notifyParentCommand(self, CBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS | (dropped ? DLGC_WANTALLKEYS : 0);
    default:
        return WindowBehavior::defaultProc(self, m);
    }
}

void ComboBoxBehavior::paint(NativeWindow& self, Painter& p) {
    const Size s = self.clientSize();
    p.fillSolidRect({0, 0, s.cx, s.cy}, sysColor(self.isEnabled() ? kColorWindow : kColorBtnFace));
    p.frameRect({0, 0, s.cx, s.cy}, Brush{sysColor(kColorBtnShadow)});
    const int arrow = 17;
    p.fillSolidRect({s.cx - arrow, 1, s.cx - 1, s.cy - 1}, sysColor(kColorBtnFace));
    p.setBkMode(TRANSPARENT);
    p.setTextColor(sysColor(self.isEnabled() ? kColorWindowText : kColorGrayText));
    Rect box{3, 0, s.cx - arrow - 1, s.cy};
    p.drawText(self.text, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

// ---- ComboBox

ComboBoxBehavior* ComboBox::state() const { return handle() ? handle()->behaviorAs<ComboBoxBehavior>() : nullptr; }

bool ComboBox::create(std::uint32_t style, const Rect& rect, Window* parent, int id) {
    return Window::create(L"ComboBox", L"", style, rect, parent, id);
}

int ComboBox::addString(std::wstring_view text) {
    auto* s = state();
    if (!s) return CB_ERR;
    int at = static_cast<int>(s->items.size());
    if (style() & CBS_SORT) {
        const std::wstring key = lower(text);
        at = 0;
        while (at < static_cast<int>(s->items.size()) && lower(s->items[static_cast<std::size_t>(at)].text) <= key) ++at;
    }
    return insertString(at, text);
}

int ComboBox::insertString(int index, std::wstring_view text) {
    auto* s = state();
    if (!s) return CB_ERR;
    const int n = static_cast<int>(s->items.size());
    if (index < 0 || index > n) index = n;
    s->items.insert(s->items.begin() + index, ComboBoxBehavior::Item{std::wstring(text), 0});
    if (s->curSel >= index) ++s->curSel;
    desktop().changed(handle(), Change::Content);
    return index;
}

int ComboBox::deleteString(int index) {
    auto* s = state();
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return CB_ERR;
    s->items.erase(s->items.begin() + index);
    if (s->curSel == index) s->select(*handle(), -1, false);
    else if (s->curSel > index) --s->curSel;
    desktop().changed(handle(), Change::Content);
    return static_cast<int>(s->items.size());
}

void ComboBox::resetContent() {
    auto* s = state();
    if (!s) return;
    s->items.clear();
    s->curSel = -1;
    handle()->text.clear();
    desktop().changed(handle(), Change::Content);
}

int ComboBox::count() const { return state() ? static_cast<int>(state()->items.size()) : 0; }
int ComboBox::curSel() const { return state() ? state()->curSel : CB_ERR; }

int ComboBox::setCurSel(int index) {
    auto* s = state();
    if (!s) return CB_ERR;
    if (index >= 0 && index < static_cast<int>(s->items.size())) {
        s->select(*handle(), index, false);
        return index;
    }
    // No selection (-1 or an index past the list) empties a drop-down's edit field too, as the
    // classic control does; what the user typed there is gone.
    s->select(*handle(), -1, false);
    if (!handle()->text.empty()) {
        handle()->text.clear();
        desktop().changed(handle(), Change::Text);
    }
    return CB_ERR;
}

std::wstring ComboBox::lbText(int index) const {
    auto* s = state();
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return {};
    return s->items[static_cast<std::size_t>(index)].text;
}

int ComboBox::findString(int startAfter, std::wstring_view prefix) const {
    return state() ? findIn(state()->items, startAfter, prefix, false) : CB_ERR;
}

int ComboBox::findStringExact(int startAfter, std::wstring_view text) const {
    return state() ? findIn(state()->items, startAfter, text, true) : CB_ERR;
}

int ComboBox::selectString(int startAfter, std::wstring_view prefix) {
    const int i = findString(startAfter, prefix);
    if (i >= 0) setCurSel(i);
    return i;
}

bool ComboBox::setItemData(int index, std::uintptr_t data) {
    auto* s = state();
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return false;
    s->items[static_cast<std::size_t>(index)].data = data;
    return true;
}

std::uintptr_t ComboBox::itemData(int index) const {
    auto* s = state();
    if (!s || index < 0 || index >= static_cast<int>(s->items.size())) return 0;
    return s->items[static_cast<std::size_t>(index)].data;
}

void ComboBox::showDropDown(bool show) {
    if (auto* s = state()) s->dropDown(*handle(), show, false);
}

bool ComboBox::droppedState() const { return state() && state()->dropped; }

int ComboBox::itemHeight() const {
    auto* s = state();
    if (!s) return 0;
    return s->itemHeight > 0 ? s->itemHeight : metricsOf(font()).height + 2;
}

void ComboBox::setItemHeight(int height) {
    if (auto* s = state()) {
        s->itemHeight = height;
        s->fitHeight(*handle());
        desktop().changed(handle(), Change::Geometry);
    }
}

int ComboBox::droppedWidth() const { return state() ? state()->droppedWidth : 0; }
void ComboBox::setDroppedWidth(int width) {
    if (auto* s = state()) s->droppedWidth = width;
}

void ComboBox::limitText(int maxChars) {
    if (auto* s = state()) s->limit = maxChars;
}

std::vector<std::wstring> ComboBox::items() const {
    std::vector<std::wstring> out;
    if (auto* s = state())
        for (auto& i : s->items) out.push_back(i.text);
    return out;
}

}  // namespace host::ui
