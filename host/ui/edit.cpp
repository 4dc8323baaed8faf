#include "host/ui/edit.h"

#include <algorithm>
#include <cwctype>

#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"

namespace host::ui {

using namespace ids;

void EditBehavior::setText(NativeWindow& self, std::wstring text, bool notify) {
    self.text = std::move(text);
    selStart = selEnd = 0;
    firstVisibleChar = 0;
    Desktop& d = desktop();
    d.changed(&self, Change::Text);
    if (notify) {
        notifyParentCommand(self, EN_UPDATE);
        if (d.isAlive(&self)) notifyParentCommand(self, EN_CHANGE);
    }
}

bool EditBehavior::typeReplace(NativeWindow& self, std::wstring_view typed) {
    if (self.style & ES_READONLY) return false;
    const int len = static_cast<int>(self.text.size());
    const int a = std::clamp(std::min(selStart, selEnd), 0, len);
    const int b = std::clamp(std::max(selStart, selEnd), 0, len);
    std::wstring insert(typed);
    if (self.style & ES_UPPERCASE)
        for (auto& c : insert) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    if (self.style & ES_LOWERCASE)
        for (auto& c : insert) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    if (self.style & ES_NUMBER)
        for (wchar_t c : insert)
            if (c < L'0' || c > L'9') return false;
    if (len - (b - a) + static_cast<int>(insert.size()) > limit) {
        notifyParentCommand(self, EN_MAXTEXT);
        return false;
    }
    if (a == b && insert.empty()) return false;
    self.text.replace(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a), insert);
    selStart = selEnd = a + static_cast<int>(insert.size());
    modified = true;
    Desktop& d = desktop();
    d.changed(&self, Change::Text);
    notifyParentCommand(self, EN_UPDATE);
    if (d.isAlive(&self)) notifyParentCommand(self, EN_CHANGE);
    return true;
}

LResult EditBehavior::defaultProc(NativeWindow& self, const Message& m) {
    Desktop& d = desktop();
    const int len = static_cast<int>(self.text.size());
    switch (m.id) {
    case WM_SETTEXT:
        setText(self, m.lParam ? reinterpret_cast<const wchar_t*>(m.lParam) : L"", true);
        modified = false;
        return 1;
    case WM_CHAR: {
        const auto ch = static_cast<wchar_t>(m.wParam);
        if (ch == L'\b') {
            if (self.style & ES_READONLY) return 0;
            if (selStart == selEnd && std::min(selStart, len) > 0) selStart = std::min(selStart, len) - 1;
            typeReplace(self, {});
            return 0;
        }
        if (ch == L'\r' || ch == L'\n') {
            if (!(self.style & ES_MULTILINE)) return 0;
            if (self.style & ES_WANTRETURN) {
                typeReplace(self, L"\r\n");
            } else if (self.parent && self.parent->behaviorAs<DialogBehavior>()) {
                // Without ES_WANTRETURN a multi-line edit of a dialog passes Enter on to the
                // default button.
                Window* dlg = Window::fromHandle(self.parent);
                auto* asDialog = dynamic_cast<Dialog*>(dlg);
                const int def = asDialog ? asDialog->defId() : IDOK;
                d.send(self.parent, WM_COMMAND, makeWParam(static_cast<unsigned>(def), BN_CLICKED), 0);
            }
            return 0;
        }
        if (ch < 0x20 || ch == 0x7F) return 0;
        typeReplace(self, std::wstring_view(&ch, 1));
        return 0;
    }
    case WM_KEYDOWN:
        switch (m.wParam) {
        case VK_DELETE:
            if (self.style & ES_READONLY) return 0;
            if (selStart == selEnd && selEnd < len) selEnd = selEnd + 1;
            typeReplace(self, {});
            return 0;
        case VK_LEFT: selStart = selEnd = std::max(0, std::min(selStart, selEnd) - (selStart == selEnd ? 1 : 0)); return 0;
        case VK_RIGHT: selStart = selEnd = std::min(len, std::max(selStart, selEnd) + (selStart == selEnd ? 1 : 0)); return 0;
        case VK_HOME: selStart = selEnd = 0; return 0;
        case VK_ESCAPE:
            // A multi-line edit takes every key; in a dialog, Esc still closes it.
            if ((self.style & ES_MULTILINE) && self.parent && self.parent->behaviorAs<DialogBehavior>()) d.send(self.parent, WM_CLOSE);
            return 0;
        case VK_END: selStart = selEnd = len; return 0;
        default: return WindowBehavior::defaultProc(self, m);
        }
    case WM_LBUTTONDOWN:
        d.setFocus(&self);
        if (d.isAlive(&self)) selStart = selEnd = static_cast<int>(self.text.size());
        return 0;
    case WM_LBUTTONDBLCLK:
        selStart = 0;
        selEnd = len;
        return 0;
    case WM_SETFOCUS:
        notifyParentCommand(self, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        notifyParentCommand(self, EN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE: {
        std::uint32_t code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
        if (self.style & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
        return static_cast<LResult>(code);
    }
    default:
        return WindowBehavior::defaultProc(self, m);
    }
}

void EditBehavior::paint(NativeWindow& self, Painter& p) {
    const Size s = self.clientSize();
    const bool grey = (self.style & ES_READONLY) || !self.isEnabled();
    p.fillSolidRect({0, 0, s.cx, s.cy}, sysColor(grey ? kColorBtnFace : kColorWindow));
    std::wstring shown = self.text;
    if (self.style & ES_PASSWORD) shown.assign(shown.size(), L'*');
    std::uint32_t format = DT_NOPREFIX | ((self.style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE);
    if ((self.style & 0x3) == ES_CENTER) format |= DT_CENTER;
    else if ((self.style & 0x3) == ES_RIGHT) format |= DT_RIGHT;
    p.setTextColor(sysColor(self.isEnabled() ? kColorWindowText : kColorGrayText));
    p.setBkMode(TRANSPARENT);
    Rect box{1, 1, s.cx - 1, s.cy - 1};
    p.drawText(shown, box, format);
}

// ---- Edit

EditBehavior* Edit::state() const { return handle() ? handle()->behaviorAs<EditBehavior>() : nullptr; }

bool Edit::create(std::uint32_t style, const Rect& rect, Window* parent, int id) {
    return Window::create(L"Edit", L"", style, rect, parent, id);
}

void Edit::setLimitText(int maxChars) {
    if (auto* s = state()) s->limit = maxChars <= 0 ? 0x7FFFFFFE : maxChars;
}

int Edit::limitText() const { return state() ? state()->limit : 0; }

void Edit::setSel(int start, int end, bool) {
    auto* s = state();
    if (!s) return;
    const int len = static_cast<int>(handle()->text.size());
    if (start < 0) {  // -1 removes the selection
        s->selStart = s->selEnd = std::clamp(s->selEnd, 0, len);
        return;
    }
    s->selStart = std::clamp(start, 0, len);
    s->selEnd = end < 0 ? len : std::clamp(end, 0, len);
    desktop().changed(handle(), Change::Content);
}

std::pair<int, int> Edit::sel() const {
    auto* s = state();
    if (!s) return {0, 0};
    return {std::min(s->selStart, s->selEnd), std::max(s->selStart, s->selEnd)};
}

void Edit::replaceSel(std::wstring_view text, bool) {
    auto* s = state();
    if (!s) return;
    // Code may replace text of a read-only edit and past the limit.
    const std::uint32_t style = handle()->style;
    const int limit = s->limit;
    handle()->style &= ~(ES_READONLY | ES_NUMBER);
    s->limit = 0x7FFFFFFE;
    s->typeReplace(*handle(), text);
    if (auto* again = state()) {
        handle()->style = style;
        again->limit = limit;
    }
}

bool Edit::setReadOnly(bool readOnly) {
    return modifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0) || isReadOnly() == readOnly;
}

bool Edit::isReadOnly() const { return (style() & ES_READONLY) != 0; }
bool Edit::isMultiline() const { return (style() & ES_MULTILINE) != 0; }

int Edit::lineCount() const {
    if (!handle()) return 0;
    return 1 + static_cast<int>(std::count(handle()->text.begin(), handle()->text.end(), L'\n'));
}

bool Edit::modified() const { return state() && state()->modified; }

void Edit::setModified(bool m) {
    if (auto* s = state()) s->modified = m;
}

}  // namespace host::ui
