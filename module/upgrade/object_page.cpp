#include "module/upgrade/object_page.h"

#include "module/resources/resource.h"

CObjectPage::CObjectPage()
    : CPropertyPage(IDD_UPGRADE_OBJECT),
      m_pFilter(acutBuildList(-4, L"<or", 100, L"AcDb2dPolyline", 100, L"AcDbPolyline", 100, L"AcDbLine", 100, L"AcDbArc", -4, L"or>")) {}

CObjectPage::~CObjectPage() {
    FreeSelection();
    acutRelRb(m_pFilter);
}

int CObjectPage::GetSelection(ads_name selection) const {
    if (!m_bHasSet) return 0;
    selection[0] = m_ss[0];
    selection[1] = m_ss[1];
    return 1;
}

bool CObjectPage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog()) return false;
    checkRadioButton(IDC_UPGRADE_RADIO_WHOLE, IDC_UPGRADE_RADIO_SELECTED, IDC_UPGRADE_RADIO_WHOLE);
    return true;
}

bool CObjectPage::OnSetActive() {
    sheet()->setWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CObjectPage::FreeSelection() {
    if (!m_bHasSet) return;
    acedSSFree(m_ss);
    m_bHasSet = false;
}

int CObjectPage::SelectByUser() {
    CWnd* wizard = sheet();
    CWnd* owner = acedGetAcadFrame();
    wizard->showWindow(SW_HIDE);
    if (owner) {
        owner->enableWindow(true);
        owner->setFocus();
    }
    acutPrintf(L"\n选择操作对象，按Esc键取消操作...");
    const int status = acedSSGet(nullptr, nullptr, nullptr, m_pFilter, m_ss);
    if (owner) owner->enableWindow(false);
    wizard->showWindow(SW_SHOW);
    wizard->enableWindow(true);
    wizard->setFocus();
    return status;
}

LRESULT CObjectPage::OnWizardNext() {
    FreeSelection();
    int status = RTERROR;
    if (isDlgButtonChecked(IDC_UPGRADE_RADIO_WHOLE) == BST_CHECKED) {
        status = acedSSGet(L"X", nullptr, nullptr, m_pFilter, m_ss);
    } else if (isDlgButtonChecked(IDC_UPGRADE_RADIO_SELECTED) == BST_CHECKED) {
        status = SelectByUser();
    } else {
        messageBox(L"请选择要处理的对象！", L"选择对象", MB_ICONSTOP);
        gotoDlgCtrl(dlgItem(IDC_UPGRADE_RADIO_WHOLE));
        return -1;
    }
    // Cancelled, nothing selected or an error: the planner stays here.
    if (status != RTNORM) return -1;
    m_bHasSet = true;
    return CPropertyPage::OnWizardNext();
}
