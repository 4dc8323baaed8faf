#include "addon/velabase/ui/caption_buttons.h"

namespace vela {

bool CCaptionBtn::Create(const wchar_t* text, DWORD style, const CRect& rect, CWnd* parent, UINT id) {
    return create(text, (style & ~BS_TYPEMASK) | BS_OWNERDRAW | WS_CHILD, rect, parent, static_cast<int>(id));
}

void CCaptionBtn::SetColor(COLORREF color) {
    color_ = color;
    if (isWindow()) invalidate();
}

void CCaptionBtn::DrawItem(DRAWITEMSTRUCT& item) {
    CDC& dc = *item.painter;
    CRect box = item.rcItem;
    const bool pressed = IsPressedIn() || (item.itemState & host::ui::kOdsSelected);
    dc.fillSolidRect(box, pressed ? RGB(0xC0, 0xC0, 0xC0) : RGB(0xF0, 0xF0, 0xF0));
    dc.frameRect(box, CBrush{color_, false});
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(color_);
    if (pressed) box = box.offset(1, 1);
    dc.drawText(text(), box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

BEGIN_MESSAGE_MAP(CSwitchBtn, CCaptionBtn)
ON_CONTROL_REFLECT(BN_CLICKED, &CSwitchBtn::OnClicked)
END_MESSAGE_MAP()

void CSwitchBtn::SetState(int on) {
    state_ = on ? 1 : 0;
    if (isWindow()) invalidate();
}

void CSwitchBtn::OnClicked() { SetState(!state_); }

}  // namespace vela
