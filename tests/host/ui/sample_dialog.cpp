#include "sample_dialog.h"

namespace uitest {

namespace {
enum { IDC_EDIT_NAME = 1000, IDC_EDIT_LEFT = 1001, IDC_EDIT_RIGHT = 1002, IDC_EDIT_TOTAL = 1003, IDC_CMB_BOARD = 1004,
       IDC_CHK_RED = 1005, IDC_RADIO_NEAR = 1006 };
}

BEGIN_MESSAGE_MAP(CWidthDlg, CDialog)
    ON_EN_CHANGE(IDC_EDIT_LEFT, &CWidthDlg::OnChangeEditWidth)
    ON_EN_CHANGE(IDC_EDIT_RIGHT, &CWidthDlg::OnChangeEditWidth)
    ON_CBN_SELCHANGE(IDC_CMB_BOARD, &CWidthDlg::OnSelchangeCmbBoard)
    ON_WM_PAINT()
    ON_WM_HELPINFO()
END_MESSAGE_MAP()

bool CWidthDlg::OnInitDialog() {
    auto* board = dlgItemAs<CComboBox>(IDC_CMB_BOARD);
    for (auto name : {L"一块板型", L"二块板型", L"三块板型", L"四块板型"}) board->addString(name);
    m_dTotal = m_dLeft + m_dRight;
    CDialog::OnInitDialog();
    initialised = true;
    return true;
}

void CWidthDlg::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, IDC_EDIT_NAME, m_strName);
    DDV_MaxChars(pDX, m_strName, 49);
    DDX_Text(pDX, IDC_EDIT_LEFT, m_dLeft);
    DDV_MinMaxDouble(pDX, m_dLeft, 0.0, 100.0);
    DDX_Text(pDX, IDC_EDIT_RIGHT, m_dRight);
    DDX_Text(pDX, IDC_EDIT_TOTAL, m_dTotal);
    DDX_CBIndex(pDX, IDC_CMB_BOARD, m_nBoard);
    DDX_Check(pDX, IDC_CHK_RED, m_bRedOnly);
    DDX_Radio(pDX, IDC_RADIO_NEAR, m_nTerm);
}

// A number still being typed ("3.") waits for its next digit.
void CWidthDlg::OnChangeEditWidth() {
    ++changeCount;
    if (!initialised) return;
    CWnd* typing = CWnd::focus();
    const std::wstring text = typing ? typing->text() : std::wstring();
    if (!text.empty() && text.back() == L'.') return;
    FlashTotalWidth();
}

void CWidthDlg::FlashTotalWidth() {
    if (!updateData(TRUE)) return;
    m_dTotal = m_dLeft + m_dRight;
    updateData(FALSE);
}

void CWidthDlg::OnSelchangeCmbBoard() { ++boardChanges; }

bool CWidthDlg::PreTranslateMessage(MSG& msg) {
    if (eatEnter && msg.id == WM_KEYDOWN && msg.wParam == VK_RETURN) return true;
    return CDialog::PreTranslateMessage(msg);
}

// A caption bar of its own: dark blue, the title in white, clipped to the bar.
void CWidthDlg::OnPaint() {
    CPaintDC dc(*this);
    CRect bar{0, 0, clientRect().width(), 13};
    dc.fillSolidRect(bar, RGB(0, 0, 0x60));
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(RGB(255, 255, 255));
    dc.selectFont(CFont::pixels(L"宋体", 10));
    dc.intersectClipRect(bar);
    dc.drawText(text(), bar, DT_LEFT | DT_TOP | DT_SINGLELINE);
}

bool CWidthDlg::OnHelpInfo(HELPINFO*) {
    ++helpRequests;
    host::ui::desktop().services().help(L"Road.chm", HELP_KEY, L"道路绘制");
    return true;
}

}  // namespace uitest
