/*
 * Edits one description text in a modal dialog: the caller sets the text, the dialog shows it in
 * its edit box, and OK copies the edit back for the caller to read.
 */
#include "module/road/road_hdm_desc_dlg.h"

#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CRoadHdmDescDlg, CDialog)
END_MESSAGE_MAP()

CRoadHdmDescDlg::CRoadHdmDescDlg(CWnd* parent) : CDialog(IDD_ROADHDMDESC, parent) {}

bool CRoadHdmDescDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    setDlgItemText(IDC_ROADHDMDESC_EDIT, m_strDesc);
    centerWindow();
    return true;
}

void CRoadHdmDescDlg::OnOK() {
    m_strDesc = dlgItemText(IDC_ROADHDMDESC_EDIT);
    endDialog(IDOK);
}
