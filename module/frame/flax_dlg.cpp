#include "module/frame/flax_dlg.h"

#include <algorithm>
#include <cstdlib>

#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CFlaxDlg, CAcUiDialog)
ON_WM_PAINT()
ON_WM_NCHITTEST()
ON_WM_MOVE()
ON_WM_SIZE()
ON_WM_TIMER()
ON_BN_CLICKED(IDC_FLAX_HELP, &CFlaxDlg::OnBnClickedHelp)
ON_BN_CLICKED(IDC_FLAX_CLOSE, &CFlaxDlg::OnBnClickedClose)
ON_MESSAGE(WM_FLAX_CURSOR_INSIDE, &CFlaxDlg::OnCursorInsideQuery)
ON_MESSAGE(vela::WM_FRAME_UNFOLDED, &CFlaxDlg::OnFrameUnfolded)
ON_MESSAGE(vela::WM_FRAME_FOLDED, &CFlaxDlg::OnFrameFolded)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kCaptionColor = RGB(0, 0, 0x60);

bool isLeftOrRight(int side) { return side == 1 || side == 3 || side == 5 || side == 7; }

}  // namespace

CFlaxDlg::CFlaxDlg(UINT templateId, CWnd* parent)
    : CAcUiDialog(static_cast<int>(templateId), parent), m_templateId(templateId), m_parent(parent) {}

bool CFlaxDlg::Create(CWnd* parent) { return create(static_cast<int>(m_templateId), parent ? parent : m_parent); }

bool CFlaxDlg::PreCreateWindow(CREATESTRUCT& params) {
    params.style &= ~(WS_CAPTION | WS_MAXIMIZE | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU);
    params.style |= WS_POPUP;
    return CAcUiDialog::PreCreateWindow(params);
}

bool CFlaxDlg::OnInitDialog() {
    CAcUiDialog::OnInitDialog();

    // Room for the caption bar row above the template's controls.
    const CRect window = windowRect();
    moveWindow(window.left, window.top, window.width(), window.height() + kCaptionHeight, false);
    MoveChildren(0, kCaptionHeight);
    setTimer(kCollapseTimer, kCollapsePeriod);

    const int width = clientRect().width();
    m_lock.SetColor(RGB(0, 0, 0));
    m_lock.SetState(1);
    m_help.SetColor(RGB(0, 0, 0));
    m_close.SetColor(RGB(0, 0, 0));
    const bool created = m_help.Create(L"?", WS_CHILD, CRect{1, 1, 12, 12}, this, IDC_FLAX_HELP) &&
                         m_lock.Create(L"T", WS_CHILD, CRect{13, 1, 24, 12}, this, IDC_FLAX_LOCK) &&
                         m_close.Create(L"X", WS_CHILD, CRect{width - 12, 1, width - 1, 12}, this, IDC_FLAX_CLOSE);
    for (vela::CCaptionBtn* b : {&m_help, static_cast<vela::CCaptionBtn*>(&m_lock), &m_close})
        if (b->isWindow()) b->showWindow(SW_SHOW);
    if (!created) {
        destroyWindow();
        return false;
    }

    m_toolTips.create(this);
    m_toolTips.activate(true);
    m_toolTips.addTool(&m_help, L"帮助");
    m_toolTips.addTool(&m_lock, L"锁定窗口");
    m_toolTips.addTool(&m_close, L"关闭");
    return true;
}

bool CFlaxDlg::PreTranslateMessage(MSG& message) {
    if (m_toolTips.isWindow()) m_toolTips.relayEvent(message);
    return CAcUiDialog::PreTranslateMessage(message);
}

void CFlaxDlg::AddFrames(std::initializer_list<int> groupIds) {
    for (int id : groupIds) {
        auto frame = std::make_unique<vela::CFlaxFrm>();
        if (frame->RepleaceFrm(this, id, 1)) m_frames.push_back(std::move(frame));
    }
}

vela::CFlaxFrm* CFlaxDlg::Frame(int groupId) const {
    for (const auto& frame : m_frames)
        if (frame->id() == groupId) return frame.get();
    return nullptr;
}

void CFlaxDlg::OnCancel() {
    if (isModal()) CAcUiDialog::OnCancel();
    else destroyWindow();
}

CRect CFlaxDlg::GetDragArea() const {
    const int right = clientRect().width() - 13;
    if (!m_expanded || right <= 25) return {};
    return {25, 1, right, 13};
}

void CFlaxDlg::OnPaint() {
    CPaintDC dc(*this);
    const CRect area = GetDragArea();
    if (area.isEmpty()) return;
    dc.fillSolidRect(area, kCaptionColor);
    dc.selectFont(CFont::pixels(L"宋体", 10, 400, false, 1));
    dc.setTextColor(RGB(255, 255, 255));
    dc.setBkMode(TRANSPARENT);
    dc.intersectClipRect(area);
    dc.textOut(area.left, area.top, text());
}

LRESULT CFlaxDlg::OnNcHitTest(CPoint screenPoint) {
    if (GetDragArea().contains(screenToClient(screenPoint))) return HTCAPTION;
    return CAcUiDialog::OnNcHitTest(screenPoint);
}

void CFlaxDlg::OnMove(int x, int y) {
    CAcUiDialog::OnMove(x, y);
    if (m_expanded) Snap(true);
}

void CFlaxDlg::OnSize(UINT type, int cx, int cy) {
    CAcUiDialog::OnSize(type, cx, cy);
    if (m_expanded) Snap(false);
}

void CFlaxDlg::Snap(bool findDockSide) {
    CWnd* view = acedGetAcadDwgView();
    CWnd* frame = acedGetAcadFrame();
    if (!view) {
        // An edge of a view that is gone is no dock: kept, it would collapse the panel wherever it is.
        m_dockSide = kNotDocked;
        return;
    }
    const CRect panel = windowRect();
    if (findDockSide) {
        m_dockSide = kNotDocked;
        int best = m_snapDistance;
        auto consider = [&](int distance, int side) {
            if (distance < best) best = distance, m_dockSide = side;
        };
        auto against = [&](const CRect& edge, int firstSide) {
            if (panel.top > edge.top && panel.bottom < edge.bottom) {
                consider(std::abs(panel.left - edge.left), firstSide);
                consider(std::abs(panel.right - edge.right), firstSide + 2);
            }
            if (panel.left > edge.left && panel.right < edge.right) {
                consider(std::abs(panel.top - edge.top), firstSide + 1);
                consider(std::abs(panel.bottom - edge.bottom), firstSide + 3);
            }
        };
        against(view->windowRect(), 1);
        if (frame) against(frame->windowRect(), 5);
    }
    if (m_dockSide == kNotDocked) return;
    const CRect edge = (m_dockSide <= 4 ? view : frame)->windowRect();
    int dx = 0, dy = 0;
    switch ((m_dockSide - 1) % 4) {
    case 0: dx = edge.left - panel.left; break;
    case 1: dy = edge.top - panel.top; break;
    case 2: dx = edge.right - panel.right; break;
    case 3: dy = edge.bottom - panel.bottom; break;
    }
    if (dx != 0 || dy != 0) moveWindow(panel.offset(dx, dy));
}

void CFlaxDlg::OnTimer(UINT_PTR id) {
    if (id != kCollapseTimer) {
        CAcUiDialog::OnTimer(id);
        return;
    }
    if (CWnd::capture()) return;
    const bool inside = windowRect().contains(host::ui::desktop().cursorPos());
    m_cursorInside = inside ? 1 : 0;
    if (!inside && m_expanded && m_dockSide != kNotDocked && !m_lock.GetState()) Collapse();
    else if (inside && !m_expanded) Expand();
}

void CFlaxDlg::Collapse() {
    m_expanded = 0;
    m_savedRect = windowRect();
    const CRect client = clientRect();
    const int borders = isLeftOrRight(m_dockSide) ? m_savedRect.width() - client.width() : m_savedRect.height() - client.height();
    const int strip = kCaptionHeight + borders;
    CRect r = m_savedRect;
    switch ((m_dockSide - 1) % 4) {
    case 0: r.right = r.left + strip; break;
    case 1: r.bottom = r.top + strip; break;
    case 2: r.left = r.right - strip; break;
    case 3: r.top = r.bottom - strip; break;
    }
    moveWindow(r);
    ShowCaptionButtons(false);
    if (isLeftOrRight(m_dockSide)) MoveChildren(kCaptionHeight, 0);
    redrawWindow();
}

void CFlaxDlg::Expand() {
    m_expanded = 1;
    moveWindow(m_savedRect);
    ShowCaptionButtons(true);
    if (isLeftOrRight(m_dockSide)) MoveChildren(-kCaptionHeight, 0);
    redrawWindow();
    setFocus();
}

void CFlaxDlg::MoveChildren(int dx, int dy) {
    const int offsets[2] = {dx, dy};
    for (CWnd* child : children()) vela::EnumWndMove(child->handle(), reinterpret_cast<LPARAM>(offsets));
}

void CFlaxDlg::ShowCaptionButtons(bool show) {
    for (CWnd* b : {static_cast<CWnd*>(&m_help), static_cast<CWnd*>(&m_lock), static_cast<CWnd*>(&m_close)})
        if (b->isWindow()) b->showWindow(show ? SW_SHOW : SW_HIDE);
}

void CFlaxDlg::OnBnClickedHelp() {
    HELPINFO info;
    info.contextType = HELPINFO_WINDOW;
    info.ctrlId = id();
    info.itemHandle = handle();
    info.mousePos = host::ui::desktop().cursorPos();
    sendMessage(WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

void CFlaxDlg::OnBnClickedClose() { sendMessage(WM_CLOSE); }

LRESULT CFlaxDlg::OnCursorInsideQuery(WPARAM, LPARAM) { return m_cursorInside; }

LRESULT CFlaxDlg::OnFrameUnfolded(WPARAM groupId, LPARAM heightChange) {
    OnFrameHeightChanged(static_cast<int>(groupId), static_cast<int>(heightChange));
    return 1;
}

LRESULT CFlaxDlg::OnFrameFolded(WPARAM groupId, LPARAM heightChange) {
    OnFrameHeightChanged(static_cast<int>(groupId), -static_cast<int>(heightChange));
    return 1;
}

void CFlaxDlg::OnFrameHeightChanged(int groupId, int delta) {
    CWnd* frame = dlgItem(groupId);
    if (!frame) return;
    std::vector<HWND>& below = m_belowFoldedFrame[groupId];
    if (delta < 0) {
        // The frame has its new height already: what lay below its old bottom moves up. That set is
        // kept for the unfolding, since a folded frame's own hidden controls lie below its title row
        // as well, and they must stay where they are.
        const int oldBottom = frame->rectInParent().bottom - delta;
        below.clear();
        for (CWnd* child : children())
            if (child != frame && child->rectInParent().top >= oldBottom) below.push_back(child->handle());
    }
    for (CWnd* child : children())
        if (std::find(below.begin(), below.end(), child->handle()) != below.end()) {
            const CRect r = child->rectInParent();
            child->moveWindow(r.offset(0, delta), false);
        }
    if (delta > 0) below.clear();
    const CRect window = windowRect();
    moveWindow(window.left, window.top, window.width(), window.height() + delta);
    redrawWindow();
}
