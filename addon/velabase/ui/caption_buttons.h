#pragma once
// The small buttons of a panel's caption bar: a push button (help, close) and a switch that stays
// pressed while on (the window lock). Both are owner-drawn: a frame in the button's colour with its
// one-letter text centred; a switch that is on is drawn pressed in.

#include "host/ui/classic_names.h"

namespace vela {

class CCaptionBtn : public CButton {
public:
    // Creates the button owner-drawn, whatever drawing style was asked for.
    bool Create(const wchar_t* text, DWORD style, const CRect& rect, CWnd* parent, UINT id);
    void SetColor(COLORREF color);
    COLORREF GetColor() const { return color_; }

    void DrawItem(DRAWITEMSTRUCT& item) override;

protected:
    virtual bool IsPressedIn() const { return false; }

private:
    COLORREF color_ = RGB(0, 0, 0);
};

class CSwitchBtn : public CCaptionBtn {
    DECLARE_MESSAGE_MAP()
public:
    void SetState(int on);
    int GetState() const { return state_; }  // 1 on, 0 off

protected:
    bool IsPressedIn() const override { return state_ != 0; }
    void OnClicked();  // the user's click turns it over

private:
    int state_ = 0;
};

}  // namespace vela
