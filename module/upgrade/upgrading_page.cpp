#include "module/upgrade/upgrading_page.h"

#include "module/resources/resource.h"
#include "module/upgrade/filter_page.h"
#include "module/upgrade/mode_page.h"
#include "module/upgrade/object_page.h"
#include "module/upgrade/tolerance_page.h"
#include "module/upgrade/upgrade_operations.h"

namespace {

// Where the sheet holds the pages this one reads.
enum Position { kObjectPage = 1, kModePage = 2, kFilterPage = 3, kTolerancePage = 4 };

template <class Page>
Page* pageAt(CPropertySheet* sheet, int position) {
    return sheet ? dynamic_cast<Page*>(sheet->page(position)) : nullptr;
}

}  // namespace

CUpgradingPage::CUpgradingPage()
    : CPropertyPage(IDD_UPGRADE_UPGRADING), m_ops(std::make_unique<roaddesignui::UpgradeOperations>(roaddesignui::RoadBaseUpgrade())) {}
CUpgradingPage::~CUpgradingPage() = default;

void CUpgradingPage::SetOperations(const roaddesignui::UpgradeOperations& operations) { *m_ops = operations; }

CProgressCtrl* CUpgradingPage::Bar(int id) { return dynamic_cast<CProgressCtrl*>(dlgItem(id)); }

// The buttons stay as the page before left them.
bool CUpgradingPage::OnSetActive() {
    const CModePage* mode = pageAt<CModePage>(sheet(), kModePage);
    setDlgItemText(IDC_UPGRADE_TEXT_ANALYSE, L"程序正在分析你选择的实体...");
    setDlgItemText(IDC_UPGRADE_TEXT_BUILD, mode && mode->GetMode() == CModePage::kOldRoads ? L"程序正在升级道路中线实体..." : L"程序正在构建道路实体...");
    return CPropertyPage::OnSetActive();
}

LRESULT CUpgradingPage::OnWizardNext() {
    auto* objects = pageAt<CObjectPage>(sheet(), kObjectPage);
    auto* mode = pageAt<CModePage>(sheet(), kModePage);
    if (!objects || !mode) return -1;
    setDlgItemText(IDC_UPGRADE_TEXT_TOP, L"正在进行升级，请稍后...");
    ads_name selection{};
    objects->GetSelection(selection);
    CProgressCtrl* analyse = Bar(IDC_UPGRADE_PROGRESS_ANALYSE);
    CProgressCtrl* build = Bar(IDC_UPGRADE_PROGRESS_BUILD);
    const roaddesignui::UpgradeOperations& ops = *m_ops;
    AcDbObjectIdArray roads, corners;

    if (mode->GetMode() == CModePage::kOldRoads) {
        ops.sortRoadId(selection, roads, corners, analyse);
    } else if (mode->GetMode() == CModePage::kHandDrawn) {
        auto* filter = pageAt<CFilterPage>(sheet(), kFilterPage);
        auto* tolerance = pageAt<CTolerancePage>(sheet(), kTolerancePage);
        ROADIDENTIFYPARAM param;
        if (filter) filter->GetData(&param);
        if (tolerance && !tolerance->GetData(&param)) return -1;
        AcDbObjectIdArray list1, list2, list3;
        ops.sortRoadSS(selection, list1, list2, list3, param, analyse);
        ops.buildupRoad(roads, list1, list2, list3, param.dMaxDistTol, build);
        corners = list1;
        corners.insert(corners.end(), list2.begin(), list2.end());
        corners.insert(corners.end(), list3.begin(), list3.end());
    } else {
        return CPropertyPage::OnWizardNext();
    }
    setDlgItemText(IDC_UPGRADE_TEXT_BUILD, L"程序正在升级道路实体...");
    ops.transToRoadLine(roads, build);
    setDlgItemText(IDC_UPGRADE_TEXT_BUILD, L"程序正在升级道路圆切角实体...");
    ops.transToRoadYqj(corners, build);
    return CPropertyPage::OnWizardNext();
}
