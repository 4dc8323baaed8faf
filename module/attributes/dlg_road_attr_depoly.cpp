#include "module/attributes/dlg_road_attr_depoly.h"

#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/strutil/strutil.h"
#include "module/frame/panel_support.h"
#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CDlgRoadAttrDepoly, CFlaxDlg)
ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_ROADATTR_LIST, &CDlgRoadAttrDepoly::OnBeginEditList)
ON_NOTIFY(LVN_ENDLABELEDIT, IDC_ROADATTR_LIST, &CDlgRoadAttrDepoly::OnEndEditList)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

constexpr wchar_t kAttrSection[] = L"道路扩展数据";
constexpr wchar_t kDefaultSection[] = L"DEFAULT";
constexpr wchar_t kEnumSection[] = L"ENUM";
constexpr wchar_t kHelpKeyword[] = L"道路绘制";
constexpr int kValueColumn = 3;

}  // namespace

CDlgRoadAttrDepoly::CDlgRoadAttrDepoly(CWnd* parent) : CFlaxDlg(IDD_ROADATTR, parent), m_pParentWnd(parent) {
    if (!CVelaDataSet::VGetGStandardOneFilePath(m_strIniPath, L"参数配置\\", L"道路扩展数据.ini", CVelaDataSet::VGetStandardName(), 1))
        m_strIniPath.clear();
}

CDlgRoadAttrDepoly::~CDlgRoadAttrDepoly() = default;

void CDlgRoadAttrDepoly::SetAttrData(const std::vector<std::wstring>& names, const std::vector<std::wstring>& descs,
                                     const std::vector<std::wstring>& values) {
    m_vecAttrName = names;
    m_vecAttrDesc = descs;
    m_vecAttrValue = values;
}

void CDlgRoadAttrDepoly::GetAttrData(std::vector<std::wstring>& names, std::vector<std::wstring>& descs,
                                     std::vector<std::wstring>& values) const {
    names = m_vecAttrName;
    descs = m_vecAttrDesc;
    values = m_vecAttrValue;
}

void CDlgRoadAttrDepoly::DoDataExchange(CDataExchange* dx) {
    CFlaxDlg::DoDataExchange(dx);
    DDX_Control(dx, IDC_ROADATTR_LIST, m_list);
}

bool CDlgRoadAttrDepoly::OnInitDialog() {
    if (!CFlaxDlg::OnInitDialog()) return false;
    m_list.deleteAllItems();
    m_list.setExtendedStyle(m_list.extendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FLATSB | LVS_EX_FULLROWSELECT);
    const double quarter = m_list.clientRect().width() / 4.0;
    const std::pair<const wchar_t*, double> columns[] = {{L"序号", 0.6}, {L"属性名称", 1.1}, {L"属性描述", 1.1}, {L"属性值", 1.4}};
    for (int c = 0; c < 4; ++c) m_list.insertColumn(c, columns[c].first, LVCFMT_CENTER, static_cast<int>(columns[c].second * quarter));

    PlaceBesideParent(*this, m_pParentWnd);
    FillGrid();
    return true;
}

void CDlgRoadAttrDepoly::FillGrid() {
    if (m_strIniPath.empty()) return;
    const fileutil::CIniFile ini(m_strIniPath, false);
    if (!ini.Problem().empty()) messageBox(L"道路属性文件无法读取：\n" + ini.Problem(), {}, MB_ICONWARNING);
    std::vector<std::wstring> names, descs;
    if (!ini.GetValue(kAttrSection, names, descs)) return;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const int row = m_list.insertItem(static_cast<int>(i), std::to_wstring(i + 1));
        m_list.setItemText(row, 1, names[i]);
        m_list.setItemText(row, 2, descs[i]);
        std::wstring value = ini.GetValue(kDefaultSection, names[i]);
        int at = -1;
        if (strutil::StrArrFindStr(m_vecAttrName, names[i], at) && at < static_cast<int>(m_vecAttrValue.size()))
            value = m_vecAttrValue[static_cast<std::size_t>(at)];
        m_list.setItemText(row, kValueColumn, value);
    }
}

void CDlgRoadAttrDepoly::OnBeginEditList(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    const int row = info->item.item;
    if (info->item.subItem != kValueColumn || row < 0 || row >= m_list.itemCount()) return;

    std::wstring allowed;
    if (!m_strIniPath.empty()) allowed = fileutil::CIniFile(m_strIniPath, false).GetValue(kEnumSection, m_list.itemText(row, 1));
    std::vector<std::wstring> entries;
    strutil::Str2StrArr(allowed, entries, L";");
    if (!allowed.empty() && !entries.empty()) {
        CSHInPlaceComboBox* list = m_list.ShowCellList(row, kValueColumn, CBS_DROPDOWNLIST);
        if (!list) return;
        const std::wstring current = m_list.itemText(row, kValueColumn);
        for (const std::wstring& entry : entries) list->addString(entry);
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i] == current) {
                list->setCurSel(static_cast<int>(i));
                break;
            }
        return;
    }
    m_list.EditCell(row, kValueColumn);  // with the cell's text, all selected
}

void CDlgRoadAttrDepoly::OnEndEditList(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
    if (info->item.subItem == kValueColumn && info->item.text) m_list.setItemText(info->item.item, kValueColumn, info->item.text);
}

void CDlgRoadAttrDepoly::OnOK() {
    EndCellEdit(m_list);  // a value still being typed counts
    m_vecAttrName.clear();
    m_vecAttrDesc.clear();
    m_vecAttrValue.clear();
    for (int row = 0; row < m_list.itemCount(); ++row) {
        m_vecAttrName.push_back(m_list.itemText(row, 1));
        m_vecAttrDesc.push_back(m_list.itemText(row, 2));
        m_vecAttrValue.push_back(m_list.itemText(row, kValueColumn));
    }
    endDialog(IDOK);
}

BOOL CDlgRoadAttrDepoly::OnHelpInfo(HELPINFO*) { return ShowHelpKeyword(kHelpKeyword); }
