/*
 * Implements the road design panel that sets up the next road to be drawn, bound by kSpec to the
 * road parameter table and written back when its window is destroyed. Opening reads the road data
 * file, fills the treatment lists and records which controls each folding group holds, then shows
 * the stored record or stores the defaults. MappingData moves values between the controls, m_form
 * and m_record in either direction. Selection handlers cascade downwards: road type resets grade
 * and both radius bases, grade resets board, board resets the default widths. After each change
 * the Update and Enable helpers recompute which controls are enabled.
 */
#include "module/road/road_design_dlg.h"

#include <algorithm>
#include <array>

#include "addon/fileutil/files.h"
#include "addon/planbase/planbase.h"
#include "addon/records/road_tables.h"
#include "addon/roadbase/road_base.h"
#include "module/crossing/jck_data_set_dlg.h"
#include "module/frame/module_resources.h"
#include "module/resources/resource.h"

namespace {

// The record form spec: the road parameter table, opened by dialog, written back when the window
// is destroyed, limited to the kRoadDesignFormValues fields and titled "道路绘制".
constexpr RecordFormSpec<ROADPARAM> kSpec{&records::roadParamTable,     {},
                                          RecordOpening::ByDialog,       RecordWriteBack::WindowDestroyed,
                                          records::kRoadDesignFormValues, L"道路绘制"};

constexpr wchar_t kTitle[] = L"道路设计参数";
// Used twice: as the edit control's typing limit in OnInitDialog and as the DDV_MaxChars check in
// DoDataExchange.
constexpr int kCornerMarkChars = 49;
constexpr int kDefaultCornerType = 11;  // "外尖内圆切,中尖"
constexpr int kDefaultCrossType = 3;    // "内圆外切"
// Divided by DIMLFAC wherever it is used, so with a DIMLFAC of 2 the 20 m default becomes 10
// drawing units.
constexpr double kDefaultRadius = 20;   // metres, corner and crossing
constexpr double kDefaultRedExt = 2;    // metres
// MappingData(0) copies a record offset only when it lies in this open range; a stored 0 keeps the
// form's current offset, such as the 2 m default set by InitData.
constexpr double kOffsetAbove = 0.001;  // an offset is shown only strictly between these
constexpr double kOffsetBelow = 1000000;

// What moves when a group folds or unfolds: the groups below it.
struct GroupsBelow {
    // Id of the group box that folds or unfolds.
    int group;
    // Group boxes whose member controls move by the fold's height change.
    std::vector<int> below;
};
// Ordered top to bottom; the corner group is last and moves nothing when it folds.
const GroupsBelow kGroupsBelow[] = {
    {IDC_ROAD_GROUP_TYPE, {IDC_ROAD_GROUP_WIDTH, IDC_ROAD_GROUP_CORNER}},
    {IDC_ROAD_GROUP_WIDTH, {IDC_ROAD_GROUP_CORNER}},
    {IDC_ROAD_GROUP_CORNER, {}},
};

// The road design panel's class list, module-wide: read from the road data file at each opening.
RoadData::RoadClassList& designClasses() {
    // A function-local static, so every panel instance shares this one list, which is handed to
    // m_form in the constructor.
    static RoadData::RoadClassList classes;
    return classes;
}

// Crossing treatments 0 and 1 take no radius; crossBases and UpdateCrossingCtrls both test this.
bool noCrossingRadius(int crossType) { return crossType == 0 || crossType == 1; }

// The corner radius bases a corner treatment offers: none for sharp corners (0), no centre-line
// radius for the treatments that are sharp in the middle (6, 11), the red-line radius only off
// highways (road type index 0).
std::vector<std::wstring> turnBases(int cornerType, int roadType) {
    std::vector<std::wstring> bases;
    // Example: corner type 11 with road type 1 offers names 1 and 2; corner type 3 with road type
    // 0 offers names 0 and 1.
    if (cornerType != 0 && cornerType != 6 && cornerType != 11) bases.push_back(roadtables::turnRadiusName(0));
    if (cornerType != 0) bases.push_back(roadtables::turnRadiusName(1));
    if (cornerType != 0 && roadType != 0) bases.push_back(roadtables::turnRadiusName(2));
    return bases;
}

std::vector<std::wstring> crossBases(int crossType, int roadType) {
    std::vector<std::wstring> bases;
    // Example: crossing type 3 offers both names off highways and only name 0 on a highway (road
    // type 0); types 0 and 1 offer none.
    if (!noCrossingRadius(crossType)) bases.push_back(roadtables::crossRadiusName(0));
    if (!noCrossingRadius(crossType) && roadType != 0) bases.push_back(roadtables::crossRadiusName(1));
    return bases;
}

// Fills a basis list and selects the remembered basis (the first when the list lacks it).
void fillBases(CComboBox& combo, const std::vector<std::wstring>& bases, const std::wstring& remembered) {
    combo.resetContent();
    for (const std::wstring& b : bases) combo.addString(b);
    // An empty list gets no selection, so its text is empty and MappingData leaves the record's
    // basis alone.
    if (bases.empty()) return;
    const auto at = std::find(bases.begin(), bases.end(), remembered);
    // The position in bases becomes the combo index because the strings were added in the same
    // order.
    combo.setCurSel(at == bases.end() ? 0 : static_cast<int>(at - bases.begin()));
}

}  // namespace

// All nine width edits go through one template handler keyed by control id; only the four
// right-side edits also have a focus handler.
BEGIN_MESSAGE_MAP(CRoadDesignDlg, CRecordPanel<ROADPARAM>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTMOTOR, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTMOTOR, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTNONMOTOR, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTNONMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTNONMOTOR, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTNONMOTOR>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTWALK, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTWALK>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTWALK, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTWALK>)
ON_EN_CHANGE(IDC_ROAD_EDIT_LEFTSEP, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_LEFTSEP>)
ON_EN_CHANGE(IDC_ROAD_EDIT_MIDSEP, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_MIDSEP>)
ON_EN_CHANGE(IDC_ROAD_EDIT_RIGHTSEP, &CRoadDesignDlg::OnChangeWidth<IDC_ROAD_EDIT_RIGHTSEP>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTMOTOR, &CRoadDesignDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTMOTOR>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTNONMOTOR, &CRoadDesignDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTNONMOTOR>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTWALK, &CRoadDesignDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTWALK>)
ON_EN_SETFOCUS(IDC_ROAD_EDIT_RIGHTSEP, &CRoadDesignDlg::OnSetFocusWidth<IDC_ROAD_EDIT_RIGHTSEP>)
ON_EN_CHANGE(IDC_ROAD_EDIT_REDWIDTH, &CRoadDesignDlg::OnChangeRedWidth)
ON_EN_CHANGE(IDC_ROAD_EDIT_NAME, &CRoadDesignDlg::OnChangeRoadName)
ON_BN_CLICKED(IDC_ROAD_CHECK_REDONLY, &CRoadDesignDlg::OnBnClickedRedOnly)
ON_BN_CLICKED(IDC_ROAD_CHECK_LOOKUP, &CRoadDesignDlg::OnBnClickedLookUp)
ON_BN_CLICKED(IDC_ROAD_CHECK_MARKCORNER, &CRoadDesignDlg::OnBnClickedMarkCorner)
ON_BN_CLICKED(IDC_ROAD_BTN_CROSSTABLE, &CRoadDesignDlg::OnBnClickedCrossTable)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_TYPE, &CRoadDesignDlg::OnSelchangeRoadType)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_GRADE, &CRoadDesignDlg::OnSelchangeGrade)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_BOARD, &CRoadDesignDlg::OnSelchangeBoard)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_CORNERTYPE, &CRoadDesignDlg::OnSelchangeCornerType)
ON_CBN_SELCHANGE(IDC_ROAD_CMB_CROSSTYPE, &CRoadDesignDlg::OnSelchangeCrossType)
END_MESSAGE_MAP()

CRoadDesignDlg::CRoadDesignDlg(CWnd* parent) : CRecordPanel<ROADPARAM>(IDD_ROADDESIGN, parent, kSpec), m_form(*this, designClasses(), [this] { return FlashTotalWidth(); }) {}

CRoadDesignDlg::~CRoadDesignDlg() {
    // The window goes while this is still the road design panel, so that its controls are taken
    // into the record that is written.
    if (isWindow()) destroyWindow();
}

// Reads only the kRoadDesignFormValues subset of the record from the current drawing; the result
// is the loader's.
int CRoadDesignDlg::GetDataFromDb(ROADPARAM* record) {
    return records::LoadFromDrawing(records::roadParamTable(), record, records::kRoadDesignFormValues);
}

int CRoadDesignDlg::SetDataToDb(const ROADPARAM* record) {
    return records::StoreInDrawing(records::roadParamTable(), record, records::kRoadDesignFormValues);
}

void CRoadDesignDlg::GetRoadParam(ROADPARAM* out) {
    // A null out is ignored.
    if (!out) return;
    // While the panel is open the controls are taken first; if they fail to convert, the previous
    // m_record is what gets copied.
    if (isWindow()) MappingData(1);
    CopyHandedRoadFields(m_record, *out);
}

void CRoadDesignDlg::SetRoadParam(const ROADPARAM* in) {
    if (!in) return;
    CopyHandedRoadFields(*in, m_record);
    // Any negative radius becomes the look-up form (basis 0, radius -1), matching what
    // MappingData(1) writes.
    if (m_record.dCrossRadius < -0.00001) {
        m_record.nCrossRadiusType = 0;
        m_record.dCrossRadius = -1.0;
    }
    // With no window only m_record changes; the controls are not touched.
    if (isWindow()) ShowRecord();
}

// ---- opening

bool CRoadDesignDlg::OnInitDialog() {
    if (!CRecordPanel<ROADPARAM>::OnInitDialog()) return false;
    // The data file must be loaded before FillTerms and the class, grade and board lists, which
    // draw on it.
    m_form.LoadDataFile();
    setText(kTitle);
    m_form.FillTerms();
    FillTreatmentLists();
    dlgItemAs<CEdit>(IDC_ROAD_EDIT_CORNERMARK)->setLimitText(kCornerMarkChars);
    // Called after every control exists and before any group folds, so each group's measured
    // members are complete.
    SetUpFrames();

    if (LoadStored()) {
        ShowRecord();
        return true;
    }
    // A drawing without the record gets the defaults, and holds them from now on.
    InitData();
    Show();
    MappingData(1);
    StoreRecord();
    FlashTotalWidth();
    // InitData leaves red-line-only off, so the red width edit starts disabled.
    m_form.Enable(IDC_ROAD_EDIT_REDWIDTH, false);
    return true;
}

void CRoadDesignDlg::FillTreatmentLists() {
    for (auto [id, names] : {std::pair{IDC_ROAD_CMB_CROSSTYPE, roadtables::crossingTreatments()},
                             std::pair{IDC_ROAD_CMB_CORNERTYPE, roadtables::cornerTreatments()}}) {
        CComboBox& combo = m_form.Combo(id);
        combo.resetContent();
        for (std::wstring_view name : names) combo.addString(name);
    }
}

void CRoadDesignDlg::SetUpFrames() {
    // Each group's members are taken while all groups are unfolded, hidden offsets included.
    for (const GroupsBelow& g : kGroupsBelow) {
        // A control belongs to a group when its rectangle lies fully inside the box, which
        // includes the box itself.
        const CRect box = dlgItem(g.group)->rectInParent();
        std::vector<HWND>& members = m_groupMembers[g.group];
        for (CWnd* child : children()) {
            const CRect r = child->rectInParent();
            if (r.top >= box.top && r.bottom <= box.bottom && r.left >= box.left && r.right <= box.right) members.push_back(child->handle());
        }
    }
    AddFrames({IDC_ROAD_GROUP_TYPE, IDC_ROAD_GROUP_WIDTH, IDC_ROAD_GROUP_CORNER});
    // Folded only after the members are measured, so the corner group's hidden controls are still
    // counted.
    if (vela::CFlaxFrm* corner = Frame(IDC_ROAD_GROUP_CORNER)) corner->RetractFrm();
}

void CRoadDesignDlg::OnFrameHeightChanged(int groupId, int delta) {
    // Example: folding the width group with delta -120 moves the corner group's controls up 120
    // and shrinks the panel by 120.
    const auto rule = std::find_if(std::begin(kGroupsBelow), std::end(kGroupsBelow), [&](const GroupsBelow& g) { return g.group == groupId; });
    if (rule == std::end(kGroupsBelow)) return;
    for (int below : rule->below)
        for (HWND member : m_groupMembers[below])
            if (CWnd* w = CWnd::fromHandle(member)) w->moveWindow(w->rectInParent().offset(0, delta), false);
    const CRect window = windowRect();
    moveWindow(window.left, window.top, window.width(), window.height() + delta);
    redrawWindow();
}

void CRoadDesignDlg::InitData() {
    // Metre defaults are divided by this scale factor to give drawing units.
    const double dimlfac = GetSysVarDimlfac();
    m_form.m_nTerm = 0;
    m_form.Combo(IDC_ROAD_CMB_TERM).setCurSel(0);
    // Each default depends on the one before it: grade on class, board on grade and class, and
    // widths on board.
    SetDefaultClass();
    SetDefaultGrade();
    SetDefaultBoard();
    SetDefaultRoadWidth();
    SetCtrlValid();

    m_nCornerType = kDefaultCornerType;
    m_form.Combo(IDC_ROAD_CMB_CORNERTYPE).setCurSel(m_nCornerType);
    // The radius is set before SetDefaultTurnRadius, which only refills the basis list from the
    // corner combo's selection.
    m_dTurnRadius = kDefaultRadius / dimlfac;
    SetDefaultTurnRadius();

    m_nCrossType = kDefaultCrossType;
    m_form.Combo(IDC_ROAD_CMB_CROSSTYPE).setCurSel(m_nCrossType);
    m_dCrossRadius = kDefaultRadius / dimlfac;
    SetDefaultCrosswayRadius();

    m_bMarkCurve = m_bMarkCorner = 0;
    m_strCornerMark = L"JD";
    m_form.m_dLeftRedExt = m_form.m_dRightRedExt = kDefaultRedExt / dimlfac;
    m_bLookUp = 1;
    m_form.m_bDrawRed = 0;
}

// ---- the record and the form

void CRoadDesignDlg::DoDataExchange(CDataExchange* dx) {
    // m_form stays in its Quiet state until this method returns, across the form's own exchange
    // and the panel's fields.
    const CRoadSectionForm::Quiet quiet(m_form);
    CRecordPanel<ROADPARAM>::DoDataExchange(dx);
    m_form.Exchange(dx, true);
    DDX_CBIndex(dx, IDC_ROAD_CMB_CROSSTYPE, m_nCrossType);
    DDX_Check(dx, IDC_ROAD_CHECK_LOOKUP, m_bLookUp);
    DDX_Text(dx, IDC_ROAD_EDIT_CROSSRADIUS, m_dCrossRadius);
    DDX_CBIndex(dx, IDC_ROAD_CMB_CORNERTYPE, m_nCornerType);
    DDX_Text(dx, IDC_ROAD_EDIT_TURNRADIUS, m_dTurnRadius);
    DDX_Check(dx, IDC_ROAD_CHECK_MARKCURVE, m_bMarkCurve);
    DDX_Check(dx, IDC_ROAD_CHECK_MARKCORNER, m_bMarkCorner);
    DDX_Text(dx, IDC_ROAD_EDIT_CORNERMARK, m_strCornerMark);
    DDV_MaxChars(dx, m_strCornerMark, kCornerMarkChars);
}

void CRoadDesignDlg::Show() {
    updateData(false);
    // Runs after the push, because the corner mark's enabled state is read from the check box as
    // it now stands.
    UpdateCornerMarkCtrl();
}

bool CRoadDesignDlg::MappingData(int toRecord) {
    if (!isWindow()) return false;
    ROADPARAM& r = m_record;
    if (toRecord) {
        // A refused control returns false before any field is written, so the record stays as it
        // was.
        if (!updateData(true)) return false;
        r.nTerm = RecordIndex(m_form.m_nTerm);
        r.nRoadType = RecordIndex(m_form.RoadTypeCode());
        r.nGrade = RecordIndex(m_form.m_nGrade);
        r.nBoard = RecordIndex(m_form.m_nBoard);
        m_form.WidthsToRecord(r);
        // An empty basis list (a sharp corner, a crossing left as it is) keeps the record's basis.
        if (const int id = roadtables::turnRadiusId(m_form.Combo(IDC_ROAD_CMB_TURNBASIS).text()); id >= 0)
            r.nTurnRadiusType = static_cast<std::uint16_t>(id);
        r.nCornerType = RecordIndex(m_nCornerType);
        r.dTurnRadius = m_dTurnRadius;
        r.nCrossType = RecordIndex(m_nCrossType);
        if (m_bLookUp || m_dCrossRadius < -0.00001) {
            // The radius comes from the crossing radius table; a negative one typed means the same.
            r.nCrossRadiusType = 0;
            r.dCrossRadius = -1.0;
        } else {
            r.dCrossRadius = m_dCrossRadius;
            if (const int id = roadtables::crossRadiusId(m_form.Combo(IDC_ROAD_CMB_CROSSBASIS).text()); id >= 0)
                r.nCrossRadiusType = static_cast<std::uint16_t>(id);
        }
        r.bMarkCurve = m_bMarkCurve;
        r.bMarkCorner = m_bMarkCorner;
        // The corner mark is written through the table's field named "szCornerMark" rather than
        // directly.
        records::roadParamTable().find(L"szCornerMark")->set(r, m_strCornerMark);
        r.strRoadName = m_form.m_strRoadName;
        return true;
    }

    m_form.m_nTerm = r.nTerm;
    // With a data file the stored class code is mapped to a combo position through the class list;
    // without one the stored value is used as the index directly.
    m_form.m_nRoadType = m_form.HasDataFile() ? roadtables::GetRoadClassTypeToCom(r.nRoadType, m_form.Classes()) : r.nRoadType;
    m_form.m_nGrade = r.nGrade;
    m_form.m_nBoard = r.nBoard;
    m_form.WidthsFromRecord(r);
    // Red-line-only is inferred when the lane widths sum to under 0.0001.
    m_form.m_bDrawRed = CRoadSectionForm::LaneWidths(r) < 0.0001 ? 1 : 0;
    // In look-up mode m_dCrossRadius keeps its current value; the record's -1 is not copied into
    // it.
    m_bLookUp = r.dCrossRadius < -0.01 ? 1 : 0;
    if (!m_bLookUp) m_dCrossRadius = r.dCrossRadius;
    if (r.dLeftRedExt > kOffsetAbove && r.dLeftRedExt < kOffsetBelow) m_form.m_dLeftRedExt = r.dLeftRedExt;
    if (r.dRightRedExt > kOffsetAbove && r.dRightRedExt < kOffsetBelow) m_form.m_dRightRedExt = r.dRightRedExt;
    m_nCornerType = r.nCornerType;
    // The basis ids are kept so the refilled basis lists can reselect them by name.
    m_nTurnRadiusId = r.nTurnRadiusType;
    m_dTurnRadius = r.dTurnRadius;
    m_nCrossType = r.nCrossType;
    m_nCrossRadiusId = r.nCrossRadiusType;
    m_bMarkCurve = r.bMarkCurve;
    m_bMarkCorner = r.bMarkCorner;
    m_strCornerMark = r.szCornerMark;
    m_form.m_strRoadName = r.strRoadName;
    // The lists are refilled only after every field is set, because the basis lists depend on
    // m_nRoadType and the treatment types.
    AddRoadClassCmbItem();
    AddRoadGradeCmbItem();
    AddRoadBoardCmbItem();
    AddTurnRadiusCmbItem();
    AddCrosswayRadiusCmbItem();
    Show();
    return true;
}

void CRoadDesignDlg::ShowRecord() {
    MappingData(0);
    SetCtrlValid();
    FlashTotalWidth();
    // When red-line-only is on, widths are redistributed from the red width; otherwise the
    // classification lists are re-enabled.
    if (m_form.m_bDrawRed) {
        UpDateDrawRedCtrl();
    } else {
        EnableForRedLineOnly(false);
    }
}

// ---- defaults and lists

void CRoadDesignDlg::SetDefaultClass() {
    // With a data file the first class is the default, otherwise index 1.
    m_form.m_nRoadType = m_form.HasDataFile() ? 0 : 1;
    AddRoadClassCmbItem();
}

void CRoadDesignDlg::SetDefaultGrade() {
    // Without a data file, class 2 defaults to grade 1 and any other class to grade 2; with one,
    // only an out-of-range grade is reset to 0.
    if (!m_form.HasDataFile()) m_form.m_nGrade = m_form.m_nRoadType == 2 ? 1 : 2;
    else if (m_form.m_nGrade < 0 || m_form.m_nGrade >= m_form.GradeCount()) m_form.m_nGrade = 0;
    AddRoadGradeCmbItem();
}

void CRoadDesignDlg::SetDefaultBoard() {
    // Without a data file, class 0 defaults to board 1 and any other class to board 0; with one,
    // only an out-of-range board is reset to 0.
    if (!m_form.HasDataFile()) m_form.m_nBoard = m_form.m_nRoadType == 0 ? 1 : 0;
    else if (m_form.m_nBoard < 0 || m_form.m_nBoard >= m_form.BoardCount()) m_form.m_nBoard = 0;
    AddRoadBoardCmbItem();
}

void CRoadDesignDlg::SetDefaultRoadWidth() {
    m_form.SetDefaultRoadWidth();
    FlashTotalWidth();
}

void CRoadDesignDlg::SetCtrlValid() { m_form.SetCtrlValid(); }

void CRoadDesignDlg::AddRoadClassCmbItem() { m_form.FillRoadTypes(); }
void CRoadDesignDlg::AddRoadGradeCmbItem() { m_form.FillGrades(); }
void CRoadDesignDlg::AddRoadBoardCmbItem() { m_form.FillBoards(); }

void CRoadDesignDlg::SetDefaultTurnRadius() {
    m_nCornerType = m_form.Combo(IDC_ROAD_CMB_CORNERTYPE).curSel();
    // The current basis is read before the refill, so changing the treatment keeps the basis when
    // the new list still offers it.
    m_nTurnRadiusId = roadtables::turnRadiusId(m_form.Combo(IDC_ROAD_CMB_TURNBASIS).text());
    AddTurnRadiusCmbItem();
}

void CRoadDesignDlg::AddTurnRadiusCmbItem() {
    CComboBox& bases = m_form.Combo(IDC_ROAD_CMB_TURNBASIS);
    fillBases(bases, turnBases(m_nCornerType, m_form.m_nRoadType), roadtables::turnRadiusName(m_nTurnRadiusId));
    // A sharp corner (0) disables the list as well as leaving it empty.
    bases.enableWindow(m_nCornerType != 0);
}

void CRoadDesignDlg::SetDefaultCrosswayRadius() {
    m_nCrossType = m_form.Combo(IDC_ROAD_CMB_CROSSTYPE).curSel();
    // As with the turn basis, the current crossing basis survives the refill when it is still
    // offered.
    m_nCrossRadiusId = roadtables::crossRadiusId(m_form.Combo(IDC_ROAD_CMB_CROSSBASIS).text());
    AddCrosswayRadiusCmbItem();
}

void CRoadDesignDlg::AddCrosswayRadiusCmbItem() {
    fillBases(m_form.Combo(IDC_ROAD_CMB_CROSSBASIS), crossBases(m_nCrossType, m_form.m_nRoadType),
              roadtables::crossRadiusName(m_nCrossRadiusId));
    UpdateCrossingCtrls();
}

// ---- what follows the form

bool CRoadDesignDlg::FlashTotalWidth() {
    if (!updateData(true)) return false;
    // The red-line width is the sum of the nine widths just taken from the controls.
    m_form.m_dRedWidth = m_form.SumOfWidths();
    m_form.ShowRedWidth();
    // Look-up mode may have changed with the controls just taken.
    UpdateCrossingCtrls();
    return true;
}

void CRoadDesignDlg::UpdateCrossingCtrls() {
    // Looked up in the table, the crossing radius and its basis are not the planner's to set; the
    // basis list also needs a treatment that has a radius.
    m_form.Enable(IDC_ROAD_BTN_CROSSTABLE, m_bLookUp != 0);
    m_form.Enable(IDC_ROAD_CMB_CROSSBASIS, !m_bLookUp && !noCrossingRadius(m_nCrossType));
    m_form.Enable(IDC_ROAD_EDIT_CROSSRADIUS, !m_bLookUp);
}

void CRoadDesignDlg::UpdateCornerMarkCtrl() {
    const CWnd* check = dlgItem(IDC_ROAD_CHECK_MARKCORNER);
    // The mark edit is enabled only when the box is both checked and itself enabled.
    m_form.Enable(IDC_ROAD_EDIT_CORNERMARK, isDlgButtonChecked(IDC_ROAD_CHECK_MARKCORNER) == BST_CHECKED && check->isEnabled());
}

void CRoadDesignDlg::EnableForRedLineOnly(bool redOnly) {
    m_form.Enable(IDC_ROAD_EDIT_REDWIDTH, redOnly);
    // Red-line-only locks the classification lists and width edits and leaves only the total
    // editable.
    for (int list : {IDC_ROAD_CMB_TYPE, IDC_ROAD_CMB_GRADE, IDC_ROAD_CMB_BOARD}) m_form.Enable(list, !redOnly);
    if (redOnly) m_form.EnableWidthEdits(false);
}

bool CRoadDesignDlg::UpDateDrawRedCtrl() {
    if (!updateData(true)) return false;
    if (m_form.m_bDrawRed) {
        // The record is updated first, then the red width is split across the sidewalks and shown.
        MappingData(1);
        m_form.SplitRedWidthToSidewalks();
        m_form.ShowWidths();
        EnableForRedLineOnly(true);
    } else {
        m_form.EnableWidthEdits(true);
        EnableForRedLineOnly(false);
        // Turning red-line-only off restores the default widths for the current board.
        SetDefaultRoadWidth();
        SetCtrlValid();
    }
    return true;
}

// ---- the planner's actions

void CRoadDesignDlg::OnBnClickedRedOnly() {
    const int wanted = isDlgButtonChecked(IDC_ROAD_CHECK_REDONLY);
    // A control that holds no number keeps the switch as it was, until the planner mends it.
    if (!UpDateDrawRedCtrl()) checkDlgButton(IDC_ROAD_CHECK_REDONLY, wanted ? BST_UNCHECKED : BST_CHECKED);
}

void CRoadDesignDlg::OnBnClickedLookUp() {
    m_bLookUp = isDlgButtonChecked(IDC_ROAD_CHECK_LOOKUP) == BST_CHECKED ? 1 : 0;
    FlashTotalWidth();
    // FlashTotalWidth has already read the controls, so a typed radius is replaced: -1 in look-up
    // mode, otherwise the 20 m default in drawing units.
    m_dCrossRadius = m_bLookUp ? -1.0 : kDefaultRadius / GetSysVarDimlfac();
    m_form.SetText(IDC_ROAD_EDIT_CROSSRADIUS, host::ui::formatReal(m_dCrossRadius));
    UpdateCrossingCtrls();
}

void CRoadDesignDlg::OnBnClickedMarkCorner() { UpdateCornerMarkCtrl(); }

void CRoadDesignDlg::OnBnClickedCrossTable() {
    updateData(true);  // a refused control is reported; the table is the crossing radius table's
    CJCKDataSetDlg::EditCurrentTable(*this);
}

void CRoadDesignDlg::OnSelchangeRoadType() {
    // A new class resets grade, both bases, then board and widths through AfterGradeChanged.
    m_form.m_nRoadType = m_form.Combo(IDC_ROAD_CMB_TYPE).curSel();
    SetDefaultGrade();
    SetDefaultTurnRadius();
    SetDefaultCrosswayRadius();
    AfterGradeChanged();
}

void CRoadDesignDlg::OnSelchangeGrade() {
    m_form.m_nGrade = m_form.Combo(IDC_ROAD_CMB_GRADE).curSel();
    AfterGradeChanged();
}

void CRoadDesignDlg::AfterGradeChanged() {
    SetDefaultBoard();
    AfterBoardChanged();
}

void CRoadDesignDlg::OnSelchangeBoard() {
    m_form.m_nBoard = m_form.Combo(IDC_ROAD_CMB_BOARD).curSel();
    AfterBoardChanged();
}

void CRoadDesignDlg::AfterBoardChanged() {
    SetDefaultRoadWidth();
    SetCtrlValid();
}

void CRoadDesignDlg::OnSelchangeCornerType() { SetDefaultTurnRadius(); }
void CRoadDesignDlg::OnSelchangeCrossType() { SetDefaultCrosswayRadius(); }

void CRoadDesignDlg::OnOK() {
    // Only a modal panel closes through the base class; a modeless panel just takes the controls
    // into the record.
    if (isModal()) CRecordPanel<ROADPARAM>::OnOK();
    else MappingData(1);
}
