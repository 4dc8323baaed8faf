/*
 * Dialog that draws road cross-sections, either one at a picked base point or one for every
 * numbered road, stacked upward. The constructor loads the stored settings into m_param.
 * OnInitDialog fills the board and number lists, applies the board's default widths, then selects
 * the first number, which loads that road's board, green belts and widths. m_road holds the nine
 * widths shown, m_numbered runs parallel to the number list, and m_previews[i] matches kPlaces[i].
 * Both draw buttons ask for a base point, store the settings in the drawing, scale the record
 * through AsDrawn, then hand it to the road library and close the dialog.
 */
#include "module/transect/road_transect.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon/velabase/dat.h"
#include "addon/velabase/helpers.h"
#include "addon/velacad/custom_param.h"
#include "addon/veladwglib/dwglib.h"
#include "addon/xdatadeal/xdata.h"
#include "host/editor/aced.h"
#include "module/records/drawing_records.h"
#include "module/resources/resource.h"

// Width edits and clear buttons are not listed here; they are caught in OnCommand, and
// double-clicks on previews in PreTranslateMessage.
BEGIN_MESSAGE_MAP(CRoadTransect, CAcUiDialog)
ON_CBN_SELCHANGE(IDC_HDM_BOARD, &CRoadTransect::OnSelchangeBoard)
ON_CBN_SELCHANGE(IDC_HDM_NUMBER, &CRoadTransect::OnSelchangeNumber)
ON_BN_CLICKED(IDC_HDM_PICKROAD, &CRoadTransect::OnBnClickedPickRoad)
ON_BN_CLICKED(IDC_HDM_DRAWALL, &CRoadTransect::OnBnClickedDrawAll)
ON_BN_CLICKED(IDC_HDM_DRAW, &CRoadTransect::OnBnClickedDraw)
END_MESSAGE_MAP()

namespace {

using T = ROADTRANSECTPARAM3;

// The index of a name in this list is the board combo's index, the row used in kDefaults and
// kEditable, and the value kept in m_nBoard.
constexpr const wchar_t* kBoards[] = {L"一块板型", L"二块板型", L"三块板型", L"四块板型"};

// The width edits in the order of ROADPARAM's width fields (records::kRoadWidths).
constexpr std::array<int, 9> kWidthIds = {IDC_HDM_MOTOR_L, IDC_HDM_MOTOR_R, IDC_HDM_NONMOTOR_L, IDC_HDM_NONMOTOR_R, IDC_HDM_WALK_L,
                                          IDC_HDM_WALK_R,  IDC_HDM_SEP_L,   IDC_HDM_SEP_MID,    IDC_HDM_SEP_R};

// By board type, in that order: the default widths in metres, and which edits may be changed.
constexpr double kDefaults[4][9] = {{12, 12, 0, 0, 3, 3, 0, 0, 0},
                                    {11, 11, 0, 0, 3, 3, 0, 2, 0},
                                    {3.5, 3.5, 6.5, 6.5, 3, 3, 2, 0, 2},
                                    {4.5, 4.5, 4.5, 4.5, 3, 3, 2, 2, 2}};
// A disabled edit still shows whatever ApplyBoardDefaults or ShowRoadParam put there; for a
// one-board road, the non-motor and separator widths stay at their default of 0.
constexpr bool kEditable[4][9] = {{true, true, false, false, true, true, false, false, false},
                                  {true, true, false, false, true, true, false, true, false},
                                  {true, true, true, true, true, true, true, false, true},
                                  {true, true, true, true, true, true, true, true, true}};

// The six places that get an elevation block, with their previews and clear buttons; the first
// three are trees of "立面树.dwg", the others lamps of "立面灯.dwg".
struct Place {
    // Pointer to the ROADTRANSECTPARAM3 string holding this place's block name, so one loop can
    // read or write any of the six places.
    std::wstring T::*block;
    // Control id of the preview bound to m_previews at the same index.
    int preview;
    // Button id that OnCommand matches to empty this place's block.
    int clear;
};
// Indexes 0 to 2 are trees and 3 to 5 are lamps; ShowPreviews and PickBlock both split the places
// at 3.
constexpr Place kPlaces[6] = {{&T::strWalkTree, IDC_HDM_PREVIEW0, IDC_HDM_CLEAR0},  {&T::strSepTree, IDC_HDM_PREVIEW1, IDC_HDM_CLEAR1},
                              {&T::strMidSepTree, IDC_HDM_PREVIEW2, IDC_HDM_CLEAR2}, {&T::strWalkLamp, IDC_HDM_PREVIEW3, IDC_HDM_CLEAR3},
                              {&T::strSepLamp, IDC_HDM_PREVIEW4, IDC_HDM_CLEAR4},    {&T::strMidSepLamp, IDC_HDM_PREVIEW5, IDC_HDM_CLEAR5}};

// Reads the road's QS_HDMBH xdata; an empty result is treated by OnBnClickedPickRoad as a road
// with no section number.
std::wstring sectionLetter(host::ObjectId road) {
    std::wstring letter;
    ARX_DATA::CVGisXData::GetFrom(road, L"QS_HDMBH", letter);
    return letter;
}

// The letter is repeated on both sides of a hyphen, so "A" becomes "A-A"; the number list, the
// picked road's number and each drawn label all come from here, so they match.
std::wstring sectionNumber(const std::wstring& letter) { return letter + L"-" + letter; }

}  // namespace

// The table defaults, scaled by DIMLFAC, come first, and any stored record overwrites them. The
// stored tree position becomes a radio index: above 0.5 selects the second button, anything else
// the first.
CRoadTransect::CRoadTransect(CWnd* parent) : CAcUiDialog(IDD_ROADTRANSECT, parent) {
    records::roadTransectParamTable().applyDefaults(m_param, GetSysVarDimlfac());
    GetDataFromDb(&m_param);
    m_nTreePos = m_param.dTreePos > 0.5 ? 1 : 0;
}

CRoadTransect::~CRoadTransect() = default;

// Creates the dialog modelessly, as opposed to DoModal.
bool CRoadTransect::Create(CWnd* parent) { return create(IDD_ROADTRANSECT, parent); }

int CRoadTransect::GetDataFromDb(ROADTRANSECTPARAM3* param) { return records::LoadFromDrawing(records::roadTransectParamTable(), param); }
int CRoadTransect::SetDataToDb(ROADTRANSECTPARAM3* param) { return records::StoreInDrawing(records::roadTransectParamTable(), param); }

// When the segment lookup returns 1, a single segment means id itself is the centre line;
// otherwise the first segment is used. If the lookup fails, m_centreLine is left unchanged. The
// result is 1 in every case.
int CRoadTransect::SetRoadCenterLineId(host::ObjectId id) {
    std::vector<host::ObjectId> ids;
    int n = 0;
    if (ksGetRoadSegObjIds_PLAN_TEST(id, ids, n) == 1) m_centreLine = n == 1 ? id : ids.front();
    return 1;
}

// The width edits exchange through kRoadWidths in the same order as kWidthIds. The radio group
// starts at IDC_HDM_TREE_OUTER and maps to m_nTreePos.
void CRoadTransect::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    for (std::size_t i = 0; i < kWidthIds.size(); ++i) DDX_Text(dx, kWidthIds[i], m_road.*records::kRoadWidths[i]);
    DDX_Text(dx, IDC_HDM_GREEN_L, m_param.dLeftGreen);
    DDX_Text(dx, IDC_HDM_GREEN_R, m_param.dRightGreen);
    DDX_Text(dx, IDC_HDM_SCALE, m_param.dScaleX);
    DDX_Radio(dx, IDC_HDM_TREE_OUTER, m_nTreePos);
}

// The boards must be filled before ApplyBoardDefaults reads the selection, and the numbers before
// OnSelchangeNumber uses them.
bool CRoadTransect::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    if (CWnd* parent = this->parent()) {
        setIcon(parent->icon(true), true);
        setIcon(parent->icon(false), false);
    }
    auto* boards = dlgItemAs<CComboBox>(IDC_HDM_BOARD);
    for (const wchar_t* name : kBoards) boards->addString(name);
    // The board of an earlier run, never the last entry; a new dialog starts with the first.
    boards->setCurSel(m_nBoard >= 0 && m_nBoard <= boards->count() - 2 ? m_nBoard : 0);
    // Loads the board's default widths first; ShowRoadParam later replaces them if the road has
    // section data.
    ApplyBoardDefaults();
    FillNumbers();
    EnableWidths();

    // The road of the centre line the caller gave, or of its standard cross-section.
    std::vector<host::ObjectId> ids;
    // The first soft id replaces the centre line only when the dictionary lookup gives false and
    // the soft-id lookup returns 1 with at least one id.
    if (!m_centreLine.isNull() && !ksGetIdFromDict_PLAN_TEST(m_centreLine, L"DLZX_BX", ids) &&
        vela::dat::GetSoftIds(m_centreLine, L"道路标准断面编号", ids) == 1 && !ids.empty())
        m_centreLine = ids.front();
    ShowRoadParam();
    setFocus();

    // Previews have to be bound to their controls before ShowPreviews gives them blocks.
    for (std::size_t i = 0; i < std::size(kPlaces); ++i) m_previews[i].InitCtrl(this, kPlaces[i].preview);
    ShowPreviews();
    // If any numbered road exists, entry 0 is selected and its road replaces the centre line set
    // by the caller.
    OnSelchangeNumber();
    return true;
}

// Rebuilds the number list from every entity carrying QS_HDMBH. Only the first road found for each
// letter is kept. For roads found as B1, A, B2, the list becomes "A-A" then "B-B", with B1
// standing for B. m_numbered is rebuilt in the same order as the list entries.
void CRoadTransect::FillNumbers() {
    auto* numbers = dlgItemAs<CComboBox>(IDC_HDM_NUMBER);
    numbers->resetContent();
    std::vector<host::ObjectId> found;
    ARX_DATA::CVGisXData::FindEnts(L"QS_HDMBH", found);
    // The first road of every letter, in the order of the letters.
    std::vector<std::pair<std::wstring, host::ObjectId>> byLetter;
    for (host::ObjectId road : found) {
        const std::wstring letter = sectionLetter(road);
        if (std::none_of(byLetter.begin(), byLetter.end(), [&](const auto& l) { return l.first == letter; })) byLetter.emplace_back(letter, road);
    }
    std::stable_sort(byLetter.begin(), byLetter.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    m_numbered.clear();
    for (const auto& [letter, road] : byLetter) {
        numbers->addString(sectionNumber(letter));
        m_numbered.push_back(road);
    }
    // With no numbered roads nothing is selected, so OnSelchangeNumber returns without changing
    // the road.
    if (!m_numbered.empty()) numbers->setCurSel(0);
}

// Tree places 0 to 2 use the tree library and lamp places 3 to 5 use the lamp library. If a
// library path is empty, that group's previews are left as they were.
void CRoadTransect::ShowPreviews() {
    for (bool trees : {true, false}) {
        const std::wstring file = GetElevationBlockLibrary(trees);
        if (file.empty()) continue;
        for (std::size_t i = trees ? 0 : 3; i < (trees ? 3u : 6u); ++i) m_previews[i].SetDwgBlkName(file, m_param.*kPlaces[i].block);
    }
}

// ---- widths

void CRoadTransect::OnSelchangeBoard() { ApplyBoardDefaults(); }

// Overwrites all nine widths, including typed ones, with the board's defaults divided by DIMLFAC;
// a 12 m default with DIMLFAC 2 gives 6. The edits, the total and the enabled states are then
// refreshed.
void CRoadTransect::ApplyBoardDefaults() {
    const int board = dlgItemAs<CComboBox>(IDC_HDM_BOARD)->curSel();
    if (board < 0) return;  // no board chosen: the widths stay
    m_nBoard = board;
    const double dimlfac = GetSysVarDimlfac();
    for (std::size_t i = 0; i < kWidthIds.size(); ++i) m_road.*records::kRoadWidths[i] = kDefaults[board][i] / dimlfac;
    updateData(false);
    FlashTotalWidth();
    EnableWidths();
}

void CRoadTransect::EnableWidths() {
    const int board = dlgItemAs<CComboBox>(IDC_HDM_BOARD)->curSel();
    if (board < 0) return;
    for (std::size_t i = 0; i < kWidthIds.size(); ++i) dlgItem(kWidthIds[i])->enableWindow(kEditable[board][i]);
}

// updateData(true) pulls every control, including greens, scale and tree position, into the
// members; if validation fails, the total is left as it was. With board 0's defaults at DIMLFAC 1,
// the sum is 12+12+3+3 = 30, shown with one decimal.
void CRoadTransect::FlashTotalWidth() {
    if (!updateData(true)) return;
    const double total = std::accumulate(records::kRoadWidths.begin(), records::kRoadWidths.end(), 0.0,
                                         [&](double sum, double ROADPARAM::*w) { return sum + m_road.*w; });
    setDlgItemText(IDC_HDM_TOTAL, strutil::FormatFixed(total, 1));
}

// A number still being typed ("3.") waits for its next digit.
void CRoadTransect::OnChangeWidth() {
    // Reads the text of the focused control, which OnCommand has already checked is the edit that
    // changed.
    const CWnd* typing = CWnd::focus();
    const std::wstring text = typing ? typing->text() : std::wstring();
    if (!text.empty() && text.back() == L'.') return;
    FlashTotalWidth();
}

// A width change counts only once the total control exists and only for the edit that has the
// focus, so changes to edits without the focus do not recompute the total.
bool CRoadTransect::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const unsigned code = HIWORD(wParam);
    if (code == EN_CHANGE && dlgItem(IDC_HDM_TOTAL) && std::find(kWidthIds.begin(), kWidthIds.end(), id) != kWidthIds.end() &&
        CWnd::focus() == dlgItem(id))
        OnChangeWidth();
    if (code == BN_CLICKED)
        for (std::size_t i = 0; i < std::size(kPlaces); ++i)
            if (id == kPlaces[i].clear) {
                // Clearing empties both the stored block name and the preview; the base handler
                // still runs afterwards.
                m_param.*kPlaces[i].block = L"";
                m_previews[i].SetDwgBlkName(L"", L"");
            }
    return CAcUiDialog::OnCommand(wParam, lParam);
}

// A double-click on any preview opens the block chooser for that place and consumes the message.
bool CRoadTransect::PreTranslateMessage(MSG& message) {
    if (message.id == WM_LBUTTONDBLCLK)
        for (std::size_t i = 0; i < std::size(kPlaces); ++i)
            if (m_previews[i].isWindow() && message.window == m_previews[i].handle()) {
                PickBlock(static_cast<int>(i));
                return true;
            }
    return CAcUiDialog::PreTranslateMessage(message);
}

// ---- the road

void CRoadTransect::ShowRoadParam() {
    // Returns with nothing changed when there is no centre line or it has no road xdata.
    // updateData(true) runs first so that values typed elsewhere survive the updateData(false)
    // below. setCurSel sends no CBN_SELCHANGE, so the board's defaults are not reapplied. Without
    // section data, only the board and greens change: the widths, their enabled states and
    // m_nBoard stay as they were.
    ROADPARAM road;
    if (m_centreLine.isNull() || !vela_dl_Get_Xdata(m_centreLine, road)) return;
    updateData(true);
    dlgItemAs<CComboBox>(IDC_HDM_BOARD)->setCurSel(road.nBoard);
    m_param.dLeftGreen = road.dLeftGreen;
    m_param.dRightGreen = road.dRightGreen;
    if (vela_dl_getRdData(road.strSection, road)) {
        for (double ROADPARAM::*w : records::kRoadWidths) m_road.*w = road.*w;
        updateData(false);
        FlashTotalWidth();
        EnableWidths();
    } else {
        updateData(false);
    }
}

// Ignores having no selection or an index beyond m_numbered.
void CRoadTransect::OnSelchangeNumber() {
    const int entry = dlgItemAs<CComboBox>(IDC_HDM_NUMBER)->curSel();
    if (entry < 0 || entry >= static_cast<int>(m_numbered.size())) return;
    m_centreLine = m_numbered[static_cast<std::size_t>(entry)];
    ShowRoadParam();
}

// The prompt repeats only when the picked entity is not a centre line. Cancelling the pick, or
// picking a road with no section number, ends the loop. Each exit passes through
// completeEditorCommand.
void CRoadTransect::OnBnClickedPickRoad() {
    beginEditorCommand();
    for (;;) {
        host::ObjectId picked;
        if (!vela::ent::SelectEnt(picked, L"\n请点取道路中线:")) break;
        if (!ksIsZxByXdata_PLAN_TEST(picked)) {
            acutPrintf(L"\n请选择道路中线!");
            continue;
        }
        const std::wstring letter = sectionLetter(picked);
        if (letter.empty()) {
            messageBox(L"请先做道路横断面编号!", {}, MB_ICONSTOP);
            break;
        }
        m_centreLine = picked;
        ShowRoadParam();
        setDlgItemText(IDC_HDM_NUMBER, sectionNumber(letter));
        break;
    }
    completeEditorCommand();
}

// Places below 3 choose from the tree library, the rest from the lamp library. A missing library
// path shows an error, and an empty choice, meaning cancel, leaves the place's block unchanged.
void CRoadTransect::PickBlock(int place) {
    const bool trees = place < 3;
    const std::wstring file = GetElevationBlockLibrary(trees);
    if (file.empty()) {
        messageBox(L"配置文件读取失败!", {}, MB_ICONSTOP);
        return;
    }
    std::wstring& block = m_param.*kPlaces[place].block;
    const std::wstring chosen = VSelDwgBlkName(file, block, 1, 0);
    if (chosen.empty()) return;  // cancelled: the place keeps its block
    block = chosen;
    m_previews[place].SetDwgBlkName(file, block);
}

// ---- the caller's records

void CRoadTransect::SetRoadTransectParam(ROADTRANSECTPARAM3* param) {
    // A null param is ignored. When the dialog exists, updateData(false) also pushes m_road and
    // the tree position back to the controls.
    if (!param) return;
    const ROADTRANSECTPARAM3& p = *param;
    m_param.ptRef1 = p.ptRef1, m_param.ptRef2 = p.ptRef2, m_param.nRefFlag = p.nRefFlag, m_param.ptBase = p.ptBase;
    m_param.strSectionLabel = p.strSectionLabel, m_param.dScaleX = p.dScaleX, m_param.dScaleY = p.dScaleY;
    m_param.strSideLampBlock = p.strSideLampBlock, m_param.dSideLampX = p.dSideLampX, m_param.dSideLampY = p.dSideLampY;
    m_param.strMidLampBlock = p.strMidLampBlock, m_param.dMidLampX = p.dMidLampX, m_param.dMidLampY = p.dMidLampY;
    m_param.strSideTreeBlock = p.strSideTreeBlock, m_param.dSideTreeX = p.dSideTreeX, m_param.dSideTreeY = p.dSideTreeY;
    m_param.strMidTreeBlock = p.strMidTreeBlock, m_param.dMidTreeX = p.dMidTreeX, m_param.dMidTreeY = p.dMidTreeY;
    if (isWindow()) updateData(false);
}

// When the dialog exists, the controls are read first: the board from the combo, the label from
// the number list's text, and the tree position as 0 or 1. Otherwise the last values held are
// returned. A board of -1, meaning none selected, is stored as 0.
void CRoadTransect::GetRoadTransectParam(ROADTRANSECTPARAM3* param, ROADPARAM* road) {
    if (isWindow()) {
        updateData(true);
        m_nBoard = dlgItemAs<CComboBox>(IDC_HDM_BOARD)->curSel();
        m_param.strSectionLabel = dlgItemText(IDC_HDM_NUMBER);
        m_param.dTreePos = m_nTreePos;
    }
    if (param) *param = m_param;
    if (road) {
        road->nBoard = static_cast<std::uint16_t>(std::max(m_nBoard, 0));
        for (double ROADPARAM::*w : records::kRoadWidths) road->*w = m_road.*w;
    }
}

// ---- drawing

bool CRoadTransect::AskBasePoint() {
    // Asks again on any status other than a point or a cancel. A cancel closes the editor command
    // here; after a point, the command stays open for the caller to complete. The point is
    // converted from UCS to WCS.
    beginEditorCommand();
    acutPrintf(L"\n请选择绘制横断面的基点:");
    ads_point at{};
    for (;;) {
        const int status = acedGetPoint(nullptr, nullptr, at);
        if (status == RTNORM) break;
        if (status == RTCAN) {
            completeEditorCommand();
            return false;
        }
    }
    m_param.ptBase = vela::geo::Ucs2wcs({at[0], at[1], at[2]});
    return true;
}

// Sizes are 1000 divided by the horizontal scale, so a scale of 500 gives 2; a scale of 0 gives 0
// instead of dividing by zero.
ROADTRANSECTPARAM3 CRoadTransect::AsDrawn(ROADTRANSECTPARAM3 param) {
    param.dScaleY = param.dScaleX;
    const double size = param.dScaleX != 0 ? 1000 / param.dScaleX : 0;
    for (double T::*v : {&T::dSideLampX, &T::dSideLampY, &T::dMidLampX, &T::dMidLampY, &T::dSideTreeX, &T::dSideTreeY, &T::dMidTreeX,
                         &T::dMidTreeY})
        param.*v = size;
    return param;
}

// The settings are read back and stored before the store is checked, so they are kept even when
// drawing stops. The label text height is forced to 5.0 only if that text parameter already
// exists. On success, the editor command is left open for the draw handler.
bool CRoadTransect::PrepareDrawing(ROADTRANSECTPARAM3& drawn, ROADPARAM& road) {
    GetRoadTransectParam(&m_param, &road);
    SetDataToDb(&m_param);
    drawn = AsDrawn(m_param);
    VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
    if (!store) {
        // Nothing can be drawn without the store: the dialog comes back rather than staying hidden.
        completeEditorCommand();
        return false;
    }
    vela::TEXTPARAM text;
    if (store->GetTextCustomParam(L"道路横断面标注字符", &text)) {
        text.dHeight = 5.0;
        store->SetTextCustomParam(L"道路横断面标注字符", &text);
    }
    return true;
}

// Draws with the board and widths shown in the dialog, then closes the editor command and the
// dialog.
void CRoadTransect::OnBnClickedDraw() {
    if (!AskBasePoint()) return;
    ROADTRANSECTPARAM3 drawn;
    ROADPARAM road;
    if (!PrepareDrawing(drawn, road)) return;
    RoadTransect_New3(drawn, road, 0);
    completeEditorCommand();
    endDialog(IDOK);
}

// Draws widest roads first. Each section takes its label from the road's letter and its greens and
// widths from the road's own xdata; roads without xdata are skipped, leaving the base where it
// was. After each drawing the base moves to 30 above the section's top, or up 200 when the library
// reports failure. The meter's range is the number list's count, which equals the size of
// m_numbered.
void CRoadTransect::OnBnClickedDrawAll() {
    if (!AskBasePoint()) return;
    ROADTRANSECTPARAM3 drawn;
    ROADPARAM shown;
    if (!PrepareDrawing(drawn, shown)) return;
    std::vector<host::ObjectId> roads = m_numbered;
    std::stable_sort(roads.begin(), roads.end(),
                     [](host::ObjectId a, host::ObjectId b) { return CRoadXdata::GetRoadWidth(a) > CRoadXdata::GetRoadWidth(b); });
    acedSetStatusBarProgressMeter(L"正在绘制横断面，请稍后...", 0, dlgItemAs<CComboBox>(IDC_HDM_NUMBER)->count());
    int done = 0;
    for (host::ObjectId id : roads) {
        acedSetStatusBarProgressMeterPos(++done);
        drawn.strSectionLabel = sectionNumber(sectionLetter(id));
        ROADPARAM road;
        if (!vela_dl_Get_Xdata(id, road)) continue;
        drawn.dLeftGreen = road.dLeftGreen;
        drawn.dRightGreen = road.dRightGreen;
        host::Point3d pMin{0, 0, 0}, pMax{0, 0, 0};
        if (RoadTransect_New2(drawn, road, 0, pMin, pMax)) drawn.ptBase.y = pMax.y + 30;
        else drawn.ptBase.y += 200;
    }
    acedRestoreStatusBar();
    completeEditorCommand();
    endDialog(IDOK);
}

// Settings are stored even on exit, so the next dialog opens with them.
void CRoadTransect::OnCancel() {
    GetRoadTransectParam(&m_param, nullptr);
    SetDataToDb(&m_param);
    endDialog(IDCANCEL);
}
