#pragma once
// A small dialog written as the module writes its dialogs (classic names, a message map, data
// exchange, its own painting): two widths summed into a total, a board list, a check box, a radio
// pair and a picture. Tests drive it as a user would.

#include "host/ui/classic_names.h"

namespace uitest {

class CWidthDlg : public CDialog {
public:
    enum { IDD = 101 };
    explicit CWidthDlg(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    std::wstring m_strName = L"经一路";
    double m_dLeft = 8.0;
    double m_dRight = 8.0;
    double m_dTotal = 0.0;
    int m_nBoard = 0;
    int m_bRedOnly = 0;
    int m_nTerm = 0;

    int changeCount = 0;      // EN_CHANGE of the two width edits
    int boardChanges = 0;     // CBN_SELCHANGE
    int helpRequests = 0;
    bool eatEnter = false;    // PreTranslateMessage keeps Enter from the dialog
    bool initialised = false; // change notifications of the first showing are not the user's

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    bool PreTranslateMessage(MSG& msg) override;
    void FlashTotalWidth();

protected:
    void OnChangeEditWidth();
    void OnSelchangeCmbBoard();
    void OnPaint();
    bool OnHelpInfo(HELPINFO* info);

    DECLARE_MESSAGE_MAP()
};

}  // namespace uitest
