#pragma once
// CTitleTip2: a borderless-looking tip (a topmost tool window with a thin border, window class
// "ZTitleTip", tooltip background) that a list shows over a cell with a text of its own. While it
// shows it holds the mouse: moving out of it hides it; a click hides it and goes on to the window
// under the cursor; a key press hides it and goes to the list.

#include <string>

#include "host/ui/classic_names.h"

class CTitleTip2 : public CWnd {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr const wchar_t* kClassName = L"ZTitleTip";

    // Creates the (hidden) tip for a list.
    bool Create(CWnd* parent);
    // Shows text over the rectangle (the parent's client coordinates), as wide as the text plus 3
    // pixels, with the parent's font; nothing for an empty text.
    void Show(const CRect& titleRect, const std::wstring& text);
    void Hide();
    bool IsShowing() const { return isWindow() && isVisible(); }

    bool PreTranslateMessage(MSG& message) override;

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnPaint();

private:
    CWnd* m_pParentWnd = nullptr;
};
