#include "host/ui/button.h"

#include "host/ui/desktop.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"

namespace host::ui {

using namespace ids;

namespace {
constexpr std::uint32_t BM_CLICK = 0x00F5;
}

std::uint32_t buttonType(const NativeWindow& w) { return w.style & BS_TYPEMASK; }

bool isRadioButton(const NativeWindow& w) {
    const auto t = buttonType(w);
    return w.behaviorAs<ButtonBehavior>() && (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON);
}

std::vector<NativeWindow*> radioGroupOf(NativeWindow& w) {
    std::vector<NativeWindow*> out;
    if (!w.parent) return {&w};
    auto& sibs = w.parent->children;
    std::size_t at = 0;
    while (at < sibs.size() && sibs[at].get() != &w) ++at;
    std::size_t first = at;
    while (first > 0 && !(sibs[first]->style & WS_GROUP)) --first;
    for (std::size_t i = first; i < sibs.size(); ++i) {
        if (i > first && (sibs[i]->style & WS_GROUP)) break;
        if (isRadioButton(*sibs[i])) out.push_back(sibs[i].get());
    }
    return out;
}

void ButtonBehavior::click(NativeWindow& self) {
    Desktop& d = desktop();
    switch (buttonType(self)) {
    case BS_AUTOCHECKBOX: check = check ? 0 : 1; break;
    case BS_AUTO3STATE: check = (check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
        for (NativeWindow* r : radioGroupOf(self))
            if (auto* b = r->behaviorAs<ButtonBehavior>(); b && r != &self && buttonType(*r) == BS_AUTORADIOBUTTON && b->check) {
                b->check = 0;
                d.changed(r, Change::Content);
            }
        check = 1;
        break;
    default: break;
    }
    d.changed(&self, Change::Content);
    notifyParentCommand(self, BN_CLICKED);
}

LResult ButtonBehavior::defaultProc(NativeWindow& self, const Message& m) {
    Desktop& d = desktop();
    const std::uint32_t type = buttonType(self);
    switch (m.id) {
    case WM_LBUTTONDOWN:
        if (type == BS_GROUPBOX) return 0;
        pushed = true;
        d.setFocus(&self);
        // A window that took the focus back at once (a field refusing its text) ends the press.
        if (d.isAlive(&self) && d.focus() == &self) d.setCapture(&self);
        else pushed = false;
        return 0;
    case WM_LBUTTONUP: {
        if (!pushed) return 0;
        pushed = false;
        if (d.capture() == &self) d.releaseCapture();
        const Size s = self.clientSize();
        if (Rect{0, 0, s.cx, s.cy}.contains(pointFromLParam(m.lParam))) click(self);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX) return 0;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON || type == BS_OWNERDRAW || (self.style & BS_NOTIFY)) {
            notifyParentCommand(self, BN_DOUBLECLICKED);
            return 0;
        }
        return defaultProc(self, Message{&self, WM_LBUTTONDOWN, m.wParam, m.lParam});
    case WM_KEYUP:
        if (m.wParam == VK_SPACE && type != BS_GROUPBOX) click(self);
        return 0;
    case BM_CLICK:
        if (type != BS_GROUPBOX && self.isEnabled()) click(self);
        return 0;
    case WM_SETFOCUS:
        if (self.style & BS_NOTIFY) notifyParentCommand(self, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        pushed = false;
        if (d.capture() == &self) d.releaseCapture();
        if (self.style & BS_NOTIFY) notifyParentCommand(self, BN_KILLFOCUS);
        return 0;
    case WM_NCHITTEST:
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        return WindowBehavior::defaultProc(self, m);
    case WM_GETDLGCODE:
        switch (type) {
        case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
        case BS_GROUPBOX: return DLGC_STATIC;
        default: return DLGC_BUTTON;
        }
    default:
        return WindowBehavior::defaultProc(self, m);
    }
}

void ButtonBehavior::paint(NativeWindow& self, Painter& p) {
    const Size s = self.clientSize();
    const Rect all{0, 0, s.cx, s.cy};
    const std::uint32_t type = buttonType(self);
    p.setBkMode(TRANSPARENT);
    p.setTextColor(sysColor(self.isEnabled() ? kColorBtnText : kColorGrayText));
    Rect box = all;
    switch (type) {
    case BS_GROUPBOX: {
        const int half = metricsOf(p.font()).height / 2;
        p.draw3dRect({0, half, s.cx, s.cy}, sysColor(kColorBtnShadow), sysColor(kColorBtnHighlight));
        if (!self.text.empty()) {
            const int w = textWidth(p.font(), self.text);
            Rect t{8, 0, 8 + w + 2, metricsOf(p.font()).height};
            p.fillSolidRect(t, sysColor(kColorBtnFace));
            p.drawText(self.text, t, DT_LEFT | DT_SINGLELINE);
        }
        return;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        const int top = (s.cy - 13) / 2;
        const Rect mark{0, top, 13, top + 13};
        p.fillSolidRect(mark, sysColor(kColorWindow));
        p.draw3dRect(mark, sysColor(kColorBtnShadow), sysColor(kColorBtnHighlight));
        if (check == BST_CHECKED) p.fillSolidRect(mark.deflated(3, 3), sysColor(kColorWindowText));
        else if (check == BST_INDETERMINATE) p.fillSolidRect(mark.deflated(3, 3), sysColor(kColorGrayText));
        box.left = 17;
        p.drawText(self.text, box, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    default:
        p.fillSolidRect(all, sysColor(kColorBtnFace));
        if (pushed) p.draw3dRect(all, sysColor(kColor3dDkShadow), sysColor(kColorBtnHighlight));
        else p.draw3dRect(all, sysColor(kColorBtnHighlight), sysColor(kColor3dDkShadow));
        if (type == BS_DEFPUSHBUTTON) p.frameRect(all, Brush{sysColor(kColor3dDkShadow)});
        p.drawText(self.text, box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

bool Button::create(std::wstring_view text, std::uint32_t style, const Rect& rect, Window* parent, int id) {
    return Window::create(L"Button", text, style, rect, parent, id);
}

int Button::check() const {
    auto* b = handle() ? handle()->behaviorAs<ButtonBehavior>() : nullptr;
    return b ? b->check : 0;
}

void Button::setCheck(int state) {
    auto* b = handle() ? handle()->behaviorAs<ButtonBehavior>() : nullptr;
    if (!b || b->check == state) return;
    b->check = state;
    desktop().changed(handle(), Change::Content);
}

std::uint32_t Button::buttonStyle() const { return style() & 0xFFFF; }

void Button::setButtonStyle(std::uint32_t s) { modifyStyle(BS_TYPEMASK, s & BS_TYPEMASK); }

void Button::click() { sendMessage(BM_CLICK); }

}  // namespace host::ui
