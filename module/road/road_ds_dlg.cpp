/*
 * Runs the road design parameter palette: it keeps one ROADPARAM record in step with its controls,
 * hosts a set of board sub-dialogs, and applies enabling rules to the crossing controls.
 * MappingData moves values between the record and the member fields, while Push and Pull move them
 * between the members and the controls; m_pushing hides the edit notifications that a push raises.
 * Opening loads the record from the drawing, or the defaults, and destroying the window writes it
 * back and saves the shown section. A flag shared across the file makes the palette type "Q" into
 * the command line once after it is closed, at the next focus loss, deactivation or destruction.
 */
#include "module/road/road_ds_dlg.h"

#include "addon/fileutil/files.h"
#include "addon/planbase/planbase.h"
#include "addon/records/road_tables.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "module/attributes/dlg_road_attr_depoly.h"
#include "module/crossing/angle_set_dlg.h"
#include "module/crossing/jck_data_set_dlg.h"
#include "module/frame/module_resources.h"
#include "module/resources/resource.h"
#include "addon/velacad/custom_param.h"
#include "module/road/road_palette_support.h"
#include "module/road/road_section_form.h"

using namespace roadpalette;

namespace {

constexpr RecordFormSpec<ROADPARAM> kSpec{&records::roadParamTable, {}, RecordOpening::ByDialog, RecordWriteBack::ByDialog, 0,
                                          L"道路绘制"};

constexpr wchar_t kTitle[] = L"道路设计参数";
constexpr int kCornerMarkChars = 49;
constexpr int kDefaultCrossType = 3;   // "内圆外切"
constexpr double kDefaultRadius = 20;  // metres, corner and crossing
constexpr double kDefaultRedExt = 2;   // metres
constexpr double kOffsetAbove = 0.001;  // a stored offset is taken only strictly between these
constexpr double kOffsetBelow = 1000000;
constexpr int kKerbBasis = 0, kRedLineBasis = 1;

// The palette was closed and owes the running command its "Q"; one palette at a time draws roads.
bool closing = false;

// The controls a crossing radius needs: they follow the crossing treatment.
constexpr int kRadiusControls[] = {IDC_DS_CMB_CROSSBASIS, IDC_DS_EDIT_RADIUS, IDC_DS_CHECK_ANGLE, IDC_DS_BTN_SETTINGS,
                                   IDC_DS_CHECK_TANGENT,  IDC_DS_RADIO_LOOKUP, IDC_DS_RADIO_INPUT, IDC_DS_BTN_MODIFY};
// What the idle state locks, beside the treatment list and "绘分隔带" (and the double click unlocks).
constexpr int kIdleLocked[] = {IDC_DS_CHECK_ANGLE, IDC_DS_BTN_SETTINGS, IDC_DS_CHECK_TANGENT, IDC_DS_RADIO_LOOKUP,
                               IDC_DS_RADIO_INPUT, IDC_DS_CMB_CROSSBASIS, IDC_DS_EDIT_RADIUS};

bool drawingRoad() { return IsStartDrawRoad() != 0; }

}  // namespace

BEGIN_MESSAGE_MAP(CRoadDsDlg, CRecordPanel<ROADPARAM>)
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_KILLFOCUS()
ON_WM_ACTIVATE()
ON_WM_LBUTTONDBLCLK()
ON_EN_CHANGE(IDC_DS_EDIT_NAME, &CRoadDsDlg::OnChangeRoadName)
ON_EN_CHANGE(IDC_DS_EDIT_RADIUS, &CRoadDsDlg::OnChangeRadius)
ON_BN_CLICKED(IDC_DS_BTN_EXTRACT, &CRoadDsDlg::OnBnClickedExtract)
ON_BN_CLICKED(IDC_DS_BTN_EXTEND, &CRoadDsDlg::OnBnClickedExtend)
ON_BN_CLICKED(IDC_DS_RADIO_LOOKUP, &CRoadDsDlg::OnBnClickedLookUp)
ON_BN_CLICKED(IDC_DS_RADIO_INPUT, &CRoadDsDlg::OnBnClickedInput)
ON_BN_CLICKED(IDC_DS_CHECK_REDONLY, &CRoadDsDlg::OnBnClickedRedOnly)
ON_BN_CLICKED(IDC_DS_CHECK_TANGENT, &CRoadDsDlg::OnBnClickedTangent)
ON_BN_CLICKED(IDC_DS_CHECK_TWOFILLET, &CRoadDsDlg::OnBnClickedTwoFillet)
ON_BN_CLICKED(IDC_DS_CHECK_NOWIDTHRX, &CRoadDsDlg::OnBnClickedNoWidthRx)
ON_BN_CLICKED(IDC_DS_BTN_MODIFY, &CRoadDsDlg::OnBnClickedModify)
ON_BN_CLICKED(IDC_DS_BTN_SETTINGS, &CRoadDsDlg::OnBnClickedSettings)
ON_CBN_SELCHANGE(IDC_DS_CMB_CLASS, &CRoadDsDlg::OnSelchangeClass)
ON_CBN_SELCHANGE(IDC_DS_CMB_BOARD, &CRoadDsDlg::OnSelchangeBoard)
ON_CBN_SELCHANGE(IDC_DS_CMB_CROSSTYPE, &CRoadDsDlg::OnSelchangeCrossType)
ON_CBN_SELCHANGE(IDC_DS_CMB_CROSSBASIS, &CRoadDsDlg::OnSelchangeCrossBasis)
END_MESSAGE_MAP()

CRoadDsDlg::CRoadDsDlg(CWnd* parent) : CRecordPanel<ROADPARAM>(IDD_ROADDS, parent, kSpec) {
    // Red line only starts from the stored flag. ReadFlagParam gives 1 when there is no custom
    // database or the flag is missing.
    m_bDrawRed = ReadFlagParam(kRedLineOnlyParam);
    // On failure the file name is emptied, so AttributeEntries and AttributeDefault later return
    // nothing and the class and board lists open empty.
    if (!GetRoadAttributeFile(m_strAttrFile)) {
        m_strAttrFile.clear();
        host::ui::messageBox(L"配置文件读取失败!", {}, MB_ICONSTOP);
    }
}

CRoadDsDlg::~CRoadDsDlg() {
    // The window goes while this is still the palette, so that its record is written.
    if (isWindow()) destroyWindow();
}

bool CRoadDsDlg::IsClosing() { return closing; }

int CRoadDsDlg::GetDataFromDb(ROADPARAM* record) { return records::LoadFromDrawing(records::roadParamTable(), record); }
int CRoadDsDlg::SetDataToDb(ROADPARAM* record) { return records::StoreInDrawing(records::roadParamTable(), record); }

int CRoadDsDlg::GetCrosswayRadiusId(const std::wstring& name) { return roadtables::crossRadiusId(name); }
std::wstring CRoadDsDlg::GetCrosswayRadiusName(int id) { return roadtables::crossRadiusName(id); }
int CRoadDsDlg::GetTurnRadiusId(const std::wstring& name) { return roadtables::turnRadiusId(name); }
std::wstring CRoadDsDlg::GetTurnRadiusName(int id) { return roadtables::turnRadiusName(id); }

// ---- the caller's operations

void CRoadDsDlg::GetRoadParam(ROADPARAM* out) {
    if (!out) return;
    // Without a window, the record is handed out as last loaded or set, with no form values taken
    // in.
    if (isWindow()) MappingData(1);
    // The caller's direction survives the whole-record copy; every other field is overwritten.
    const std::wstring direction = out->strDirection;
    *out = m_record;
    out->strDirection = direction;
    // -1 marks a radius to be looked up, as MappingData writes it too, for a radio switch that was
    // not yet mapped.
    if (m_bLookUp) out->dCrossRadius = -1.0;
}

void CRoadDsDlg::SetRoadParam(ROADPARAM* in) {
    if (!in) return;
    // The direction and both green belt widths belong to this palette's record and are restored
    // after the copy.
    const std::wstring direction = m_record.strDirection;
    const double leftGreen = m_record.dLeftGreen, rightGreen = m_record.dRightGreen;
    m_record = *in;
    m_record.strDirection = direction;
    m_record.dLeftGreen = leftGreen;
    m_record.dRightGreen = rightGreen;
    // Any radius below the tolerance means "look up". For example, -1 or -3 becomes basis 0 with
    // radius -1, which MappingData(0) then reads as the lookup radio (below -0.01).
    if (m_record.dCrossRadius < -0.00001) {
        m_record.nCrossRadiusType = 0;
        m_record.dCrossRadius = -1.0;
    }
    if (!isWindow()) return;
    MappingData(0);
    // The section string and its description go only to a board that exists for the record's board
    // index; a failed switch leaves the boards as they were.
    if (SwitchBoard()) {
        m_boards.Current()->ApplySectionString(m_record.strSection);
        m_boards.Current()->SetSectionDesc(m_record.strSectionDesc);
    }
    ShowPicture();
    // A pushed road resets the crossing controls to idle, because MappingData(0) may have enabled
    // them.
    if (!drawingRoad()) IdleStateRule();
}

int CRoadDsDlg::IsDrawFgd() {
    if (!isWindow()) return 0;
    // Read from the two controls alone: a question must not refuse on a field being typed.
    const int board = dlgItemAs<CComboBox>(IDC_DS_CMB_BOARD)->curSel();
    return board != 0 && isDlgButtonChecked(IDC_DS_CHECK_FGD) == BST_CHECKED ? 1 : 0;
}

// ---- opening

bool CRoadDsDlg::OnInitDialog() {
    if (!CRecordPanel<ROADPARAM>::OnInitDialog()) return false;
    setText(kTitle);
    AddFrames({IDC_DS_GROUP_PARAM});
    // The parameter group opens retracted.
    if (vela::CFlaxFrm* group = Frame(IDC_DS_GROUP_PARAM)) group->RetractFrm();
    dlgItemAs<CEdit>(IDC_DS_EDIT_CORNERMARK)->setLimitText(kCornerMarkChars);
    FillList(*dlgItemAs<CComboBox>(IDC_DS_CMB_CLASS), AttributeEntries(m_strAttrFile, L"QS_TYPE"));
    FillList(*dlgItemAs<CComboBox>(IDC_DS_CMB_BOARD), AttributeEntries(m_strAttrFile, L"QS_DLBK"));
    FillList(*dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE), {L"不作处理", L"仅交叉处理", L"内圆外圆", L"内圆外切", L"内切外切"});
    std::vector<std::wstring> corners;
    for (std::wstring_view c : roadtables::cornerTreatments()) corners.emplace_back(c);
    FillList(*dlgItemAs<CComboBox>(IDC_DS_CMB_CORNERTYPE), corners);
    // The turn radius basis list holds the three names for ids 0, 1 and 2, so a combo index equals
    // the id.
    FillList(*dlgItemAs<CComboBox>(IDC_DS_CMB_TURNBASIS), {GetTurnRadiusName(0), GetTurnRadiusName(1), GetTurnRadiusName(2)});
    // Board sub-dialogs are created inside the frame control before any record is mapped, because
    // MappingData(0) and SwitchBoard need them.
    m_boards.Create(dlgItem(IDC_DS_BOARD_FRAME));

    m_bAngle = CRoadYQJRadiuOpr::GetRadiuType();
    m_bTangent = CRoadYQJRadiuOpr::IsViewTriAngle();
    // A stored two-fillet radius above 0.001 counts as checked; OnBnClickedTwoFillet writes 1.0 or
    // 0.0.
    m_bTwoFillet = GetTwoYqjRadius() > 0.001 ? 1 : 0;
    if (GetDataFromDb(&m_record)) {
        MappingData(0);
        // The treatment at open is kept so OnDestroy can restore it when the idle rules forced
        // index 0 onto the list.
        m_nCrossTypeAtOpen = m_record.nCrossType;
    } else {
        SetDefaults();
    }

    // The mapped or default values must reach the controls before SwitchBoard and the rules read
    // them.
    Push();
    if (!SwitchBoard()) {
        // A stored board index outside 0 to 3: the palette does not open, and keeps nothing.
        messageBox(L"显示对话框失败!", {}, MB_ICONSTOP);
        destroyWindow();
        return false;
    }
    // Only from here does OnDestroy write the record back; an opening that failed above leaves the
    // drawing untouched.
    m_opened = true;
    LookUpRule();
    ShowPicture();
    m_bDrawFgd = JudgeDrawFgd();
    // A second push shows the separator flag that JudgeDrawFgd just computed.
    Push();
    SeparatorRule();
    // While a command is drawing, only the tangent rule applies; otherwise the crossing controls
    // are locked until a double click.
    if (drawingRoad()) TangentRule();
    else IdleStateRule();
    ClassFromWidths();
    AngleControlsRefresh();
    m_bNoWidthRx = IsDrawNoWidthRx();
    checkDlgButton(IDC_DS_CHECK_NOWIDTHRX, m_bNoWidthRx ? BST_CHECKED : BST_UNCHECKED);
    // The palette is placed at the top-left corner of the drawing view, keeping its own size.
    if (CWnd* view = acedGetAcadDwgView()) {
        const CRect at = view->windowRect();
        setWindowPos(&CWnd::wndTop, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    }
    ClassChanged();
    // The extension attribute names, descriptions and defaults are reloaded here, replacing what
    // the record held.
    LoadAttributeDefaults(m_record);
    dlgItem(IDC_DS_BTN_EXTEND)->showWindow(IsPlainEdition() ? SW_SHOW : SW_HIDE);
    return true;
}

void CRoadDsDlg::SetDefaults() {
    const double dimlfac = GetSysVarDimlfac();
    m_nTerm = 0;
    m_nCornerType = 0;
    // Defaults are divided by the drawing's DIMLFAC. At 1 the radius is 20; at 0.5 it is 40.
    m_dTurnRadius = kDefaultRadius / dimlfac;
    m_nCrossType = kDefaultCrossType;
    m_dCrossRadius = kDefaultRadius / dimlfac;
    // CrossingDefaults reads the treatment back from the combo, so the default must be pushed
    // first.
    Push();
    CrossingDefaults();
    m_bMarkCurve = m_bMarkCorner = 0;
    m_strCornerMark = L"JD";
    m_dLeftRedExt = m_dRightRedExt = kDefaultRedExt / dimlfac;
    m_nRadio = 0;
    m_bLookUp = 1;
    m_nCrossTypeAtOpen = kDefaultCrossType;

    auto* classes = dlgItemAs<CComboBox>(IDC_DS_CMB_CLASS);
    // The default class is the first list entry starting with the file's DEFAULT text; with none,
    // index 0. The board falls back to 1 instead.
    const int cls = EntryBeginningWith(*classes, AttributeDefault(m_strAttrFile, L"QS_TYPE"));
    m_nClass = cls < 0 ? 0 : cls;
    auto* boards = dlgItemAs<CComboBox>(IDC_DS_CMB_BOARD);
    const int board = EntryBeginningWith(*boards, AttributeDefault(m_strAttrFile, L"QS_DLBK"));
    m_nBoard = board < 0 ? 1 : board;
    // A treatment stored in the custom database (-1 when absent) overrides the built-in default.
    if (const int stored = StoredCrossType(); stored >= 0) m_nCrossType = stored;
    Push();
}

// ---- the form and the record

void CRoadDsDlg::DoDataExchange(CDataExchange* dx) {
    CRecordPanel<ROADPARAM>::DoDataExchange(dx);
    DDX_Text(dx, IDC_DS_EDIT_NAME, m_strRoadName);
    DDX_CBIndex(dx, IDC_DS_CMB_CLASS, m_nClass);
    DDX_CBIndex(dx, IDC_DS_CMB_BOARD, m_nBoard);
    DDX_Check(dx, IDC_DS_CHECK_REDONLY, m_bDrawRed);
    DDX_Check(dx, IDC_DS_CHECK_FGD, m_bDrawFgd);
    DDX_CBIndex(dx, IDC_DS_CMB_CROSSTYPE, m_nCrossType);
    DDX_Radio(dx, IDC_DS_RADIO_LOOKUP, m_nRadio);
    DDX_Text(dx, IDC_DS_EDIT_RADIUS, m_dCrossRadius);
    DDX_Check(dx, IDC_DS_CHECK_TANGENT, m_bTangent);
    DDX_Check(dx, IDC_DS_CHECK_ANGLE, m_bAngle);
    DDX_Check(dx, IDC_DS_CHECK_TWOFILLET, m_bTwoFillet);
    DDX_CBIndex(dx, IDC_DS_CMB_CORNERTYPE, m_nCornerType);
    DDX_CBIndex(dx, IDC_DS_CMB_TURNBASIS, m_nTurnRadiusId);
    DDX_Text(dx, IDC_DS_EDIT_TURNRADIUS, m_dTurnRadius);
    DDX_Check(dx, IDC_DS_CHECK_MARKCURVE, m_bMarkCurve);
    DDX_Check(dx, IDC_DS_CHECK_MARKCORNER, m_bMarkCorner);
    DDX_Text(dx, IDC_DS_EDIT_CORNERMARK, m_strCornerMark);
    // The corner mark is limited to the same 49 characters as the edit control's text limit.
    DDV_MaxChars(dx, m_strCornerMark, kCornerMarkChars);
}

bool CRoadDsDlg::MappingData(int toRecord) {
    if (!isWindow()) return false;
    ROADPARAM& r = m_record;
    if (toRecord) {
        // A failed validation, such as a non-numeric radius or an overlong corner mark, leaves the
        // record unchanged.
        if (!updateData(true)) return false;
        m_bLookUp = m_nRadio == 0 ? 1 : 0;
        CRoadYQJRadiuOpr::SetRadiuType(m_bAngle ? 1 : 0);
        CRoadYQJRadiuOpr::SetViewTriAngle(m_bTangent);
        // Combo indices become record values through RecordIndex; class fills both road type and
        // grade.
        r.nTerm = RecordIndex(m_nTerm);
        r.nRoadType = r.nGrade = RecordIndex(m_nClass);
        r.nBoard = RecordIndex(m_nBoard);
        // With no current board the widths, crossing and naming fields are not taken, though the
        // result is still success.
        if (!m_boards.Current()) return true;
        m_boards.ReadRoad(r);
        CRoadXdata::SetRoadHdmNum(strutil::StrTrim0(m_boards.SectionNo()));
        // Red line only folds each side into its walk field: left motor 7, non-motor 3, walk 2,
        // separator 1.5 and middle 2 give a left walk of 7+3+2+1.5+1 = 14.5, and the other widths
        // become 0.
        if (m_bDrawRed) {
            r.dLeftWalk = r.dLeftMotor + r.dLeftNonMotor + r.dLeftWalk + r.dLeftSep + r.dMidSep / 2;
            r.dRightWalk = r.dRightMotor + r.dRightNonMotor + r.dRightWalk + r.dRightSep + r.dMidSep / 2;
            r.dLeftMotor = r.dRightMotor = r.dLeftNonMotor = r.dRightNonMotor = r.dLeftSep = r.dMidSep = r.dRightSep = 0;
        }
        r.nDrawMode = m_bDrawRed ? 0 : 1;
        // Corner and turn radius types are written as 0 whatever the controls show.
        r.nCornerType = 0;
        r.nTurnRadiusType = 0;
        r.dTurnRadius = m_dTurnRadius;
        r.nCrossType = RecordIndex(m_nCrossType);
        r.dCrossRadius = m_bLookUp ? -1.0 : m_dCrossRadius;
        const int basis = GetCrosswayRadiusId(dlgItemText(IDC_DS_CMB_CROSSBASIS));
        // A radius of the table is a kerb radius, whatever basis the list shows.
        r.nCrossRadiusType = m_bLookUp ? 0 : RecordIndex(basis);
        r.bMarkCurve = m_bMarkCurve;
        r.bMarkCorner = m_bMarkCorner;
        r.dLeftRedExt = m_dLeftRedExt;
        r.dRightRedExt = m_dRightRedExt;
        // The corner mark is stored through the table's field setter rather than by direct
        // assignment.
        records::roadParamTable().find(L"szCornerMark")->set(r, m_strCornerMark);
        r.strRoadName = m_strRoadName;
        // The chosen treatment is also kept in the custom database when one exists, except in the
        // plain edition.
        if (VelaDB::ksGetCustomDatabase() && !IsPlainEdition()) StoreCrossType(m_nCrossType);
        return true;
    }

    m_nTerm = r.nTerm;
    m_nClass = r.nGrade;
    m_nBoard = r.nBoard;
    // Any draw mode other than 1 reads as red line only, matching the write above (0 for red only,
    // 1 otherwise).
    m_bDrawRed = r.nDrawMode != 1 ? 1 : 0;
    m_nCornerType = r.nCornerType;
    m_nTurnRadiusId = r.nTurnRadiusType;
    m_dTurnRadius = r.dTurnRadius;
    m_nCrossType = r.nCrossType;
    m_nCrossRadiusId = r.nCrossRadiusType;
    // A stored radius below -0.01 selects lookup and leaves m_dCrossRadius as it was. A small
    // negative, such as -0.005, selects input with the scaled default of 20.
    if (r.dCrossRadius < -0.01) {
        m_nRadio = 0;
    } else {
        m_nRadio = 1;
        m_dCrossRadius = r.dCrossRadius;
        if (m_dCrossRadius < 0) m_dCrossRadius = kDefaultRadius / GetSysVarDimlfac();
    }
    m_bLookUp = m_nRadio == 0 ? 1 : 0;
    m_bMarkCurve = r.bMarkCurve;
    m_bMarkCorner = r.bMarkCorner;
    m_strCornerMark = r.szCornerMark;
    // Red line extensions are taken only strictly inside (0.001, 1000000); otherwise the member
    // keeps what it held before.
    if (r.dLeftRedExt > kOffsetAbove && r.dLeftRedExt < kOffsetBelow) m_dLeftRedExt = r.dLeftRedExt;
    if (r.dRightRedExt > kOffsetAbove && r.dRightRedExt < kOffsetBelow) m_dRightRedExt = r.dRightRedExt;
    m_strRoadName = r.strRoadName;
    Push();
    RebuildCrossBasis();
    // Radius controls are enabled only for treatments 2 to 4, the three fillet kinds; 0 and 1 have
    // no radius.
    EnableRadiusControls(m_nCrossType >= 2 && m_nCrossType <= 4);
    LookUpRule();
    Push();
    return true;
}

void CRoadDsDlg::Pull() { updateData(true); }

void CRoadDsDlg::Push() {
    // A counter rather than a flag, so a push nested inside another push still suppresses the
    // change handlers until the outer one ends.
    ++m_pushing;
    updateData(false);
    --m_pushing;
}

void CRoadDsDlg::OnChangeRoadName() {
    // Notifications raised by a push are ignored, so only typing updates the name.
    if (!m_pushing) m_strRoadName = dlgItemText(IDC_DS_EDIT_NAME);
}

void CRoadDsDlg::OnChangeRadius() {
    if (m_pushing) return;
    // Text that does not parse, such as a half-typed "-" or an empty box, keeps the previous
    // radius.
    if (const auto radius = strutil::ParseNumber(dlgItemText(IDC_DS_EDIT_RADIUS))) m_dCrossRadius = *radius;
}

// ---- the rules

void CRoadDsDlg::CrossingDefaults() {
    // The member is read back from the combo rather than trusted, since a rule may have changed
    // the selection directly.
    m_nCrossType = dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE)->curSel();
    m_nCrossRadiusId = GetCrosswayRadiusId(dlgItemText(IDC_DS_CMB_CROSSBASIS));
    RebuildCrossBasis();
    EnableRadiusControls(m_nCrossType >= 2 && m_nCrossType <= 4);
}

void CRoadDsDlg::RebuildCrossBasis() {
    CComboBox& basis = *dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSBASIS);
    basis.resetContent();
    basis.addString(GetCrosswayRadiusName(kKerbBasis));
    basis.addString(GetCrosswayRadiusName(kRedLineBasis));
    // An id that is neither basis selects the red line basis.
    basis.setCurSel(m_nCrossRadiusId == kKerbBasis || m_nCrossRadiusId == kRedLineBasis ? m_nCrossRadiusId : kRedLineBasis);
}

void CRoadDsDlg::EnableRadiusControls(bool enable) {
    for (int id : kRadiusControls) dlgItem(id)->enableWindow(enable);
}

void CRoadDsDlg::LookUpRule() {
    // Pushing first makes the radios match m_nRadio, so the look-up state is read from the control
    // that was just set.
    Push();
    m_bLookUp = isDlgButtonChecked(IDC_DS_RADIO_LOOKUP) == BST_CHECKED ? 1 : 0;
    // The table-editing button works only while looking up, and the radius edit only while
    // entering a value; the two are exclusive.
    dlgItem(IDC_DS_BTN_MODIFY)->enableWindow(m_bLookUp != 0);
    dlgItem(IDC_DS_EDIT_RADIUS)->enableWindow(m_bLookUp == 0);
}

void CRoadDsDlg::TangentRule() {
    // Pulls first so a click on the tangent box is seen. Tangent mode disables and unchecks the
    // angle box; otherwise the box shows m_bAngle.
    Pull();
    const bool tangent = m_bTangent != 0;
    dlgItem(IDC_DS_CHECK_ANGLE)->enableWindow(!tangent);
    dlgItem(IDC_DS_BTN_SETTINGS)->enableWindow(!tangent);
    checkDlgButton(IDC_DS_CHECK_ANGLE, !tangent && m_bAngle ? BST_CHECKED : BST_UNCHECKED);
}

void CRoadDsDlg::AngleControlsRefresh() {
    m_nCrossType = dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE)->curSel();
    m_nCrossRadiusId = GetCrosswayRadiusId(dlgItemText(IDC_DS_CMB_CROSSBASIS));
    // When the basis text names neither kerb nor red line, the angle controls are left as they
    // are.
    if (m_nCrossRadiusId != kKerbBasis && m_nCrossRadiusId != kRedLineBasis) return;
    Push();
    TangentRule();
}

void CRoadDsDlg::SeparatorRule() {
    // Separators are possible only when drawing full widths on a multi-board layout; otherwise the
    // box is unchecked and disabled.
    const bool separators = !m_bDrawRed && m_nBoard != 0;
    dlgItem(IDC_DS_CHECK_FGD)->enableWindow(separators);
    if (!separators) checkDlgButton(IDC_DS_CHECK_FGD, BST_UNCHECKED);
    // While idle, the crossing treatment is also forced to index 0 and locked, as in
    // IdleStateRule, without touching the radius controls.
    if (drawingRoad()) return;
    dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE)->setCurSel(0);
    dlgItem(IDC_DS_CMB_CROSSTYPE)->enableWindow(false);
    checkDlgButton(IDC_DS_CHECK_FGD, BST_UNCHECKED);
    dlgItem(IDC_DS_CHECK_FGD)->enableWindow(false);
    dlgItem(IDC_DS_CMB_CROSSBASIS)->enableWindow(false);
}

void CRoadDsDlg::IdleStateRule() {
    // Treatment 0 is shown while idle; OnDestroy writes back the opening treatment instead.
    dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE)->setCurSel(0);
    dlgItem(IDC_DS_CMB_CROSSTYPE)->enableWindow(false);
    checkDlgButton(IDC_DS_CHECK_FGD, BST_UNCHECKED);
    dlgItem(IDC_DS_CHECK_FGD)->enableWindow(false);
    for (int id : kIdleLocked) dlgItem(id)->enableWindow(false);
}

void CRoadDsDlg::ClassChanged() {
    auto* crossTypes = dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE);
    const std::wstring cls = dlgItemText(IDC_DS_CMB_CLASS);
    // In the plain edition, the two named classes get treatment 0 without changing m_nCrossType;
    // other classes take the stored treatment when there is one.
    if (IsPlainEdition() && (cls == L"高速路" || cls == L"快速路")) {
        crossTypes->setCurSel(0);
        return;
    }
    if (const int stored = StoredCrossType(); stored >= 0) crossTypes->setCurSel(m_nCrossType = stored);
}

bool CRoadDsDlg::SwitchBoard() {
    // Fails for a board index the set cannot show, which OnInitDialog treats as a failed opening.
    if (!m_boards.Switch(m_nBoard)) return false;
    redrawWindow();
    return true;
}

void CRoadDsDlg::ClassFromWidths() {
    CRoadBoard* board = m_boards.Current();
    if (!board) return;
    // The board's edit values are collected first so the total reflects what is typed.
    board->CollectWidths();
    const int index = GetRoadTypeIndex(ClassWidthTotal(*board));
    auto* classes = dlgItemAs<CComboBox>(IDC_DS_CMB_CLASS);
    // A class index beyond the list, which can happen with a short attribute list, leaves the
    // class as it was.
    if (index < classes->count()) classes->setCurSel(m_nClass = index);
}

void CRoadDsDlg::ShowPicture() { ShowLayoutPicture(dlgItemAs<CStatic>(IDC_DS_PICTURE), m_nBoard); }

// ---- closing

void CRoadDsDlg::OnClose() {
    // The shared flag is set before the base close, so the focus and destroy handlers that follow
    // can answer the command.
    closing = true;
    CRecordPanel<ROADPARAM>::OnClose();
}

void CRoadDsDlg::AnswerClosing() {
    if (!closing) return;
    // The flag is cleared before typing so that the "Q" is sent once, even if several of the three
    // handlers fire.
    closing = false;
    TypeIntoCommandLine(L"Q\n");
}

void CRoadDsDlg::OnKillFocus(CWnd* next) {
    CRecordPanel<ROADPARAM>::OnKillFocus(next);
    AnswerClosing();
}

void CRoadDsDlg::OnActivate(UINT state, CWnd* other, bool minimized) {
    CRecordPanel<ROADPARAM>::OnActivate(state, other, minimized);
    if (state == WA_INACTIVE) AnswerClosing();
}

void CRoadDsDlg::OnDestroy() {
    if (m_opened) {
        MappingData(1);
        // When no road is being drawn, the idle rules forced treatment 0 onto the form, so the
        // treatment from opening is restored before writing.
        if (!drawingRoad()) m_record.nCrossType = RecordIndex(m_nCrossTypeAtOpen);
        SetDataToDb(&m_record);
        // The section is saved after the record write, and only for a palette that opened.
        m_boards.SaveSection();
    }
    CRecordPanel<ROADPARAM>::OnDestroy();
    // A window that goes loses the focus with it, though the host tells it no more.
    AnswerClosing();
}

// ---- the planner's actions

void CRoadDsDlg::OnLButtonDblClk(UINT, CPoint) {
    // The unlock applies only while idle; during drawing, TangentRule and the treatment choice
    // govern these controls.
    if (drawingRoad()) return;
    // Unlocking selects the default treatment 3 and enables the locked controls; the separator box
    // stays unchecked and disabled.
    dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE)->setCurSel(kDefaultCrossType);
    dlgItem(IDC_DS_CMB_CROSSTYPE)->enableWindow(true);
    checkDlgButton(IDC_DS_CHECK_FGD, BST_UNCHECKED);
    dlgItem(IDC_DS_CHECK_FGD)->enableWindow(false);
    for (int id : kIdleLocked) dlgItem(id)->enableWindow(true);
}

void CRoadDsDlg::OnBnClickedExtract() { TypeIntoCommandLine(L"T\n"); }

void CRoadDsDlg::OnBnClickedExtend() {
    // The module's resources stay in force for the lifetime of the modal dialog.
    const CModuleResourceOverride resources;
    CDlgRoadAttrDepoly attributes(this);
    attributes.SetAttrData(m_record.vecAttrName, m_record.vecAttrDesc, m_record.vecAttrValue);
    // The attribute vectors change only on OK; cancel keeps the record's lists.
    if (attributes.DoModal() == IDOK) attributes.GetAttrData(m_record.vecAttrName, m_record.vecAttrDesc, m_record.vecAttrValue);
}

void CRoadDsDlg::OnBnClickedLookUp() {
    Pull();
    LookUpRule();
}

void CRoadDsDlg::OnBnClickedInput() {
    Pull();
    LookUpRule();
    // Entering a value after a lookup starts from the scaled default of 20 instead of the -1
    // lookup marker.
    if (m_dCrossRadius < 0) {
        m_dCrossRadius = kDefaultRadius / GetSysVarDimlfac();
        Push();
    }
}

void CRoadDsDlg::OnBnClickedRedOnly() {
    Pull();
    SeparatorRule();
    CComboBox& basis = *dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSBASIS);
    // The basis follows the red line option, but only when the list holds both entries.
    if (basis.count() > 1) basis.setCurSel(m_bDrawRed ? kRedLineBasis : kKerbBasis);
}

void CRoadDsDlg::OnBnClickedTangent() { TangentRule(); }

void CRoadDsDlg::OnBnClickedTwoFillet() {
    Pull();
    SetTwoYqjRadius(m_bTwoFillet ? 1.0 : 0.0);
}

void CRoadDsDlg::OnBnClickedNoWidthRx() { SetDrawNoWidthRx(isDlgButtonChecked(IDC_DS_CHECK_NOWIDTHRX) == BST_CHECKED ? 1 : 0); }

void CRoadDsDlg::OnBnClickedModify() {
    Pull();
    // Pulls first so the table editor sees the current form.
    CJCKDataSetDlg::EditCurrentTable(*this);
}

void CRoadDsDlg::OnBnClickedSettings() {
    const CModuleResourceOverride resources;
    CAngleSetDlg settings(this);
    settings.DoModal();
}

void CRoadDsDlg::OnSelchangeClass() { ClassChanged(); }

void CRoadDsDlg::OnSelchangeBoard() {
    // Pulls the new board index, switches the hosted board, and then re-derives the picture, the
    // separator rule and the class from the new board's widths.
    Pull();
    SwitchBoard();
    ShowPicture();
    SeparatorRule();
    ClassFromWidths();
}

void CRoadDsDlg::OnSelchangeCrossType() {
    m_nCrossType = dlgItemAs<CComboBox>(IDC_DS_CMB_CROSSTYPE)->curSel();
    // CrossingDefaults rebuilds the basis list and enables the radius controls for the new
    // treatment before the angle controls are refreshed.
    CrossingDefaults();
    AngleControlsRefresh();
}

void CRoadDsDlg::OnSelchangeCrossBasis() {
    // The tangent rule runs first, then runs again inside the refresh once the new basis is
    // confirmed as kerb or red line.
    TangentRule();
    AngleControlsRefresh();
}
