#include "module/crossing/angle_set_dlg.h"

#include <vector>

#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/strutil/strutil.h"
#include "module/frame/panel_support.h"
#include "module/resources/resource.h"

BEGIN_MESSAGE_MAP(CAngleSetDlg, CFlaxDlg)
ON_BN_CLICKED(IDC_ANGLE_RADIO_LT90, &CAngleSetDlg::OnBnClickedRadioLt90)
ON_BN_CLICKED(IDC_ANGLE_RADIO_GT90, &CAngleSetDlg::OnBnClickedRadioGt90)
ON_BN_CLICKED(IDC_ANGLE_BTN_SAVE, &CAngleSetDlg::OnBnClickedSave)
ON_WM_HELPINFO()
END_MESSAGE_MAP()

namespace {

constexpr wchar_t kSection[] = L"config";
constexpr wchar_t kBelow90[] = L"小于90度";
constexpr wchar_t kAbove90[] = L"大于90度";
constexpr wchar_t kHelpKeyword[] = L"交叉口参数";
constexpr int kEdits[] = {IDC_ANGLE_EDIT_A, IDC_ANGLE_EDIT_B, IDC_ANGLE_EDIT_F};

}  // namespace

CAngleSetDlg::CAngleSetDlg(CWnd* parent) : CFlaxDlg(IDD_ANGLESET, parent), m_pParentWnd(parent) {}

bool CAngleSetDlg::FindParamFile(std::wstring& path) {
    return CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路半径推算.ini", CVelaDataSet::VGetStandardName(), 1) != 0;
}

bool CAngleSetDlg::OnInitDialog() {
    if (!CFlaxDlg::OnInitDialog()) return false;
    checkRadioButton(IDC_ANGLE_RADIO_LT90, IDC_ANGLE_RADIO_GT90, IDC_ANGLE_RADIO_LT90);
    LoadSet(kBelow90);
    PlaceBesideParent(*this, m_pParentWnd);
    return true;
}

void CAngleSetDlg::LoadSet(const std::wstring& key) {
    std::wstring path;
    if (!FindParamFile(path)) return;
    const fileutil::CIniFile ini(path, true);
    // A set saved with no method checked ends with "," and is still a whole set.
    const std::vector<std::wstring> parts = strutil::SplitKeepingLast(ini.GetValue(kSection, key), L",");
    if (parts.size() < 4) return;
    for (int i = 0; i < 3; ++i) setDlgItemText(kEdits[i], parts[static_cast<std::size_t>(i)]);
    // A method other than 0 to 3 leaves the radios as they are.
    const auto method = strutil::ParseInteger(parts[3]);
    if (method && *method >= 0 && *method <= 3)
        checkRadioButton(IDC_ANGLE_RADIO_FIX0, IDC_ANGLE_RADIO_FIX3, IDC_ANGLE_RADIO_FIX0 + static_cast<int>(*method));
}

void CAngleSetDlg::OnBnClickedRadioLt90() { LoadSet(kBelow90); }
void CAngleSetDlg::OnBnClickedRadioGt90() { LoadSet(kAbove90); }

void CAngleSetDlg::OnBnClickedSave() {
    std::wstring values[3];
    for (int i = 0; i < 3; ++i) {
        values[i] = dlgItemText(kEdits[i]);
        if (values[i].empty()) {
            messageBox(L"数据不能为空", {}, MB_ICONSTOP);
            return;
        }
    }
    std::wstring method;
    const int checked = checkedRadioButton(IDC_ANGLE_RADIO_FIX0, IDC_ANGLE_RADIO_FIX3);
    if (checked) method = std::to_wstring(checked - IDC_ANGLE_RADIO_FIX0);

    std::wstring path;
    if (!FindParamFile(path)) return;
    const bool below = isDlgButtonChecked(IDC_ANGLE_RADIO_LT90) == BST_CHECKED;
    fileutil::CIniFile ini(path, true);
    if (!ini.SetValue(kSection, below ? kBelow90 : kAbove90, values[0] + L"," + values[1] + L"," + values[2] + L"," + method, true)) {
        // The file is read-only or could not be written as it was read: say so instead of success.
        messageBox(L"参数保存失败!\n" + fileutil::LastWriteError(), {}, MB_ICONSTOP);
        return;
    }
    messageBox(L"参数保存成功!", {}, MB_ICONINFORMATION);
}

BOOL CAngleSetDlg::OnHelpInfo(HELPINFO*) { return ShowHelpKeyword(kHelpKeyword); }
