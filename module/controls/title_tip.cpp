#include "module/controls/title_tip.h"

#include <memory>

BEGIN_MESSAGE_MAP(CTitleTip2, CWnd)
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

void registerTipClass() {
    static const bool registered = [] {
        host::ui::registerWindowClass(host::ui::WindowClassInfo{
            CTitleTip2::kClassName, [] { return std::make_unique<host::ui::WindowBehavior>(); },
            [] { return std::make_unique<CWnd>(); }});
        return true;
    }();
    (void)registered;
}

bool isMouseDown(UINT message) { return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN; }

}  // namespace

bool CTitleTip2::Create(CWnd* parent) {
    registerTipClass();
    m_pParentWnd = parent;
    return createEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, kClassName, L"", WS_BORDER | WS_POPUP, CRect{}, parent, 0);
}

void CTitleTip2::Show(const CRect& titleRect, const std::wstring& text) {
    if (!isWindow() || !m_pParentWnd || text.empty()) return;
    const CFont font = m_pParentWnd->font();
    setFont(font, false);
    setText(text);
    const CRect screen = m_pParentWnd->clientToScreen(titleRect);
    moveWindow(CRect::fromSize(screen.left, screen.top, host::ui::textWidth(font, text) + 3, screen.height()));
    showWindow(SW_SHOWNA);
    setCapture();
}

void CTitleTip2::Hide() {
    if (!isWindow()) return;
    if (CWnd::capture() == this) CWnd::releaseCapture();
    if (isVisible()) showWindow(SW_HIDE);
}

void CTitleTip2::OnMouseMove(UINT, CPoint point) {
    if (!windowRect().contains(clientToScreen(point))) Hide();
}

bool CTitleTip2::PreTranslateMessage(MSG& m) {
    if (m.window != handle() || !IsShowing()) return false;
    host::ui::Desktop& d = host::ui::desktop();
    if (isMouseDown(m.id)) {
        const CPoint screen = clientToScreen(host::ui::pointFromLParam(m.lParam));
        Hide();
        // The click was meant for what lies under the tip.
        if (HWND under = d.windowFromPoint(screen))
            d.post(under, m.id, m.wParam, host::ui::lParamFromPoint(screen - under->clientOrigin()));
        return true;
    }
    if (m.id == WM_KEYDOWN || m.id == WM_KEYUP || m.id == WM_CHAR) {
        Hide();
        if (m_pParentWnd && m_pParentWnd->isWindow()) d.post(m_pParentWnd->handle(), m.id, m.wParam, m.lParam);
        return true;
    }
    return false;
}

void CTitleTip2::OnPaint() {
    CPaintDC dc(*this);
    const CRect client = clientRect();
    dc.fillSolidRect(client, host::ui::sysColor(host::ui::kColorInfoBk));
    dc.selectFont(font());
    dc.setTextColor(host::ui::sysColor(host::ui::kColorInfoText));
    dc.setBkMode(TRANSPARENT);
    CRect box = client;
    dc.drawText(text(), box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}
