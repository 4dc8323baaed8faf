#include "module/crossing/jck_data_set_dlg.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "addon/fileutil/files.h"
#include "addon/planbase/planbase.h"
#include "addon/strutil/strutil.h"
#include "module/frame/module_resources.h"
#include "module/frame/panel_support.h"
#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CJCKDataSetDlg, CAcUiDialog)
ON_BN_CLICKED(IDC_JCK_BTN_INSERT, &CJCKDataSetDlg::OnBnClickedInsert)
ON_BN_CLICKED(IDC_JCK_BTN_RESUME, &CJCKDataSetDlg::OnBnClickedResume)
ON_BN_CLICKED(IDC_JCK_BTN_OPEN, &CJCKDataSetDlg::OnBnClickedOpen)
ON_BN_CLICKED(IDC_JCK_BTN_SAVEAS, &CJCKDataSetDlg::OnBnClickedSaveAs)
ON_NOTIFY(LVN_ENDLABELEDIT, IDC_JCK_LIST, &CJCKDataSetDlg::OnEndEditList)
ON_NOTIFY(NM_RCLICK, IDC_JCK_LIST, &CJCKDataSetDlg::OnRClickList)
ON_WM_CONTEXTMENU()
ON_COMMAND(ID_JCK_DELETE, &CJCKDataSetDlg::OnDeleteWidth)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

constexpr int kColumnWidth = 60;
constexpr int kRowHeight = 30;
constexpr int kListType = CKs_Listctrl::kTypeGridLines | CKs_Listctrl::kTypeCellEdit;  // 65
constexpr double kMaxWidth = 99999999999.0;
constexpr wchar_t kHelpKeyword[] = L"交叉口参数";

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool sameWidth(double a, double b) { return std::fabs(a - b) < CKsRoadJckData::kTolerance; }
std::wstring shown(double value) { return strutil::FormatFixed(value, 1); }

}  // namespace

CJCKDataSetDlg::CJCKDataSetDlg(CWnd* parent) : CAcUiDialog(IDD_JCKDATASET, parent), m_pParentWnd(parent) {}

CJCKDataSetDlg::CellCheck CJCKDataSetDlg::CheckCellText(const std::wstring& text) {
    if (text.empty() || !(isDigit(text[0]) || text[0] == L'-')) return kCellNotNumber;
    bool point = false;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (isDigit(text[i])) continue;
        if (text[i] == L'.' && !point) {
            point = true;
            continue;
        }
        return kCellNotNumber;
    }
    if (text[0] == L'-') return kCellNotPositive;  // "-" reads as 0, the rest is negative or 0
    // Digits that no double holds (hundreds of them) are out of range, not 0: no number to store.
    const std::optional<double> value = strutil::ParseNumber(text);
    if (!value) return kCellNotNumber;
    return *value > 0 ? kCellNumber : kCellNotPositive;
}

double CJCKDataSetDlg::CellValue(const std::wstring& text) { return strutil::LeadingNumber(text).value_or(0.0); }

void CJCKDataSetDlg::DoDataExchange(CDataExchange* dx) {
    CAcUiDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_JCK_LIST, m_list);
    DDX_Text(dx, IDC_JCK_EDIT_WIDTH, m_dNewWidth);
    DDV_MinMaxDouble(dx, m_dNewWidth, 0, kMaxWidth);
}

bool CJCKDataSetDlg::OnInitDialog() {
    CAcUiDialog::OnInitDialog();
    if (m_pParentWnd) {
        setIcon(m_pParentWnd->icon(true), true);
        setIcon(m_pParentWnd->icon(false), false);
    }
    // The grid is set up even when the file cannot be read, so that a table restored or opened
    // later has its width column.
    m_list.SetRowHeight(kRowHeight);
    m_list.SetListCtrlType(kListType);
    m_list.insertColumn(0, L"路宽", LVCFMT_LEFT, kColumnWidth);
    if (m_data.ReadFromFile(m_strFilePath)) Redraw();

    PlaceBesideParent(*this, m_pParentWnd);
    return true;
}

// ---- the grid

void CJCKDataSetDlg::Redraw() {
    m_list.DeleteAllItems();
    m_rows.clear();
    m_edited.clear();
    std::vector<double> widths;
    m_data.GetLKArr(widths);
    std::sort(widths.begin(), widths.end());

    // A column for every width that has none, before the first column of a greater width.
    for (double width : widths) {
        if (std::any_of(m_columnWidths.begin(), m_columnWidths.end(), [&](double c) { return sameWidth(c, width); })) continue;
        const auto at = std::find_if(m_columnWidths.begin(), m_columnWidths.end(), [&](double c) { return c > width; });
        const int column = static_cast<int>(at - m_columnWidths.begin()) + 1;
        m_columnWidths.insert(at, width);
        m_list.insertColumn(column, shown(width), LVCFMT_LEFT, kColumnWidth);
    }
    // No column for a width that is gone.
    for (int k = static_cast<int>(m_columnWidths.size()) - 1; k >= 0; --k) {
        const double column = m_columnWidths[static_cast<std::size_t>(k)];
        if (std::none_of(widths.begin(), widths.end(), [&](double w) { return sameWidth(w, column); })) {
            m_list.deleteColumn(k + 1);
            m_columnWidths.erase(m_columnWidths.begin() + k);
        }
    }

    const int columns = m_list.columnCount();
    for (double width : widths) {
        std::vector<double> radii;
        if (!m_data.GetData(width, radii)) continue;
        const int row = m_list.insertItem(static_cast<int>(m_rows.size()), shown(width));
        m_list.SetCellType(row, 0, CKs_Listctrl::kCellReadOnly);
        for (int j = 1; j < columns; ++j) {
            const bool hasRadius = j <= static_cast<int>(radii.size());
            if (hasRadius) m_list.setItemText(row, j, shown(radii[static_cast<std::size_t>(j - 1)]));
            m_list.SetCellType(row, j, hasRadius ? CKs_Listctrl::kCellEdit : CKs_Listctrl::kCellReadOnly);
        }
        m_rows.push_back({width, std::move(radii)});
    }
    m_list.invalidate();
}

void CJCKDataSetDlg::CollectGrid() {
    const int rows = std::min(m_list.itemCount(), static_cast<int>(m_rows.size()));
    for (int i = 0; i < rows; ++i) {
        const Row& row = m_rows[static_cast<std::size_t>(i)];
        const int last = std::min(m_list.columnCount() - 1, i + 1);
        std::vector<double> radii;
        for (int j = 1; j <= last; ++j) {
            const bool exact = !m_edited.count({i, j}) && j - 1 < static_cast<int>(row.radii.size());
            radii.push_back(exact ? row.radii[static_cast<std::size_t>(j - 1)] : CellValue(m_list.itemText(i, j)));
        }
        if (static_cast<int>(radii.size()) == i + 1) m_data.SetData(row.width, radii);
    }
}

bool CJCKDataSetDlg::CloseEditor() {
    m_list.EndEdit();
    return !m_list.IsEditing();  // a refused text opened the cell again
}

bool CJCKDataSetDlg::WriteTable(const std::wstring& path) {
    if (m_data.WriteToFile(path)) return true;
    messageBox(L"交叉口参数文件无法保存：\n" + fileutil::LastWriteError(), {}, MB_ICONSTOP);
    return false;
}

void CJCKDataSetDlg::OnEndEditList(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if (!info->item.text) return;
    const std::wstring text = info->item.text;
    const int row = info->item.item;
    const int column = info->item.subItem;
    const CellCheck check = CheckCellText(text);
    if (check != kCellNumber) {
        messageBox(check == kCellNotNumber ? L"当前项目必须是数字" : L"当前项目必须是大于0", {}, MB_ICONSTOP);
        m_list.EditCell(row, column, text);  // the user stays in the cell
        return;
    }
    m_edited.insert({row, column});
    *result = 1;
}

// ---- buttons

void CJCKDataSetDlg::OnBnClickedInsert() {
    if (!updateData(true)) return;
    const auto editing = m_list.GetEditingCell();
    if (!CloseEditor()) return;
    CollectGrid();
    // The edit takes 0, which is no width; saying that it exists already would mislead.
    const bool positive = m_dNewWidth > 0;
    if (!positive || !m_data.InsertLK(m_dNewWidth)) {
        messageBox(positive ? L"当前路宽已经存在" : L"当前项目必须是大于0", {}, MB_ICONSTOP);
        if (editing) m_list.EditCell(editing->first, editing->second);
        return;
    }
    Redraw();
}

void CJCKDataSetDlg::OnBnClickedResume() {
    if (messageBox(L"确定要恢复默认值吗？", {}, MB_YESNO | MB_ICONSTOP) != IDYES) return;
    m_data.ResumeData();
    Redraw();
}

void CJCKDataSetDlg::OnBnClickedOpen() {
    if (!CloseEditor()) return;
    CFileDialog dialog(true, L"ss", L"", OFN_HIDEREADONLY, L"Vela CrossData|*.ss", this);
    if (dialog.doModal() != IDOK) return;
    CollectGrid();  // a file that cannot be read leaves the table, with the grid's edits, as it was
    m_data.ReadFromFile(dialog.pathName());
    Redraw();
}

void CJCKDataSetDlg::OnBnClickedSaveAs() {
    if (!CloseEditor()) return;
    CFileDialog dialog(false, L"ss", L"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"Vela CrossData File As (*.ss)|*.ss||", this);
    if (dialog.doModal() != IDOK) return;
    CollectGrid();
    WriteTable(dialog.pathName());
}

void CJCKDataSetDlg::OnOK() {
    if (!CloseEditor()) return;
    CollectGrid();
    if (!WriteTable(m_strFilePath)) return;  // the user can still save the table elsewhere
    endDialog(IDOK);
}

// ---- the context menu

void CJCKDataSetDlg::OnRClickList(NMHDR* header, LRESULT* result) {
    // Only a row under the mouse can be deleted: a click beside the rows forgets the last one.
    m_nClickRow = reinterpret_cast<NMITEMACTIVATE*>(header)->item;
    *result = 0;
}

void CJCKDataSetDlg::OnContextMenu(CWnd* window, CPoint screenPoint) {
    if (window != &m_list || m_nClickRow < 0 || m_nClickRow >= static_cast<int>(m_rows.size())) return;
    CMenu menu;
    if (!menu.load(IDR_MENU_JCK)) return;
    CMenu* popup = menu.subMenu(0);
    if (!popup) return;
    const double width = m_rows[static_cast<std::size_t>(m_nClickRow)].width;
    popup->modifyMenu(0, MF_BYPOSITION | MF_STRING, ID_JCK_DELETE, L"删除" + strutil::FormatFixed(width, 2) + L"路宽项");
    popup->trackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screenPoint.x, screenPoint.y, this);
}

void CJCKDataSetDlg::OnDeleteWidth() {
    if (!CloseEditor() || m_nClickRow < 0 || m_nClickRow >= static_cast<int>(m_rows.size())) return;
    CollectGrid();
    m_data.DelLK(m_rows[static_cast<std::size_t>(m_nClickRow)].width);
    m_nClickRow = -1;
    Redraw();
}

BOOL CJCKDataSetDlg::OnHelpInfo(HELPINFO*) { return ShowHelpKeyword(kHelpKeyword); }

int CJCKDataSetDlg::EditCurrentTable(CWnd& parent) {
    const std::wstring path = CrossingTableFile();
    if (path.empty()) {
        parent.messageBox(L"配置文件读取失败!", {}, MB_ICONSTOP);
        return IDCANCEL;
    }
    const CModuleResourceOverride resources;
    CJCKDataSetDlg table(&parent);
    table.SetFilePath(path);
    return table.DoModal();
}
