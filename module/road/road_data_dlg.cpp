/*
 * Edits a ROADPARAM record in a dialog. OnInitDialog fills the grade, board, status and direction
 * lists, creates the four boards inside the frame control through m_boards, and calls InitData.
 * InitData copies the record and the road's xdata into the form members and shows the road's
 * section on its board. MappingData moves the form back into the record, and takes widths from the
 * shown board only when it matches the board list's choice. The planner's actions switch boards,
 * load a road picked in the drawing, choose the roads at the two ends, and edit the extended
 * attributes.
 */
#include "module/road/road_data_dlg.h"

#include <algorithm>
#include <set>

#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon/velabase/helpers.h"
#include "addon/velabase/selset.h"
#include "addon/xdatadeal/xdata.h"
#include "host/db/documents.h"
#include "host/editor/aced.h"
#include "module/attributes/dlg_road_attr_depoly.h"
#include "module/frame/module_resources.h"
#include "module/resources/resource.h"
#include "module/road/road_palette_support.h"
#include "module/road/road_section_form.h"

using namespace roadpalette;

namespace {

constexpr RecordFormSpec<ROADPARAM> kSpec{&records::roadParamTable, {}, RecordOpening::ByDialog, RecordWriteBack::ByDialog, 0,
                                          L"道路绘制"};
constexpr wchar_t kSouthNorth[] = L"南～北";
constexpr wchar_t kEastWest[] = L"东～西";
constexpr wchar_t kNoGreenLine[] = L"0.0";
constexpr double kPickReach = 10.0;  // drawing units from the picked point to a road's centre line

}  // namespace

BEGIN_MESSAGE_MAP(CRoadDataDlg, CRecordDialog<ROADPARAM>)
ON_CBN_SELCHANGE(IDC_RD_CMB_GRADE, &CRoadDataDlg::OnSelchangeGrade)
ON_CBN_SELCHANGE(IDC_RD_CMB_BOARD, &CRoadDataDlg::OnSelchangeBoard)
ON_BN_CLICKED(IDC_RD_CHECK_REDONLY, &CRoadDataDlg::OnBnClickedRedOnly)
ON_BN_CLICKED(IDC_RD_CHECK_NOWIDTHRX, &CRoadDataDlg::OnBnClickedNoWidthRx)
ON_BN_CLICKED(IDC_RD_CHECK_REGENERATE, &CRoadDataDlg::OnBnClickedRegenerate)
ON_BN_CLICKED(IDC_RD_BTN_PICKROAD, &CRoadDataDlg::OnBnClickedPickRoad)
ON_BN_CLICKED(IDC_RD_BTN_EXTEND, &CRoadDataDlg::OnBnClickedExtend)
END_MESSAGE_MAP()

CRoadDataDlg::CRoadDataDlg(CWnd* parent) : CRecordDialog<ROADPARAM>(IDD_ROADDATA, parent, kSpec), m_pParentWnd(parent) {
    // An empty path marks the attribute file as not found.
    if (!GetRoadAttributeFile(m_strAttrFile)) {
        m_strAttrFile.clear();
        host::ui::messageBox(L"配置文件读取失败!", {}, MB_ICONSTOP);
    }
}

CRoadDataDlg::~CRoadDataDlg() {
    // A window still open at destruction is destroyed here.
    if (isWindow()) destroyWindow();
}

// Without a parent argument, the parent given at construction is used.
bool CRoadDataDlg::Create(CWnd* parent) { return create(parent ? parent : m_pParentWnd); }

void CRoadDataDlg::SetRoadParam(ROADPARAM* in) {
    if (!in) return;
    // nTerm and nGrade stay as they were in the dialog's record. GetRoadParam in turn keeps the
    // caller's, so these two fields never pass in either direction.
    const std::uint16_t term = m_record.nTerm, grade = m_record.nGrade;
    m_record = *in;
    m_record.nTerm = term;
    m_record.nGrade = grade;
}

void CRoadDataDlg::GetRoadParam(ROADPARAM* out) {
    if (!out) return;
    const std::uint16_t term = out->nTerm, grade = out->nGrade;
    *out = m_record;
    out->nTerm = term;
    out->nGrade = grade;
}

int CRoadDataDlg::OnlyRepairData() { return records::IsRepairOnly() ? 1 : 0; }

// ---- opening

bool CRoadDataDlg::OnInitDialog() {
    if (!CRecordDialog<ROADPARAM>::OnInitDialog()) return false;
    // At the drawing view's left edge, half-way down between the main window's top and the view's.
    CWnd* view = acedGetAcadDwgView();
    CWnd* frame = acedGetAcadFrame();
    if (view && frame) {
        const CRect v = view->windowRect();
        // With the frame's top at 0 and the view's top at 100, the dialog goes to y = 50 at the
        // view's left edge; its size is kept.
        setWindowPos(nullptr, v.left, (frame->windowRect().top + v.top) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    }
    FillList(*dlgItemAs<CComboBox>(IDC_RD_CMB_GRADE), AttributeEntries(m_strAttrFile, L"QS_TYPE"));
    FillList(*dlgItemAs<CComboBox>(IDC_RD_CMB_BOARD), AttributeEntries(m_strAttrFile, L"QS_DLBK"));
    FillList(*dlgItemAs<CComboBox>(IDC_RD_CMB_STATUS), AttributeEntries(m_strAttrFile, L"QS_SSQK"));
    // The boards are created under the frame control; a failure closes the dialog with IDCANCEL.
    if (!m_boards.Create(dlgItem(IDC_RD_BOARD_FRAME))) {
        messageBox(L"创建对话框失败!", {}, MB_ICONSTOP);
        endDialog(IDCANCEL);
        return false;
    }
    FillList(*dlgItemAs<CComboBox>(IDC_RD_CMB_DIRECTION), {kSouthNorth, kEastWest});
    m_nDirection = 0;
    InitData();
    checkDlgButton(IDC_RD_CHECK_NOWIDTHRX, IsDrawNoWidthRx() ? BST_CHECKED : BST_UNCHECKED);
    return true;
}

void CRoadDataDlg::InitData() {
    const ROADPARAM& r = m_record;
    m_strRoadName = r.strRoadName;
    m_nBoard = r.nBoard;
    m_nGrade = r.nRoadType;
    // The section number comes from the road's xdata, not from the record.
    m_strSectionNo = CRoadXdata::GetRoadHdmNum();
    // "南～北" gives index 0; any other text gives 1.
    m_nDirection = strutil::EqualNoCase(r.strDirection, kSouthNorth) ? 0 : 1;

    const std::wstring status = CRoadXdata::GetRoadSsqk(idRoad);
    CComboBox& statuses = *dlgItemAs<CComboBox>(IDC_RD_CMB_STATUS);
    statuses.setCurSel(-1);
    // A status that matches no list entry leaves the list without a selection.
    for (int i = 0; i < statuses.count(); ++i)
        if (strutil::EqualNoCase(statuses.lbText(i), status)) {
            statuses.setCurSel(i);
            break;
        }
    m_strRemark = CRoadXdata::GetRoadRemark(idRoad);

    // Both green-line widths default to "0.0". They are replaced only when the xdata splits into
    // exactly two parts: "2+3" gives "2" and "3".
    m_strGreenLeft = m_strGreenRight = kNoGreenLine;
    std::wstring greenLines;
    std::vector<std::wstring> parts;
    if (ARX_DATA::CVGisXData::GetFrom(idRoad, L"QD_DLLX", greenLines)) strutil::Str2StrArr(greenLines, parts, L"+");
    if (parts.size() == 2) {
        m_strGreenLeft = parts[0];
        m_strGreenRight = parts[1];
    }
    // Draw mode 0 is red-line only, which checks the box.
    m_bDrawRed = r.nDrawMode == 0 ? 1 : 0;

    // The road's own section on its board, which is then shown as it is (no default entry over it).
    if (CRoadBoard* board = m_boards.Board(m_nBoard)) {
        // InitSectionList first selects the DEFAULT entry; the road's own section then replaces
        // it. The description comes last, because ApplySectionString clears it.
        board->InitSectionList();
        board->ApplySectionString(r.strSection);
        board->SetSectionDesc(r.strSectionDesc);
    }
    m_bRegenerate = ReadFlagParam(kRegenerateParam) != 0 ? 1 : 0;
    checkDlgButton(IDC_RD_CHECK_REGENERATE, m_bRegenerate ? BST_CHECKED : BST_UNCHECKED);
    OnBnClickedRegenerate();

    Push();
    // fillSectionList false keeps the road's section shown above instead of refilling the list
    // from the INI file.
    if (!m_boards.Switch(m_nBoard, false)) {
        messageBox(L"显示对话框失败!", {}, MB_ICONSTOP);
        return;
    }
    Push();
    FreshBkBmp();
    checkDlgButton(IDC_RD_CHECK_FGD, JudgeDrawFgd() ? BST_CHECKED : BST_UNCHECKED);
    SetFgdState();
    // The direction can only be shown here, never edited.
    dlgItem(IDC_RD_CMB_DIRECTION)->enableWindow(false);
}

// ---- the form and the record

void CRoadDataDlg::DoDataExchange(CDataExchange* dx) {
    CRecordDialog<ROADPARAM>::DoDataExchange(dx);
    DDX_Text(dx, IDC_RD_EDIT_NAME, m_strRoadName);
    DDX_CBIndex(dx, IDC_RD_CMB_DIRECTION, m_nDirection);
    DDX_CBIndex(dx, IDC_RD_CMB_GRADE, m_nGrade);
    DDX_CBIndex(dx, IDC_RD_CMB_BOARD, m_nBoard);
    DDX_Text(dx, IDC_RD_EDIT_SECTIONNO, m_strSectionNo);
    DDX_Text(dx, IDC_RD_EDIT_REMARK, m_strRemark);
    DDX_Text(dx, IDC_RD_EDIT_GREENLEFT, m_strGreenLeft);
    DDX_Text(dx, IDC_RD_EDIT_GREENRIGHT, m_strGreenRight);
    DDX_Check(dx, IDC_RD_CHECK_REDONLY, m_bDrawRed);
    DDX_Check(dx, IDC_RD_CHECK_REGENERATE, m_bRegenerate);
}

bool CRoadDataDlg::MappingData(int toRecord) {
    // Only the form-to-record direction with a live window maps; a failed updateData leaves the
    // record untouched.
    if (!toRecord || !isWindow()) return false;
    if (!updateData(true)) return false;
    ROADPARAM& r = m_record;
    r.strRoadName = m_strRoadName;
    r.nRoadType = RecordIndex(m_nGrade);
    r.nBoard = RecordIndex(m_nBoard);
    r.strDirection = m_nDirection != 0 ? kEastWest : kSouthNorth;
    // When the shown board differs from the chosen one, the widths, section number and draw mode
    // keep their old values; only the name, type, board and direction change.
    if (!m_boards.Current() || m_boards.CurrentIndex() != m_nBoard) return true;
    m_boards.ReadRoad(r);
    CRoadXdata::SetRoadHdmNum(m_strSectionNo);
    if (m_bDrawRed) {
        // In red-line mode each sidewalk field carries the side's whole half width. Non-motor 3.5,
        // motor 7.5, walk 3, separator 2 and middle 2 give 3.5+7.5+3+2+1 = 17. Both sides are
        // summed before any width is zeroed.
        r.dLeftWalk = r.dLeftNonMotor + r.dLeftMotor + r.dLeftWalk + r.dLeftSep + r.dMidSep / 2;
        r.dRightWalk = r.dRightNonMotor + r.dRightMotor + r.dRightWalk + r.dRightSep + r.dMidSep / 2;
        r.dLeftMotor = r.dRightMotor = r.dLeftNonMotor = r.dRightNonMotor = r.dLeftSep = r.dMidSep = r.dRightSep = 0;
    }
    r.nDrawMode = m_bDrawRed ? 0 : 1;
    return true;
}

void CRoadDataDlg::OnOK() {
    if (!MappingData(1)) return;
    CComboBox& statuses = *dlgItemAs<CComboBox>(IDC_RD_CMB_STATUS);
    if (statuses.curSel() >= 0) m_strStatus = statuses.lbText(statuses.curSel());
    // The separator flag counts only for a board index other than 0.
    m_bDrawFgd = m_nBoard != 0 && isDlgButtonChecked(IDC_RD_CHECK_FGD) == BST_CHECKED ? 1 : 0;
    endDialog(IDOK);
}

void CRoadDataDlg::FreshBkBmp() { ShowLayoutPicture(dlgItemAs<CStatic>(IDC_RD_PICTURE), m_nBoard); }

void CRoadDataDlg::SetFgdState() {
    // Separators are offered only outside red-line mode and for a board index other than 0;
    // disabling the box also unchecks it.
    const bool separators = !m_bDrawRed && m_nBoard != 0;
    dlgItem(IDC_RD_CHECK_FGD)->enableWindow(separators);
    if (!separators) checkDlgButton(IDC_RD_CHECK_FGD, BST_UNCHECKED);
}

void CRoadDataDlg::ClassFromWidths() {
    CRoadBoard* board = m_boards.Current();
    if (!board) return;
    board->CollectWidths();
    // The grade follows the collected widths' total; an index beyond the grade list leaves the
    // grade as it was.
    const int index = GetRoadTypeIndex(ClassWidthTotal(*board));
    CComboBox& grades = *dlgItemAs<CComboBox>(IDC_RD_CMB_GRADE);
    if (index < grades.count()) grades.setCurSel(m_nGrade = index);
}

// ---- the planner's actions

void CRoadDataDlg::OnSelchangeGrade() { m_nGrade = dlgItemAs<CComboBox>(IDC_RD_CMB_GRADE)->curSel(); }

void CRoadDataDlg::OnSelchangeBoard() {
    // Pull runs first because Switch uses m_nBoard.
    Pull();
    // The picture, separator state and grade are updated even when the switch fails.
    if (m_boards.Switch(m_nBoard)) redrawWindow();
    FreshBkBmp();
    SetFgdState();
    ClassFromWidths();
}

void CRoadDataDlg::OnBnClickedRedOnly() {
    Pull();
    SetFgdState();
}

void CRoadDataDlg::OnBnClickedNoWidthRx() { SetDrawNoWidthRx(isDlgButtonChecked(IDC_RD_CHECK_NOWIDTHRX) == BST_CHECKED ? 1 : 0); }

void CRoadDataDlg::OnBnClickedRegenerate() {
    const bool on = isDlgButtonChecked(IDC_RD_CHECK_REGENERATE) == BST_CHECKED;
    m_bRegenerate = on ? 1 : 0;
    // The repair-only flag follows the box and is also saved as a parameter.
    records::SetRepairOnly(on);
    WriteFlagParam(kRegenerateParam, on);
}

void CRoadDataDlg::OnBnClickedPickRoad() {
    beginEditorCommand();
    host::Point3d lowerLeft, upperRight;
    std::vector<host::ObjectId> roads;
    // The candidates are the centre lines crossing the visible screen area, filtered by their
    // xdata application name.
    if (vela::cad::ScrlbrtPt(lowerLeft, upperRight)) {
        resbuf* filter = acutBuildList(-3, host::kNoValue, 1001, GetRoadZxFilterAppName().c_str());
        vela::CVArxSelSet visible;
        if (visible.crossingSelect(lowerLeft, upperRight, filter) == vela::CVArxSelSet::kSelected) visible.asArray(roads);
        acutRelRb(filter);
    }
    ads_point picked{};
    if (acedGetPoint(nullptr, L"\n点选要查询的道路中线:", picked) == RTNORM) {
        // The nearest of the visible centre lines, through the drawing's index; with none at all the
        // pick names no road.
        const host::Database* db = host::workingDatabase();
        const std::set<host::ObjectId> candidates(roads.begin(), roads.end());
        std::optional<host::NearestEntity> nearest;
        if (db && !candidates.empty())
            nearest = db->nearestEntity({picked[0], picked[1], picked[2]},
                                        [&](const host::Entity& e) { return candidates.count(e.id()) != 0; });
        // With no candidates the pick still reports "not a road". With candidates, the nearest
        // must lie within kPickReach; otherwise the pick does nothing.
        if (candidates.empty() || (nearest && nearest->distance < kPickReach)) {
            ROADPARAM road;
            if (!nearest || !vela_dl_Get_Xdata(nearest->id, road)) {
                acutPrintf(L"\n你选择的不是道路中线!");
            } else {
                // SetRoadParam keeps nTerm and nGrade, and InitData reloads the form and the
                // road's board.
                SetRoadParam(&road);
                InitData();
                Push();
            }
        }
    }
    // Runs on every path once the editor command has begun.
    completeEditorCommand();
}

void CRoadDataDlg::OnBnClickedButtonPickName() {
    std::wstring names[2];
    const wchar_t* prompts[2] = {L"\n请选择起点处相交道路中线:", L"\n请选择终点处相交道路中线:"};
    for (int i = 0; i < 2; ++i) {
        // The prompt repeats until a road centre line is picked. A cancel returns at once and
        // leaves m_strPickedNames unchanged.
        for (;;) {
            host::ObjectId picked;
            if (!vela::ent::SelectEnt(picked, prompts[i])) return;
            ROADPARAM road;
            if (vela_dl_Get_Xdata(picked, road)) {
                names[i] = road.strRoadName;
                break;
            }
            acutPrintf(L"\n你选择的不是道路中线,请重新选择!");
        }
    }
    // Roads named A and B give "A～B".
    m_strPickedNames = names[0] + L"～" + names[1];
    Push();
}

void CRoadDataDlg::OnBnClickedButtonHelp() {
    std::wstring file;
    // Without a help file, nothing opens.
    if (!CKsSetting::GetHelpFile(file)) return;
    host::ui::desktop().services().openWithDesktop(file + L"REzavi.vuv", L"open");
}

void CRoadDataDlg::OnBnClickedExtend() {
    // The module's resources stay current while the attribute dialog runs. The record's attribute
    // vectors change only on OK.
    const CModuleResourceOverride resources;
    CDlgRoadAttrDepoly attributes(this);
    attributes.SetAttrData(m_record.vecAttrName, m_record.vecAttrDesc, m_record.vecAttrValue);
    if (attributes.DoModal() == IDOK) attributes.GetAttrData(m_record.vecAttrName, m_record.vecAttrDesc, m_record.vecAttrValue);
}
