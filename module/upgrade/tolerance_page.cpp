#include "module/upgrade/tolerance_page.h"

#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CTolerancePage, CPropertyPage)
ON_EN_KILLFOCUS(IDC_UPGRADE_EDIT_PARALLEL, &CTolerancePage::OnKillfocusField)
ON_EN_KILLFOCUS(IDC_UPGRADE_EDIT_GAP, &CTolerancePage::OnKillfocusField)
END_MESSAGE_MAP()

CTolerancePage::CTolerancePage() : CPropertyPage(IDD_UPGRADE_TOLERANCE) {}
CTolerancePage::~CTolerancePage() = default;

void CTolerancePage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Text(dx, IDC_UPGRADE_EDIT_PARALLEL, m_dMaxParallel);
    DDV_MinMaxDouble(dx, m_dMaxParallel, 0.0000001, 1);
    DDX_Text(dx, IDC_UPGRADE_EDIT_GAP, m_dMaxDistTol);
    DDV_MinMaxDouble(dx, m_dMaxDistTol, 0.000001, 10);
}

bool CTolerancePage::OnSetActive() {
    sheet()->setWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

bool CTolerancePage::TakeFields() {
    m_bChecking = true;
    const bool good = updateData(TRUE);
    m_bChecking = false;
    return good;
}

void CTolerancePage::OnKillfocusField() {
    if (!m_bChecking) TakeFields();
}

bool CTolerancePage::OnKillActive() { return TakeFields(); }

int CTolerancePage::GetData(ROADIDENTIFYPARAM* param) {
    if (!param) return 0;
    if (handle() && !TakeFields()) return 0;
    param->dMaxDistTol = m_dMaxDistTol;
    return 1;
}
