/*
 * Holds what the road dialogs' controls show and moves it between the controls, the road class
 * list and the record. HasDataFile is true only while the shared class list is non-empty, so
 * LoadDataFile must run before the lists are filled: each Fill and count method then chooses
 * between the file's classes and the built-in roadtables. Entry turns the selected indices into
 * default widths and enabled states. SumOfWidths gives the red-line width. Handlers check the
 * Quiet counter, so notifications raised while the form writes controls are ignored.
 * CopyHandedRoadFields copies a fixed set of fields by name through the record table.
 */
#include "module/road/road_section_form.h"

#include <algorithm>
#include <stdexcept>

#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "module/resources/resource.h"

using roadtables::WidthSlot;

// Slot i of m_widths is shown in kWidthEdits[i]; Exchange, ShowWidths and SetCtrlValid all index
// both arrays with the same slot.
const std::array<int, roadtables::kWidthCount> CRoadSectionForm::kWidthEdits = {
    IDC_ROAD_EDIT_LEFTMOTOR, IDC_ROAD_EDIT_RIGHTMOTOR, IDC_ROAD_EDIT_LEFTNONMOTOR, IDC_ROAD_EDIT_RIGHTNONMOTOR, IDC_ROAD_EDIT_LEFTWALK,
    IDC_ROAD_EDIT_RIGHTWALK, IDC_ROAD_EDIT_LEFTSEP,   IDC_ROAD_EDIT_MIDSEP,       IDC_ROAD_EDIT_RIGHTSEP};

// Only these four right-hand edits are mirrored; the middle separator has no twin, so MirrorTwin
// returns false for it.
const std::array<CRoadSectionForm::Twin, 4> CRoadSectionForm::kTwins = {{{IDC_ROAD_EDIT_RIGHTMOTOR, IDC_ROAD_EDIT_LEFTMOTOR},
                                                                          {IDC_ROAD_EDIT_RIGHTNONMOTOR, IDC_ROAD_EDIT_LEFTNONMOTOR},
                                                                          {IDC_ROAD_EDIT_RIGHTWALK, IDC_ROAD_EDIT_LEFTWALK},
                                                                          {IDC_ROAD_EDIT_RIGHTSEP, IDC_ROAD_EDIT_LEFTSEP}}};

namespace {

constexpr double kOffsetMin = -0.00001;
constexpr double kOffsetMax = 1000000;

// True only for 0 <= index < size: with a size of 3, both -1 and 3 give false, so a combo that
// selects nothing never indexes the list.
template <class T>
bool within(int index, const std::vector<T>& list) {
    return index >= 0 && index < static_cast<int>(list.size());
}

}  // namespace

// The form keeps references to the dialog and the class list, so both must outlive it.
CRoadSectionForm::CRoadSectionForm(CDialog& dialog, RoadData::RoadClassList& classes, std::function<bool()> flashTotalWidth)
    : m_dialog(dialog), m_classes(classes), m_flashTotalWidth(std::move(flashTotalWidth)) {}

void CRoadSectionForm::LoadDataFile() {
    RoadData::RoadClassList read;
    std::wstring problem;
    // problem is filled only when the read fails; the list read so far still replaces the old one
    // below.
    RoadData::LoadRoadDataFile(read, &problem);
    // The built-in tables stand in; the planner hears why.
    if (!problem.empty()) host::ui::messageBox(L"道路数据文件无法读取：\n" + problem, {}, MB_ICONWARNING);
    // The old list is replaced even when the new one is empty, so the built-in tables take over
    // from then on.
    m_classes = std::move(read);
}

CComboBox& CRoadSectionForm::Combo(int id) const {
    auto* combo = m_dialog.dlgItemAs<CComboBox>(id);
    // A wrong control id is raised as a framework error rather than returning a null reference.
    if (!combo) throw host::ui::FrameworkError("road form: control " + std::to_string(id) + " is not a combo box");
    return *combo;
}

void CRoadSectionForm::SetText(int id, const std::wstring& text) {
    const Quiet quiet(*this);
    // The text is written only when it differs, and inside Quiet, so the change notification it
    // raises does not reach the handlers.
    if (CWnd* control = m_dialog.dlgItem(id); control && control->text() != text) control->setText(text);
}

void CRoadSectionForm::Enable(int id, bool enable) {
    if (CWnd* control = m_dialog.dlgItem(id)) control->enableWindow(enable);
}

// Quiet covers the whole exchange, since showing values sets edit texts and fires their change
// handlers.
void CRoadSectionForm::Exchange(CDataExchange* dx, bool limitOffsets) {
    const Quiet quiet(*this);
    DDX_Text(dx, IDC_ROAD_EDIT_NAME, m_strRoadName);
    DDX_CBIndex(dx, IDC_ROAD_CMB_TERM, m_nTerm);
    DDX_CBIndex(dx, IDC_ROAD_CMB_TYPE, m_nRoadType);
    DDX_CBIndex(dx, IDC_ROAD_CMB_GRADE, m_nGrade);
    DDX_CBIndex(dx, IDC_ROAD_CMB_BOARD, m_nBoard);
    DDX_Check(dx, IDC_ROAD_CHECK_REDONLY, m_bDrawRed);
    // The red-line width is shown to three decimals, as it is computed.
    if (dx->saveAndValidate()) DDX_Text(dx, IDC_ROAD_EDIT_REDWIDTH, m_dRedWidth);
    else ShowRedWidth();
    for (int slot = 0; slot < roadtables::kWidthCount; ++slot) DDX_Text(dx, kWidthEdits[slot], m_widths[slot]);
    DDX_Text(dx, IDC_ROAD_EDIT_LEFTREDEXT, m_dLeftRedExt);
    // With limitOffsets false, any offset the caller handed in passes unchecked.
    if (limitOffsets) DDV_MinMaxDouble(dx, m_dLeftRedExt, kOffsetMin, kOffsetMax);
    DDX_Text(dx, IDC_ROAD_EDIT_RIGHTREDEXT, m_dRightRedExt);
    if (limitOffsets) DDV_MinMaxDouble(dx, m_dRightRedExt, kOffsetMin, kOffsetMax);
}

// ---- lists

void CRoadSectionForm::FillTerms() {
    CComboBox& terms = Combo(IDC_ROAD_CMB_TERM);
    terms.resetContent();
    for (std::wstring_view term : roadtables::terms()) terms.addString(term);
    terms.setCurSel(m_nTerm);
}

void CRoadSectionForm::FillRoadTypes() {
    CComboBox& types = Combo(IDC_ROAD_CMB_TYPE);
    types.resetContent();
    // The road type list comes from the data file's class names when there is one, and otherwise
    // from the built-in road types.
    if (HasDataFile())
        for (const RoadData::CRoadClassData& c : m_classes) types.addString(c.name);
    else
        for (std::wstring_view name : roadtables::roadTypes()) types.addString(name);
    types.setCurSel(m_nRoadType);
}

void CRoadSectionForm::FillGrades() {
    CComboBox& grades = Combo(IDC_ROAD_CMB_GRADE);
    grades.resetContent();
    // With the data file but a road type outside the class list, the grade list stays empty.
    if (!HasDataFile())
        for (std::wstring_view name : roadtables::grades(m_nRoadType)) grades.addString(name);
    else if (within(m_nRoadType, m_classes))
        for (const RoadData::CRoadGradeData& g : m_classes[static_cast<std::size_t>(m_nRoadType)].grades) grades.addString(g.name);
    grades.setCurSel(m_nGrade);
}

void CRoadSectionForm::FillBoards() {
    CComboBox& boards = Combo(IDC_ROAD_CMB_BOARD);
    boards.resetContent();
    if (!HasDataFile()) {
        for (std::wstring_view name : roadtables::boards(m_nRoadType, m_nGrade)) boards.addString(name);
    } else if (within(m_nRoadType, m_classes)) {
        const auto& grades = m_classes[static_cast<std::size_t>(m_nRoadType)].grades;
        if (within(m_nGrade, grades))
            for (const RoadData::CRoadBroadData& b : grades[static_cast<std::size_t>(m_nGrade)].boards) boards.addString(b.name);
    }
    boards.setCurSel(m_nBoard);
}

// The grade and board counts follow the same source and bounds checks as FillGrades and
// FillBoards, so each count matches what the list shows.
int CRoadSectionForm::GradeCount() const {
    if (!HasDataFile()) return static_cast<int>(roadtables::grades(m_nRoadType).size());
    return within(m_nRoadType, m_classes) ? static_cast<int>(m_classes[static_cast<std::size_t>(m_nRoadType)].grades.size()) : 0;
}

int CRoadSectionForm::BoardCount() const {
    if (!HasDataFile()) return static_cast<int>(roadtables::boards(m_nRoadType, m_nGrade).size());
    if (!within(m_nRoadType, m_classes)) return 0;
    const auto& grades = m_classes[static_cast<std::size_t>(m_nRoadType)].grades;
    return within(m_nGrade, grades) ? static_cast<int>(grades[static_cast<std::size_t>(m_nGrade)].boards.size()) : 0;
}

// A negative index, meaning no selection, gives code 0, the same as the first type.
int CRoadSectionForm::RoadTypeCode() const {
    if (!HasDataFile()) return std::max(m_nRoadType, 0);
    if (!within(m_nRoadType, m_classes)) return std::max(m_nRoadType, 0);
    return roadtables::roadTypeCode(m_classes[static_cast<std::size_t>(m_nRoadType)].name);
}

// ---- widths

std::optional<roadtables::DefaultWidths> CRoadSectionForm::Entry() {
    // A negative type makes no probe; the uint16 cast below needs m_nRoadType >= 0.
    if (m_nRoadType < 0) return std::nullopt;
    ROADPARAM probe;
    probe.nRoadType = static_cast<std::uint16_t>(m_nRoadType);
    probe.nGrade = RecordIndex(m_nGrade);
    probe.nBoard = RecordIndex(m_nBoard);
    std::optional<roadtables::DefaultWidths> entry =
        roadtables::defaultWidths(probe, HasDataFile() ? &m_classes : nullptr, GetSysVarDimlfac());
    // The form takes over the probe's corrected indices only with the data file; without it the
    // lists are left as they are.
    if (entry && HasDataFile()) {
        // An index outside its list is the first entry's, and the list says so.
        if (m_nGrade != probe.nGrade) Combo(IDC_ROAD_CMB_GRADE).setCurSel(m_nGrade = probe.nGrade);
        if (m_nBoard != probe.nBoard) Combo(IDC_ROAD_CMB_BOARD).setCurSel(m_nBoard = probe.nBoard);
    }
    return entry;
}

// Only the widths change here; the caller refreshes the total, as
// CRoadParamDlg::SetDefaultRoadWidth does.
bool CRoadSectionForm::SetDefaultRoadWidth() {
    const std::optional<roadtables::DefaultWidths> entry = Entry();
    if (!entry) return false;
    m_widths = entry->widths;
    ShowWidths();
    return true;
}

// Without an entry the edits keep their current enabled states.
void CRoadSectionForm::SetCtrlValid() {
    if (const std::optional<roadtables::DefaultWidths> entry = Entry())
        for (int slot = 0; slot < roadtables::kWidthCount; ++slot) Enable(kWidthEdits[slot], entry->enabled[slot]);
}

double CRoadSectionForm::SumOfWidths() const {
    double sum = 0;
    for (double w : m_widths) sum += w;
    return Rounded(sum);
}

// Rounds through text: a sum of 7.0004 is formatted to "7.000" and read back as 7.0, so it
// compares equal to a shown width; an unparsable text gives 0.
double CRoadSectionForm::Rounded(double width) { return strutil::ParseNumber(strutil::FormatFixed(width, 3)).value_or(0.0); }

// A red-line width of 24 gives both sidewalks 12 and the other seven widths 0.
void CRoadSectionForm::SplitRedWidthToSidewalks() {
    m_widths.fill(0);
    m_widths[WidthSlot::LeftWalk] = m_widths[WidthSlot::RightWalk] = m_dRedWidth / 2;
}

void CRoadSectionForm::EnableWidthEdits(bool enable) {
    for (int id : kWidthEdits) Enable(id, enable);
}

void CRoadSectionForm::ShowWidths() {
    for (int slot = 0; slot < roadtables::kWidthCount; ++slot) SetText(kWidthEdits[slot], host::ui::formatReal(m_widths[slot]));
}

// Only the sidewalks are rewritten, so widths typed but not yet taken stay in their edits.
void CRoadSectionForm::ShowSidewalks() {
    for (WidthSlot slot : {WidthSlot::LeftWalk, WidthSlot::RightWalk}) SetText(kWidthEdits[slot], host::ui::formatReal(m_widths[slot]));
}

void CRoadSectionForm::ShowRedWidth() { SetText(IDC_ROAD_EDIT_REDWIDTH, strutil::FormatFixed(m_dRedWidth, 3)); }

void CRoadSectionForm::WidthsFromRecord(const ROADPARAM& record) {
    // Copies by the record's member pointers, in the order of kRoadWidths.
    for (std::size_t slot = 0; slot < records::kRoadWidths.size(); ++slot) m_widths[slot] = record.*records::kRoadWidths[slot];
}

void CRoadSectionForm::WidthsToRecord(ROADPARAM& record) const {
    // setWidths writes the nine widths; the two offsets are written separately below.
    roadtables::setWidths(record, m_widths);
    record.dLeftRedExt = m_dLeftRedExt;
    record.dRightRedExt = m_dRightRedExt;
}

double CRoadSectionForm::LaneWidths(const ROADPARAM& r) { return r.dLeftMotor + r.dRightMotor + r.dLeftNonMotor + r.dRightNonMotor; }

bool CRoadSectionForm::MirrorTwin(int rightEdit) {
    const auto twin = std::find_if(kTwins.begin(), kTwins.end(), [&](const Twin& t) { return t.right == rightEdit; });
    if (twin == kTwins.end()) return false;
    // The right edit gets the left edit's text as shown, so a number not yet taken is copied as
    // well.
    SetText(twin->right, m_dialog.dlgItemText(twin->left));
    return true;
}

void CRoadSectionForm::OnWidthChanged(int edit) {
    if (IsQuiet()) return;
    // "3." waits and leaves the total as it was; "3.5" refreshes it through the dialog.
    if (!WaitsForMoreInput(m_dialog.dlgItemText(edit))) m_flashTotalWidth();
}

void CRoadSectionForm::OnRightWidthFocused(int edit) {
    if (IsQuiet()) return;
    if (MirrorTwin(edit)) m_flashTotalWidth();
}

void CRoadSectionForm::OnChangeRedWidth() {
    if (IsQuiet()) return;
    const std::wstring text = m_dialog.dlgItemText(IDC_ROAD_EDIT_REDWIDTH);
    // An emptied red-line edit is filled again with the sum of the nine widths.
    if (text.empty()) {
        m_flashTotalWidth();
        return;
    }
    // updateData takes every control, including the switch, so m_bDrawRed below is current.
    if (WaitsForMoreInput(text) || !m_dialog.updateData(true)) return;
    // With the switch off, the typed red-line width changes no width.
    if (!m_bDrawRed) return;
    SplitRedWidthToSidewalks();
    ShowSidewalks();
}

void CRoadSectionForm::OnChangeRoadName() {
    if (!IsQuiet()) m_dialog.updateData(true);
}

bool CRoadSectionForm::IsWidthEdit(int id) { return std::find(kWidthEdits.begin(), kWidthEdits.end(), id) != kWidthEdits.end(); }

// ---- the handed fields

void CopyHandedRoadFields(const ROADPARAM& from, ROADPARAM& to) {
    // Each name must be a field of roadParamTable; a missing one throws logic_error on the first
    // call.
    static constexpr const wchar_t* kHanded[] = {
        L"nTerm",        L"nRoadType",    L"nGrade",      L"nBoard",          L"dLeftMotor",      L"dRightMotor",   L"dLeftNonMotor",
        L"dRightNonMotor", L"dLeftWalk",  L"dRightWalk",  L"dLeftSep",        L"dMidSep",         L"dRightSep",     L"dLeftRedExt",
        L"dRightRedExt", L"nCornerType",  L"nTurnRadiusType", L"dTurnRadius", L"nCrossType",      L"nCrossRadiusType", L"dCrossRadius",
        L"bMarkCurve",   L"bMarkCorner",  L"szCornerMark", L"strRoadName"};
    const records::RecordTable<ROADPARAM>& table = records::roadParamTable();
    for (const wchar_t* name : kHanded) {
        const records::Field<ROADPARAM>* field = table.find(name);
        if (!field) throw std::logic_error("ROADPARAM has no field of a handed name");
        // Each value goes through the table's get and set accessors, one field at a time, into to.
        field->set(to, field->get(from));
    }
}

// A negative index, which a combo gives when nothing is selected, becomes 0.
std::uint16_t RecordIndex(int index) { return static_cast<std::uint16_t>(std::max(index, 0)); }
