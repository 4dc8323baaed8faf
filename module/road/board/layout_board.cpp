/*
 * Implements each CRoadBoard operation by walking m_layout's field table; field i is the control
 * IDC_BK_FIELD0 + i. The section list mirrors the keys of the layout's section in the
 * board-defaults INI file, where the DEFAULT key names the entry to select. Choosing an entry
 * fills the fields and description. Editing a field refreshes the totals and copies a left field
 * to its right partner. The numeric widths change only in CollectWidths, which OnInputRedWidth
 * runs before it spreads a new red-line width and applies the resulting section string. Failed INI
 * writes end in a message box.
 */
#include "module/road/board/layout_board.h"

#include <algorithm>

#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "module/frame/module_resources.h"
#include "module/resources/resource.h"
#include "module/road/board/board_text.h"
#include "module/road/board/red_line_spread.h"
#include "module/road/input_red_width_dlg.h"
#include "module/road/road_hdm_desc_dlg.h"

BEGIN_MESSAGE_MAP(CLayoutBoard, CRoadBoard)
ON_CBN_SELCHANGE(IDC_BK_SECTION, &CLayoutBoard::OnSelchangeSection)
ON_BN_CLICKED(IDC_BK_INPUTRED, &CLayoutBoard::OnInputRedWidth)
END_MESSAGE_MAP()

namespace {

constexpr wchar_t kDefaultKey[] = L"DEFAULT";
constexpr wchar_t kPlainEdition[] = L"云岫版";  // the edition whose section keys carry no description

// The field ids must be consecutive from IDC_BK_FIELD0 in every template, in the layout's
// left-to-right order.
int fieldId(std::size_t field) { return IDC_BK_FIELD0 + static_cast<int>(field); }

}  // namespace

CLayoutBoard::CLayoutBoard(int boardIndex, UINT templateId, CWnd* parent)
    : CRoadBoard(templateId, parent), m_layout(board::LayoutOf(boardIndex)) {
    // The base constructor has already stored DIMLFAC in dDimlfac, so the section (metres or
    // millimetres) follows the drawing's unit at construction.
    strIniSection = m_layout.sectionFor(dDimlfac);
}

CLayoutBoard::~CLayoutBoard() = default;

bool CLayoutBoard::CreateBoard(UINT templateId, CWnd* parent) { return create(static_cast<int>(templateId), parent); }

CComboBox& CLayoutBoard::SectionList() const { return *dlgItemAs<CComboBox>(IDC_BK_SECTION); }

std::vector<std::wstring> CLayoutBoard::FieldTexts() const {
    std::vector<std::wstring> texts;
    for (std::size_t i = 0; i < m_layout.longCount(); ++i) texts.push_back(dlgItemText(fieldId(i)));
    return texts;
}

void CLayoutBoard::SetField(std::size_t field, const std::wstring& text) { setDlgItemText(fieldId(field), text); }

bool CLayoutBoard::ReadSection(const std::wstring& section, std::vector<std::wstring>& keys, std::vector<std::wstring>& values) const {
    keys.clear();
    values.clear();
    // Both vectors are cleared first, so a missing file or a failed read leaves them empty and
    // returns false.
    return !strIniFile.empty() && fileutil::CIniFile(strIniFile, true).GetValue(section, keys, values);
}

// ---- the eight operations

void CLayoutBoard::InitSectionList() {
    if (strIniFile.empty()) return;
    std::vector<std::wstring> keys, values;
    ReadSection(strIniSection, keys, values);
    std::wstring defaultKey;
    // DEFAULT is taken out of the keys so it never becomes a list entry; its value is the key to
    // select, compared ignoring case.
    const auto def = std::find_if(keys.begin(), keys.end(), [](const std::wstring& k) { return strutil::EqualNoCase(k, kDefaultKey); });
    if (def != keys.end()) {
        defaultKey = values[static_cast<std::size_t>(def - keys.begin())];
        values.erase(values.begin() + (def - keys.begin()));
        keys.erase(def);
    }
    CComboBox& list = SectionList();
    list.resetContent();
    for (const std::wstring& key : keys) list.addString(strutil::StrTrim0(key));
    const auto chosen = std::find_if(keys.begin(), keys.end(), [&](const std::wstring& k) { return strutil::EqualNoCase(k, defaultKey); });
    // Without a DEFAULT, or when it names no key, the first entry is chosen. OnSelchangeSection
    // then fills the fields from the chosen entry.
    list.setCurSel(chosen == keys.end() ? 0 : static_cast<int>(chosen - keys.begin()));
    OnSelchangeSection();
}

void CLayoutBoard::RefreshTotalWidth() {
    double total = 0;
    for (const std::wstring& text : FieldTexts()) total += board::FoldedValue(text);
    // Each field counts with its folded value: "3", "16", "3" shows "22.0". The red-line width is
    // always written, while the total is written only for layouts that show it.
    const std::wstring shown = strutil::FormatFixed(total, 1);
    if (m_layout.showsTotal) setDlgItemText(IDC_BK_TOTAL, shown);
    setDlgItemText(IDC_BK_REDWIDTH, shown);
}

void CLayoutBoard::EnableControls(BOOL enable) {
    SectionList().enableWindow(enable != FALSE);
    for (std::size_t i = 0; i < m_layout.longCount(); ++i) dlgItem(fieldId(i))->enableWindow(enable != FALSE);
}

void CLayoutBoard::SaveSectionToIni() {
    if (strIniFile.empty()) return;
    double total = 0;
    std::wstring widths;
    for (const std::wstring& text : FieldTexts()) {
        // Fields "3", "2+1.5" and "3" build widths "3+3.5+3" and total 9.5, so the key becomes
        // "9.5(3+3.5+3)".
        widths += (widths.empty() ? L"" : L"+") + board::FoldedText(text);
        total += board::FoldedValue(text);
    }
    std::wstring key = board::NumberText(total) + L"(" + widths + L")";
    strDesc = dlgItemText(IDC_BK_DESC);
    // The description follows a ";" except in the plain edition or when it is empty;
    // ParseEntryText strips it again when the entry is chosen.
    if (!strutil::EqualNoCase(GetRoadVersion(), kPlainEdition) && !strDesc.empty()) key += L";" + strDesc;

    std::vector<std::wstring> keys, values;
    ReadSection(strIniSection, keys, values);
    fileutil::CIniFile ini(strIniFile, true);
    const bool known = std::any_of(keys.begin(), keys.end(), [&](const std::wstring& k) { return strutil::EqualNoCase(k, key); });
    // A key already present is not written again, matched ignoring case; a new one is added with
    // an empty value. In either case DEFAULT then names it. A failure of either write is reported.
    if (!(known || ini.SetValue(strIniSection, key, L"", true)) || !ini.SetValue(strIniSection, kDefaultKey, key, true))
        ReportSaveFailure();
}

void CLayoutBoard::CollectWidths() {
    // Every width is zeroed through the member table first, so widths that the layout has no field
    // for stay 0.
    for (double CRoadBoard::*member : board::kBoardWidths) this->*member = 0;
    dLeftGreen = dRightGreen = 0;
    const std::vector<std::wstring> texts = FieldTexts();
    strSection.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const board::BoardField& f = m_layout.fields[i];
        const double v = board::FoldedValue(texts[i]);
        // A field standing for two widths splits its value between them: "4" gives 2 and 2.
        if (f.otherHalf) this->*f.member = this->*f.otherHalf = v / 2;
        else this->*f.member = v;
        strSection += (i ? L"+" : L"") + board::FoldedText(texts[i]);
    }
    strDesc = dlgItemText(IDC_BK_DESC);
}

void CLayoutBoard::ApplySectionString(std::wstring section) {
    CComboBox& list = SectionList();
    std::vector<std::wstring> stored;
    // Stored keys are loaded only into an empty list. With entries already present, no match is
    // searched and the normalised key is appended as a new entry.
    if (list.count() == 0) {
        std::vector<std::wstring> keys, values;
        ReadSection(strIniSection, keys, values);
        for (const std::wstring& key : keys)
            if (!strutil::EqualNoCase(key, kDefaultKey)) stored.push_back(key), list.addString(key);
    }
    const std::wstring widths = board::WidthList(section);
    strDesc.clear();
    setDlgItemText(IDC_BK_DESC, L"");
    // The description is cleared before the fields are filled, so a description belonging to the
    // previous entry does not survive.
    FillFields(widths);
    double total = 0;
    // Each element adds its leading number: "3+16+3" gives 22, so the entry to match or add is
    // "22(3+16+3)".
    for (const std::wstring& element : board::SplitWidths(widths)) total += strutil::LeadingNumber(element).value_or(0.0);

    const std::wstring normalised = board::NumberText(total) + L"(" + widths + L")";
    const auto found = std::find_if(stored.begin(), stored.end(), [&](const std::wstring& k) { return strutil::EqualNoCase(k, normalised); });
    list.setCurSel(found != stored.end() ? static_cast<int>(found - stored.begin()) : list.addString(normalised));
    RefreshTotalWidth();
}

void CLayoutBoard::SetDefaultsByRedWidth() {
    CComboBox& list = SectionList();
    if (strIniFile.empty() || list.curSel() < 0) return;
    // The chosen entry's red-line width is the name before "(": "22(3+16+3);desc" gives 22.
    const double redWidth = strutil::LeadingNumber(board::ParseNamedSection(list.lbText(list.curSel())).name).value_or(0.0);
    // An entry without a usable red-line width (below 0.01) changes no DEFAULT.
    if (redWidth < 0.01) return;
    fileutil::CIniFile ini(strIniFile, true);
    // All four layouts are set, this board's own included, each in its section for the current
    // DIMLFAC; a layout whose section cannot be read is skipped.
    for (int layout = 0; layout < 4; ++layout) {
        const std::wstring section = board::LayoutOf(layout).sectionFor(dDimlfac);
        std::vector<std::wstring> keys, values;
        if (!ReadSection(section, keys, values)) continue;
        // The key whose red-line width is nearest; the first of equally near ones. Keys that hold no
        // width ("DEFAULT" itself) are no candidates.
        std::wstring nearest;
        double best = 0;
        for (const std::wstring& key : keys) {
            const auto width = strutil::LeadingNumber(key);
            if (!width) continue;
            const double distance = std::abs(*width - redWidth);
            // For red width 22, keys "20(...)" and "24(...)" are both 2 away, so the first is
            // kept. When no key holds a width, DEFAULT is written empty.
            if (nearest.empty() || distance < best) nearest = key, best = distance;
        }
        // The first failed write stops the remaining layouts and is reported.
        if (!ini.SetValue(section, kDefaultKey, nearest, true)) return ReportSaveFailure();
    }
}

void CLayoutBoard::ReportSaveFailure() {
    host::ui::messageBox(L"板块默认值无法保存：\n" + fileutil::LastWriteError(), {}, MB_ICONSTOP);
}

void CLayoutBoard::SetSectionDesc(std::wstring desc) {
    strDesc = std::move(desc);
    setDlgItemText(IDC_BK_DESC, strDesc);
}

// ---- fields

void CLayoutBoard::FillFields(const std::wstring& widths) {
    const std::vector<std::wstring> parts = board::SplitWidths(widths);
    std::size_t first = 0;
    // A list of the short count starts at field 1, leaving field 0 and the fields after the list,
    // the green belts, as they were.
    if (parts.size() == m_layout.shortCount()) first = 1;
    else if (parts.size() != m_layout.longCount()) return;
    for (std::size_t i = 0; i < parts.size(); ++i) SetField(first + i, board::FoldedText(strutil::StrTrim0(parts[i])));
}

void CLayoutBoard::CopyToPartner(std::size_t left) {
    const int right = m_layout.partnerOf(left);
    if (right < 0) return;
    const std::vector<std::wstring> texts = FieldTexts();
    // Texts that already match, ignoring case, are left alone, and the totals are not recomputed.
    if (strutil::EqualNoCase(texts[static_cast<std::size_t>(right)], texts[left])) return;
    SetField(static_cast<std::size_t>(right), texts[left]);
    RefreshTotalWidth();
}

// ---- handlers

bool CLayoutBoard::OnCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const unsigned code = HIWORD(wParam);
    // The fields exist from the template's creation on, but the board answers them once it is made.
    if (isWindow() && dlgItem(IDC_BK_DESC) && id >= IDC_BK_FIELD0 && id < fieldId(m_layout.longCount())) {
        const std::size_t field = static_cast<std::size_t>(id - IDC_BK_FIELD0);
        if (code == EN_CHANGE) OnChangeField(field);
        else if (code == EN_SETFOCUS) OnSetFocusPartner(field);
    }
    // The base handler always runs as well, so the message map still sees every command.
    return CRoadBoard::OnCommand(wParam, lParam);
}

bool CLayoutBoard::PreTranslateMessage(MSG& message) {
    // The description field is read-only: a double click on it opens the description dialog.
    if (message.id == WM_LBUTTONDBLCLK && dlgItem(IDC_BK_DESC) && message.window == dlgItem(IDC_BK_DESC)->handle()) {
        OnDblClkDesc();
        // Returning true consumes the double click, so the read-only field does not handle it.
        return true;
    }
    return CRoadBoard::PreTranslateMessage(message);
}

void CLayoutBoard::OnSelchangeSection() {
    CComboBox& list = SectionList();
    if (list.curSel() < 0) return;
    const std::wstring entry = list.lbText(list.curSel());
    const board::EntryText parsed = board::ParseEntryText(entry);
    setDlgItemText(IDC_BK_DESC, parsed.description);
    strDesc = parsed.description;
    // An entry whose width count fits neither form leaves the fields unchanged.
    FillFields(parsed.widths);

    std::vector<std::wstring> keys, values;
    ReadSection(strIniSection, keys, values);
    // strSectionNo changes only when the entry text matches a key ignoring case; otherwise it
    // keeps its earlier value.
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (strutil::EqualNoCase(keys[i], entry)) {
            strSectionNo = values[i];
            break;
        }
    RefreshTotalWidth();
    setDlgItemText(IDC_BK_DESC, strDesc);
}

void CLayoutBoard::OnInputRedWidth() {
    // The widths as the fields hold them now: typed values since the host last read the board count.
    CollectWidths();
    CInputRedWidthDlg dlg;
    // The current red-line width comes from the widths just collected and is shown as the dialog's
    // start value.
    dlg.m_dRedWidth = board::NineWidths(*this);
    {
        // The module's resources are current only while the modal dialog runs; Cancel leaves the
        // board untouched.
        CModuleResourceOverride resources;
        if (dlg.DoModal() != IDOK) return;
    }
    // No result means the spread would make a sidewalk, the left motor lane or the remaining lane
    // negative.
    const auto spread = board::SpreadRedLineWidth(m_layout, *this, dlg.m_dRedWidth);
    if (!spread) {
        messageBox(L"输入的值不合法,请重新输入!", {}, MB_ICONSTOP);
        return;
    }
    ApplySectionString(*spread);
}

void CLayoutBoard::OnChangeField(std::size_t field) {
    RefreshTotalWidth();
    // The totals are refreshed first; CopyToPartner returns at once for a field without a right
    // partner.
    CopyToPartner(field);
}

void CLayoutBoard::OnSetFocusPartner(std::size_t field) {
    // Only a right partner has a left field here; other fields get a negative value and nothing
    // happens.
    const int left = m_layout.mirroredFrom(field);
    if (left >= 0) CopyToPartner(static_cast<std::size_t>(left));
}

void CLayoutBoard::OnDblClkDesc() {
    CRoadHdmDescDlg dlg;
    dlg.SetDescText(dlgItemText(IDC_BK_DESC));
    CModuleResourceOverride resources;
    // Only the field text changes on OK. strDesc picks it up later, when CollectWidths or
    // SaveSectionToIni reads the field.
    if (dlg.DoModal() == IDOK) setDlgItemText(IDC_BK_DESC, dlg.GetDescText());
}
