/*
 * Welcome wizard page; when shown, it offers only the Next button.
 */
#include "module/upgrade/intro_page.h"

#include "module/resources/resource.h"

CIntroPage::CIntroPage() : CPropertyPage(IDD_UPGRADE_INTRO) {}
CIntroPage::~CIntroPage() = default;

bool CIntroPage::OnSetActive() {
    sheet()->setWizardButtons(PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}
