#include "module/road/road_param_dlg.h"

#include <cmath>

#include "addon/records/road_tables.h"
#include "addon/roadbase/road_base.h"
#include "module/frame/panel_support.h"
#include "module/resources/resource.h"

namespace {

constexpr RecordFormSpec<ROADPARAM> kSpec{&records::roadParamTable, {}, RecordOpening::ByDialog, RecordWriteBack::ByDialog, 0,
                                          L"道路绘制"};
constexpr double kOffsetAbove = 0.001;  // an offset is shown when its size is above this
constexpr int kRedLineOnlyRoadType = 1;

// The road parameter dialog's class list, module-wide and apart from the road design panel's: read
// from the road data file at each opening.
RoadData::RoadClassList& paramClasses() {
    static RoadData::RoadClassList classes;
    return classes;
}

}  // namespace

BEGIN_MESSAGE_MAP(CRoadParamDlg, CRecordDialog<ROADPARAM>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTMOTOR, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTMOTOR, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTNONMOTOR, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTNONMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTNONMOTOR, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTNONMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTWALK, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTWALK>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTWALK, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTWALK>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTSEP, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTSEP>)
ON_EN_CHANGE(IDC_ROAD_EDIT_MIDSEP, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_MIDSEP>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTSEP, &CRoadParamDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTSEP>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTMOTOR, &CRoadParamDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTMOTOR>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTNONMOTOR, &CRoadParamDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTNONMOTOR>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTWALK, &CRoadParamDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTWALK>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTSEP, &CRoadParamDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTSEP>)
ON_EN_CHANGE(IDC_ROAD_EDIT_REDWIDTH, &CRoadParamDlg::OnChangeRedWidth)
ON_EN_CHANGE(IDC_ROAD_EDIT_NAME, &CRoadParamDlg::OnChangeRoadName)
ON_BN_CLICKED(IDC_ROAD_CHECK_REDONLY, &CRoadParamDlg::OnBnClickedRedOnly)
ON_BN_CLICKED(IDHELP, &CRoadParamDlg::OnBnClickedHelp)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_TYPE, &CRoadParamDlg::OnSelchangeRoadType)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_GRADE, &CRoadParamDlg::OnSelchangeGrade)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_BOARD, &CRoadParamDlg::OnSelchangeBoard)
END_MESSAGE_MAP()

CRoadParamDlg::CRoadParamDlg(CWnd* parent)
    : CRecordDialog<ROADPARAM>(IDD_ROADPARAM, parent, kSpec), m_form(*this, paramClasses(), [this] { return FlashTotalWidth(); }), m_pParentWnd(parent) {}

CRoadParamDlg::~CRoadParamDlg() {
    if (isWindow()) destroyWindow();
}

bool CRoadParamDlg::Create(CWnd* parent) { return create(parent ? parent : m_pParentWnd); }

void CRoadParamDlg::SetRoadParam(const ROADPARAM* in) {
    if (!in) return;
    CopyHandedRoadFields(*in, m_record);
    if (isWindow()) ShowRecord();
    else MappingData(0);
}

void CRoadParamDlg::GetRoadParam(ROADPARAM* out) {
    if (!out) return;
    MappingData(1);
    CopyHandedRoadFields(m_record, *out);
}

// ---- opening

bool CRoadParamDlg::OnInitDialog() {
    if (!CRecordDialog<ROADPARAM>::OnInitDialog()) return false;
    if (m_pParentWnd) {
        setIcon(m_pParentWnd->icon(true), true);
        setIcon(m_pParentWnd->icon(false), false);
    }
    m_form.LoadDataFile();
    m_form.FillTerms();
    ShowRecord();
    return true;
}

// ---- the record and the form

void CRoadParamDlg::DoDataExchange(CDataExchange* dx) {
    const CRoadSectionForm::Quiet quiet(m_form);
    CRecordDialog<ROADPARAM>::DoDataExchange(dx);
    // The offsets come as the caller gives them, of any size, and are never shown: a range the
    // planner could not see would refuse every taking of the controls.
    m_form.Exchange(dx, false);
}

bool CRoadParamDlg::MappingData(int toRecord) {
    ROADPARAM& r = m_record;
    if (toRecord) {
        if (isWindow() && !updateData(true)) return false;
        m_form.WidthsToRecord(r);
        r.strRoadName = m_form.m_strRoadName;
        if (!isWindow()) return false;
        r.nTerm = RecordIndex(m_form.m_nTerm);
        r.nGrade = RecordIndex(m_form.m_nGrade);
        r.nBoard = RecordIndex(m_form.m_nBoard);
        r.nRoadType = RecordIndex(m_form.RoadTypeCode());
        return true;
    }
    m_form.WidthsFromRecord(r);
    m_form.m_strRoadName = r.strRoadName;
    if (std::fabs(r.dLeftRedExt) > kOffsetAbove) m_form.m_dLeftRedExt = r.dLeftRedExt;
    if (std::fabs(r.dRightRedExt) > kOffsetAbove) m_form.m_dRightRedExt = r.dRightRedExt;
    if (!isWindow()) return false;
    m_form.m_nTerm = r.nTerm;
    ShowClassification(r);
    updateData(false);
    return true;
}

void CRoadParamDlg::ShowRecord() {
    MappingData(0);
    // Only the term, the board and the widths are the planner's to change here.
    m_form.Enable(IDC_ROAD_CMB_TYPE, false);
    m_form.Enable(IDC_ROAD_CMB_GRADE, false);
    const bool redOnly = CRoadSectionForm::LaneWidths(m_record) < 0.0001;
    checkDlgButton(IDC_ROAD_CHECK_REDONLY, redOnly ? BST_CHECKED : BST_UNCHECKED);
    m_form.m_bDrawRed = redOnly ? 1 : 0;
    if (!redOnly) EnableForRedLineOnly(false);
    SetCtrlValid();
    FlashTotalWidth();
    if (redOnly) SwitchRedLineOnlyOn();
}

void CRoadParamDlg::ShowClassification(const ROADPARAM& r) {
    const auto types = roadtables::roadTypes();
    RoadData::RoadClassList& classes = m_form.Classes();
    int index = -1;
    if (r.nRoadType < types.size())
        for (std::size_t i = 0; i < classes.size() && index < 0; ++i)
            if (classes[i].name == types[r.nRoadType]) index = static_cast<int>(i);
    if (index < 0) {
        classes.clear();
        index = r.nRoadType;
    }
    m_form.m_nRoadType = index;
    m_form.m_nGrade = r.nGrade;
    m_form.m_nBoard = r.nBoard;
    m_form.FillRoadTypes();
    m_form.FillGrades();
    m_form.FillBoards();
}

void CRoadParamDlg::OnOK() {
    if (MappingData(1)) endDialog(IDOK);
}

// ---- widths

void CRoadParamDlg::SetDefaultRoadWidth() {
    m_form.SetDefaultRoadWidth();
    FlashTotalWidth();
}

void CRoadParamDlg::SetCtrlValid() { m_form.SetCtrlValid(); }

bool CRoadParamDlg::FlashTotalWidth() {
    if (!updateData(true)) return false;
    m_form.m_dRedWidth = m_form.SumOfWidths();
    m_form.ShowRedWidth();
    return true;
}

void CRoadParamDlg::EnableForRedLineOnly(bool redOnly) {
    m_form.Enable(IDC_ROAD_EDIT_REDWIDTH, redOnly);
    m_form.EnableWidthEdits(!redOnly);
    // The road type and grade stay disabled either way: they are not this dialog's to change.
    m_form.Enable(IDC_ROAD_CMB_BOARD, !redOnly);
}

bool CRoadParamDlg::SwitchRedLineOnlyOn() {
    const double redWidth = m_form.m_dRedWidth;
    if (!MappingData(1)) return false;  // the record keeps the widths of before
    m_form.m_dRedWidth = redWidth;
    m_form.SplitRedWidthToSidewalks();
    m_form.ShowWidths();
    // A red line only is a city road of the first grade; the lists show it.
    m_form.m_nRoadType = kRedLineOnlyRoadType;
    m_form.m_nGrade = 0;
    if (m_form.m_nBoard >= m_form.BoardCount() || m_form.m_nBoard < 0) m_form.m_nBoard = 0;
    m_form.FillRoadTypes();
    m_form.FillGrades();
    m_form.FillBoards();
    EnableForRedLineOnly(true);
    return true;
}

bool CRoadParamDlg::SwitchRedLineOnlyOff() {
    if (!updateData(true)) return false;
    EnableForRedLineOnly(false);
    // The red-line width as it was switched on: the widths of before come back, with the road type,
    // grade and board they belonged to. What was typed meanwhile (term, name) stays.
    if (std::fabs(CRoadSectionForm::Rounded(records::RedLineWidth(m_record)) - m_form.m_dRedWidth) < 0.001) {
        m_form.WidthsFromRecord(m_record);
        m_form.ShowWidths();
        ShowClassification(m_record);
    }
    FlashTotalWidth();
    SetCtrlValid();
    return true;
}

// ---- the planner's actions

void CRoadParamDlg::OnBnClickedRedOnly() {
    const int on = isDlgButtonChecked(IDC_ROAD_CHECK_REDONLY) == BST_CHECKED;
    const bool switched = on ? SwitchRedLineOnlyOn() : SwitchRedLineOnlyOff();
    // A control that holds no number keeps the switch as it was, until the planner mends it.
    if (!switched) checkDlgButton(IDC_ROAD_CHECK_REDONLY, on ? BST_UNCHECKED : BST_CHECKED);
}

void CRoadParamDlg::OnBnClickedHelp() { ShowHelpKeyword(Spec().helpKeyword); }

void CRoadParamDlg::OnSelchangeRoadType() {
    m_form.m_nRoadType = m_form.Combo(IDC_ROAD_CMB_TYPE).curSel();
    m_form.m_nGrade = 0;
    m_form.FillGrades();
    AfterGradeChanged();
}

void CRoadParamDlg::OnSelchangeGrade() {
    m_form.m_nGrade = m_form.Combo(IDC_ROAD_CMB_GRADE).curSel();
    AfterGradeChanged();
}

void CRoadParamDlg::AfterGradeChanged() {
    m_form.m_nBoard = 0;
    m_form.FillBoards();
    AfterBoardChanged();
}

void CRoadParamDlg::OnSelchangeBoard() {
    m_form.m_nBoard = m_form.Combo(IDC_ROAD_CMB_BOARD).curSel();
    AfterBoardChanged();
}

void CRoadParamDlg::AfterBoardChanged() {
    SetDefaultRoadWidth();
    SetCtrlValid();
}
