/*
 * Wizard page choosing which layer, colour and linetype identify hand-drawn centre lines,
 * carriageway edges and sidewalk edges. Each of the three check boxes enables its column of three
 * lists, and any click on a check box refreshes all three columns. GetData copies the check states
 * and the current selections into ROADIDENTIFYPARAM; before the page exists, it gives false flags,
 * colour -1 and empty names.
 */
#include "module/upgrade/filter_page.h"

#include "module/resources/resource.h"

// Every command id from the layer check to the linetype check, inclusive, runs the handler.
BEGIN_MESSAGE_MAP(CFilterPage, CPropertyPage)
ON_COMMAND_RANGE(IDC_UPGRADE_CHECK_LAYER, IDC_UPGRADE_CHECK_LINETYPE, &CFilterPage::OnBnClickedCheck)
END_MESSAGE_MAP()

namespace {

// Each check box and the lists it enables: centre line, carriageway, sidewalk.
struct Column {
    int check;
    // Lists for the centre line, the carriageway and the sidewalk, in that order.
    int lists[3];
};
constexpr Column kColumns[] = {
    {IDC_UPGRADE_CHECK_LAYER, {IDC_UPGRADE_CMB_CENTERLAYER, IDC_UPGRADE_CMB_LANELAYER, IDC_UPGRADE_CMB_WALKLAYER}},
    {IDC_UPGRADE_CHECK_COLOR, {IDC_UPGRADE_CMB_CENTERCOLOR, IDC_UPGRADE_CMB_LANECOLOR, IDC_UPGRADE_CMB_WALKCOLOR}},
    {IDC_UPGRADE_CHECK_LINETYPE, {IDC_UPGRADE_CMB_CENTERLINETYPE, IDC_UPGRADE_CMB_LANELINETYPE, IDC_UPGRADE_CMB_WALKLINETYPE}},
};

// Empty when the combo has no window or nothing is selected.
std::wstring selectedText(const CComboBox& list) {
    const int sel = list.handle() ? list.curSel() : -1;
    return sel < 0 ? std::wstring() : list.lbText(sel);
}

}  // namespace

CFilterPage::CFilterPage() : CPropertyPage(IDD_UPGRADE_FILTER) {}
CFilterPage::~CFilterPage() = default;

void CFilterPage::DoDataExchange(CDataExchange* dx) {
    CPropertyPage::DoDataExchange(dx);
    DDX_Control(dx, IDC_UPGRADE_CMB_CENTERLAYER, m_cmbCenterLayer);
    DDX_Control(dx, IDC_UPGRADE_CMB_LANELAYER, m_cmbLaneLayer);
    DDX_Control(dx, IDC_UPGRADE_CMB_WALKLAYER, m_cmbWalkLayer);
    DDX_Control(dx, IDC_UPGRADE_CMB_CENTERCOLOR, m_cmbCenterColor);
    DDX_Control(dx, IDC_UPGRADE_CMB_LANECOLOR, m_cmbLaneColor);
    DDX_Control(dx, IDC_UPGRADE_CMB_WALKCOLOR, m_cmbWalkColor);
    DDX_Control(dx, IDC_UPGRADE_CMB_CENTERLINETYPE, m_cmbCenterLinetype);
    DDX_Control(dx, IDC_UPGRADE_CMB_LANELINETYPE, m_cmbLaneLinetype);
    DDX_Control(dx, IDC_UPGRADE_CMB_WALKLINETYPE, m_cmbWalkLinetype);
}

bool CFilterPage::OnInitDialog() {
    // The base call runs the data exchange that attaches the nine combos. After it, only the layer
    // and linetype lists get a first selection; the colour lists keep their own.
    if (!CPropertyPage::OnInitDialog()) return false;
    for (CComboBox* list : {static_cast<CComboBox*>(&m_cmbCenterLayer), static_cast<CComboBox*>(&m_cmbLaneLayer),
                            static_cast<CComboBox*>(&m_cmbWalkLayer), static_cast<CComboBox*>(&m_cmbCenterLinetype),
                            static_cast<CComboBox*>(&m_cmbLaneLinetype), static_cast<CComboBox*>(&m_cmbWalkLinetype)})
        if (list->count() > 0) list->setCurSel(0);
    // Enables each column's lists to match its check box's initial state.
    OnBnClickedCheck();
    return true;
}

bool CFilterPage::OnSetActive() {
    sheet()->setWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return CPropertyPage::OnSetActive();
}

void CFilterPage::OnBnClickedCheck() {
    for (const Column& c : kColumns) {
        const bool on = isDlgButtonChecked(c.check) == BST_CHECKED;
        for (int list : c.lists) dlgItem(list)->enableWindow(on);
    }
}

void CFilterPage::GetData(ROADIDENTIFYPARAM* param) {
    if (!param) return;
    // Without a window, every flag is false, every colour is -1 and every name is empty.
    const bool shown = handle() != nullptr;
    param->bLayer = shown && isDlgButtonChecked(IDC_UPGRADE_CHECK_LAYER) == BST_CHECKED;
    param->bColor = shown && isDlgButtonChecked(IDC_UPGRADE_CHECK_COLOR) == BST_CHECKED;
    param->bLinetype = shown && isDlgButtonChecked(IDC_UPGRADE_CHECK_LINETYPE) == BST_CHECKED;
    auto color = [](const CAcUiTrueColorComboBox& list) { return list.handle() ? list.selectedColorIndex() : -1; };
    param->nCenterColor = color(m_cmbCenterColor);
    param->nWalkColor = color(m_cmbWalkColor);
    param->nLaneColor = color(m_cmbLaneColor);
    param->strCenterLayer = selectedText(m_cmbCenterLayer);
    param->strLaneLayer = selectedText(m_cmbLaneLayer);
    param->strWalkLayer = selectedText(m_cmbWalkLayer);
    param->strCenterLinetype = selectedText(m_cmbCenterLinetype);
    param->strLaneLinetype = selectedText(m_cmbLaneLinetype);
    param->strWalkLinetype = selectedText(m_cmbWalkLinetype);
}
