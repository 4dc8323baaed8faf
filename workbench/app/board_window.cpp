#include "board_window.h"

#include "addon/records/road_tables.h"
#include "resources/roadui_ids.h"

namespace roadui {

BEGIN_MESSAGE_MAP(BoardWindow, CDialog)
ON_CBN_SELCHANGE(IDC_BOARD_SWITCH, &BoardWindow::OnSelchangeBoard)
END_MESSAGE_MAP()

BoardWindow::BoardWindow(CWnd* parent) : CDialog(IDD_BOARD_WINDOW, parent) {}

bool BoardWindow::OnInitDialog() {
    CDialog::OnInitDialog();
    auto* board = dlgItemAs<CComboBox>(IDC_BOARD_SWITCH);
    // The board names of a city road: one to four boards.
    for (std::wstring_view name : roadtables::boards(1, 0)) board->addString(name);
    boards_.Create(dlgItem(IDC_BOARD_FRAME));
    board->setCurSel(0);
    boards_.Switch(0);
    return true;
}

void BoardWindow::OnSelchangeBoard() { boards_.Switch(dlgItemAs<CComboBox>(IDC_BOARD_SWITCH)->curSel()); }

void BoardWindow::OnOK() {
    road_.nBoard = static_cast<std::uint16_t>(boards_.CurrentIndex());
    boards_.ReadRoad(road_);
    sectionNo_ = boards_.SectionNo();
    boards_.SaveSection();
    endDialog(IDOK);
}

}  // namespace roadui
