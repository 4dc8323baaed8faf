#include "module/facility/dim_road_height_dlg.h"

#include <algorithm>
#include <string>

#include "host/editor/aced.h"
#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CDimRoadHeightDlg, CAcUiDialog)
ON_EN_CHANGE(IDC_DIMH_EDIT_TYPE, &CDimRoadHeightDlg::OnChangeEditType)
ON_BN_CLICKED(IDC_DIMH_BTN_PICK, &CDimRoadHeightDlg::OnBnClickedPickPeg)
ON_BN_CLICKED(IDC_DIMH_BTN_ANNOTATE, &CDimRoadHeightDlg::OnBnClickedAnnotate)
END_MESSAGE_MAP()

namespace {

constexpr int kValueControls[] = {IDC_DIMH_EDIT_X, IDC_DIMH_EDIT_Y, IDC_DIMH_EDIT_PLAN, IDC_DIMH_EDIT_EXIST, IDC_DIMH_BTN_ANNOTATE};

// Asks for a point until one is given: true with it, false when the planner cancelled.
bool askPoint(const ads_real* base, ads_point point) {
    for (;;) {
        const int status = acedGetPoint(base, nullptr, point);
        if (status == RTNORM) return true;
        if (status == RTCAN) return false;
    }
}

}  // namespace

CDimRoadHeightDlg::CDimRoadHeightDlg(CWnd* parent) : CAcUiDialog(IDD_DIMROADHEIGHT, parent) {}

CDimRoadHeightDlg::~CDimRoadHeightDlg() = default;

bool CDimRoadHeightDlg::Create(CWnd* parent) { return create(IDD_DIMROADHEIGHT, parent); }

void CDimRoadHeightDlg::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Text(dx, IDC_DIMH_EDIT_X, m_dPegX);
    DDX_Text(dx, IDC_DIMH_EDIT_Y, m_dPegY);
    DDX_Text(dx, IDC_DIMH_EDIT_PLAN, m_dPlanElev);
    DDX_Text(dx, IDC_DIMH_EDIT_EXIST, m_dExistElev);
}

bool CDimRoadHeightDlg::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    auto* spin = dlgItemAs<CSpinButtonCtrl>(IDC_DIMH_SPIN_TYPE);
    spin->setBuddy(dlgItem(IDC_DIMH_EDIT_TYPE));
    spin->setRange(0, 1);
    spin->setPos(m_param.nDimType);
    RecordToForm();
    EnableValues(false);  // until a station point is picked
    return true;
}

void CDimRoadHeightDlg::SetDimRoadHeightParam(DIMROADHEIGHTPARAM* param) {
    if (!param) return;
    m_param = *param;
    if (isWindow()) RecordToForm();
}

void CDimRoadHeightDlg::GetDimRoadHeightParam(DIMROADHEIGHTPARAM* param) {
    if (!param) return;
    if (isWindow()) FormToRecord();
    *param = m_param;
}

void CDimRoadHeightDlg::RecordToForm() {
    dlgItemAs<CSpinButtonCtrl>(IDC_DIMH_SPIN_TYPE)->setPos(m_param.nDimType);
    m_dPegX = m_param.ptPeg.x;
    m_dPegY = m_param.ptPeg.y;
    m_dPlanElev = m_param.dPlanElev;
    m_dExistElev = m_param.dExistElev;
    updateData(false);
}

void CDimRoadHeightDlg::FormToRecord() {
    if (!updateData(true)) return;
    m_param.nDimType = dlgItemAs<CSpinButtonCtrl>(IDC_DIMH_SPIN_TYPE)->pos();
    m_param.ptPeg = {m_dPegX, m_dPegY, 0};
    m_param.dExistElev = m_dExistElev;
    m_param.dPlanElev = m_dPlanElev;
}

void CDimRoadHeightDlg::EnableValues(bool enable) {
    for (int id : kValueControls) dlgItem(id)->enableWindow(enable);
}

// Digits only, and 0 or 1: a larger number is 1.
void CDimRoadHeightDlg::OnChangeEditType() {
    CWnd* type = dlgItem(IDC_DIMH_EDIT_TYPE);
    if (!type) return;
    const std::wstring text = type->text();
    const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
    if (digits && std::stol(text.substr(0, 9)) >= 2) type->setText(L"1");
}

void CDimRoadHeightDlg::OnBnClickedPickPeg() {
    beginEditorCommand();
    acutPrintf(L"请选择道路中心线的端点或中间的变坡点：");
    resbuf osmode;
    acedGetVar(L"OSMODE", &osmode);
    const resbuf endpoint{{host::rt::Short, std::int16_t{1}}};
    acedSetVar(L"OSMODE", &endpoint);
    ads_point point{};
    const bool picked = askPoint(nullptr, point);
    acedSetVar(L"OSMODE", &osmode);  // as it was, whatever the pick gave
    if (!picked) {
        completeEditorCommand();
        endDialog(IDCANCEL);
        return;
    }
    m_param.ptPeg = {point[0], point[1], point[2]};
    EnableValues(true);
    // Only the coordinates change: elevations typed since the last pick stay in their fields.
    m_dPegX = point[0];
    m_dPegY = point[1];
    setDlgItemText(IDC_DIMH_EDIT_X, host::ui::formatReal(m_dPegX));
    setDlgItemText(IDC_DIMH_EDIT_Y, host::ui::formatReal(m_dPegY));
    completeEditorCommand();
}

void CDimRoadHeightDlg::OnBnClickedAnnotate() {
    FormToRecord();
    beginEditorCommand();
    acutPrintf(L"绘制标注引出线：");
    const ads_point base{m_param.ptPeg.x, m_param.ptPeg.y, m_param.ptPeg.z};
    ads_point leader{};
    const bool picked = askPoint(base, leader);
    completeEditorCommand();
    if (!picked) {
        endDialog(IDCANCEL);
        return;
    }
    m_param.ptLeader = {leader[0], leader[1], leader[2]};
    endDialog(IDOK);
}
