/*
 * Shows the caller's m_dRedWidth with two decimals when the dialog opens. On OK it reads the
 * edit's leading number back into it before closing; Cancel leaves m_dRedWidth as the caller set
 * it.
 */
#include "module/road/input_red_width_dlg.h"

#include "addon/strutil/strutil.h"
#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CInputRedWidthDlg, CDialog)
END_MESSAGE_MAP()

CInputRedWidthDlg::CInputRedWidthDlg(CWnd* parent) : CDialog(IDD_INPUTREDWIDTH, parent) {}

bool CInputRedWidthDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setDlgItemText(IDC_REDWIDTH_EDIT, strutil::FormatFixed(m_dRedWidth, 2));
    return true;
}

void CInputRedWidthDlg::OnOK() {
    m_dRedWidth = strutil::LeadingNumber(dlgItemText(IDC_REDWIDTH_EDIT)).value_or(0.0);
    CDialog::OnOK();
}
