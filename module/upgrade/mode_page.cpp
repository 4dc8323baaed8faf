/*
 * Wizard page choosing between upgrading old roads and hand-drawn roads, starting on old roads.
 * Next from old roads jumps straight to the upgrading page, skipping the filter and tolerance
 * pages.
 */
#include "module/upgrade/mode_page.h"

#include "module/resources/resource.h"

CModePage::CModePage() : CPropertyPage(IDD_UPGRADE_MODE) {}
CModePage::~CModePage() = default;

bool CModePage::OnInitDialog() {
    if (!CPropertyPage::OnInitDialog()) return false;
    checkRadioButton(IDC_UPGRADE_RADIO_OLD, IDC_UPGRADE_RADIO_HAND, IDC_UPGRADE_RADIO_OLD);
    return true;
}

bool CModePage::OnSetActive() {
    sheet()->setWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

// kNone when the page has no window or neither radio button is checked.
CModePage::Mode CModePage::GetMode() const {
    if (!handle()) return kNone;
    if (isDlgButtonChecked(IDC_UPGRADE_RADIO_OLD) == BST_CHECKED) return kOldRoads;
    if (isDlgButtonChecked(IDC_UPGRADE_RADIO_HAND) == BST_CHECKED) return kHandDrawn;
    return kNone;
}

LRESULT CModePage::OnWizardNext() {
    switch (GetMode()) {
    case kOldRoads: return IDD_UPGRADE_UPGRADING;  // the filter and tolerance pages describe hand-drawn roads only
    case kHandDrawn: return CPropertyPage::OnWizardNext();
    case kNone: break;
    }
    messageBox(L"请选择一个升级模式！", L"选择升级模式", MB_ICONSTOP);
    gotoDlgCtrl(dlgItem(IDC_UPGRADE_RADIO_OLD));
    // Returning -1 keeps the wizard on this page, with the focus on the first mode.
    return -1;
}
