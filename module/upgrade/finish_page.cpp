/*
 * Final wizard page; when shown, it offers only the Finish button.
 */
#include "module/upgrade/finish_page.h"

#include "module/resources/resource.h"

CFinishPage::CFinishPage() : CPropertyPage(IDD_UPGRADE_FINISH) {}
CFinishPage::~CFinishPage() = default;

bool CFinishPage::OnSetActive() {
    sheet()->setWizardButtons(PSWIZB_FINISH);
    return CPropertyPage::OnSetActive();
}
