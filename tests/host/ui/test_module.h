#pragma once
// The resources the dialog tests run against: an ids header and a resource script held as files of
// an in-memory source, loaded as a module and made the current resources for the test's life.

#include <map>
#include <memory>
#include <string>

#include "host/db/documents.h"
#include "host/ui/resources.h"

namespace uitest {

// A BMP file of w x h pixels, 24 bits each.
std::string bmpFile(int w, int h);

inline std::map<std::string, std::string>& files() {
    static std::map<std::string, std::string> f;
    return f;
}

inline host::ui::FileSource memorySource(std::map<std::string, std::string> extra = {}) {
    auto all = files();
    for (auto& [k, v] : extra) all[k] = v;
    return [all](std::string_view name) -> std::optional<std::string> {
        auto it = all.find(std::string(name));
        if (it == all.end()) return std::nullopt;
        return it->second;
    };
}

inline constexpr const char* kIds = R"rc(// ids shared by the code and the script
#define IDD_WIDTH        101
#define IDD_PAGE_INTRO   111
#define IDD_PAGE_OBJECT  112
#define IDD_PAGE_MODE    113
#define IDD_PAGE_FILTER  114
#define IDD_PAGE_TOL     115
#define IDD_PAGE_RUN     116
#define IDC_EDIT_NAME    1000
#define IDC_EDIT_LEFT    1001
#define IDC_EDIT_RIGHT   1002
#define IDC_EDIT_TOTAL   1003
#define IDC_CMB_BOARD    1004
#define IDC_CHK_RED      1005
#define IDC_RADIO_NEAR   1006
#define IDC_RADIO_FAR    1007
#define IDC_PICTURE      1008
#define IDC_EDIT_TOL     1009
#define IDD_GRID         102
#define IDC_GRID         1010
#define IDC_NOTES        1011
#define IDC_CMB_NAME     1012
#define IDC_EDIT_PARALLEL 1013
#define IDB_ROADBK1      201
#define IDR_MENU_GRID    301
#define ID_DELETE_ROW    32771
#define IDS_TITLE        401
)rc";

inline constexpr const char* kScript = R"rc(// test resources
#include "ids.h"
#include <resource_compiler.h>
#pragma code_page(65001)
LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED

#ifdef APSTUDIO_INVOKED
1 TEXTINCLUDE
BEGIN
    "ids.h\0"
END
#endif

IDD_WIDTH DIALOGEX 0, 0, 166, 127
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "道路宽度"
FONT 9, "宋体", 400, 0, 0x86
BEGIN
    EDITTEXT        IDC_EDIT_NAME,7,7,100,14,ES_AUTOHSCROLL
    LTEXT           "左:",IDC_STATIC,7,27,20,8
    EDITTEXT        IDC_EDIT_LEFT,30,25,40,14,ES_AUTOHSCROLL
    LTEXT           "右:",IDC_STATIC,80,27,20,8
    EDITTEXT        IDC_EDIT_RIGHT,100,25,40,14,ES_AUTOHSCROLL
    EDITTEXT        IDC_EDIT_TOTAL,30,43,40,14,ES_AUTOHSCROLL | ES_READONLY | NOT WS_TABSTOP
    COMBOBOX        IDC_CMB_BOARD,30,61,80,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    CONTROL         "只绘道路红线",IDC_CHK_RED,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,7,79,80,10
    CONTROL         "近期道路",IDC_RADIO_NEAR,"Button",BS_AUTORADIOBUTTON | WS_GROUP,7,91,50,10
    CONTROL         "远期道路",IDC_RADIO_FAR,"Button",BS_AUTORADIOBUTTON,60,91,50,10
    CONTROL         IDB_ROADBK1,IDC_PICTURE,"Static",SS_BITMAP,120,43,40,40
    DEFPUSHBUTTON   "确定",IDOK,55,106,50,14
    PUSHBUTTON      "取消",IDCANCEL,109,106,50,14
END

IDD_GRID DIALOGEX 0, 0, 200, 150
STYLE DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
FONT 8, "MS Shell Dlg", 400, 0, 0x1
BEGIN
    CONTROL         "",IDC_GRID,"ListView",LVS_REPORT | LVS_OWNERDRAWFIXED | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP,7,7,186,80
    EDITTEXT        IDC_NOTES,7,92,120,30,ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL
    COMBOBOX        IDC_CMB_NAME,132,92,61,60,CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP
    DEFPUSHBUTTON   "确定",IDOK,89,129,50,14
    PUSHBUTTON      "取消",IDCANCEL,143,129,50,14
END

IDD_PAGE_INTRO DIALOG 0, 0, 200, 100
STYLE WS_CHILD | WS_CAPTION
CAPTION "欢迎使用道路升级向导"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT "欢迎",IDC_STATIC,7,7,100,8
END
IDD_PAGE_OBJECT DIALOG 0, 0, 200, 100
STYLE WS_CHILD | WS_CAPTION
CAPTION "指定升级对象"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "升级整个文档",IDC_RADIO_NEAR,"Button",BS_AUTORADIOBUTTON | WS_GROUP,7,7,100,10
END
IDD_PAGE_MODE DIALOG 0, 0, 200, 100
STYLE WS_CHILD | WS_CAPTION
CAPTION "升级模式"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "升级KESTA99道路",IDC_RADIO_NEAR,"Button",BS_AUTORADIOBUTTON | WS_GROUP,7,7,100,10
    CONTROL "升级KESTA99之前道路或手工绘制道路",IDC_RADIO_FAR,"Button",BS_AUTORADIOBUTTON,7,20,150,10
END
IDD_PAGE_FILTER DIALOG 0, 0, 200, 100
STYLE WS_CHILD | WS_CAPTION
CAPTION "误差、模糊计算设定"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "道路线层名",IDC_CHK_RED,"Button",BS_AUTOCHECKBOX | WS_TABSTOP,7,7,100,10
END
IDD_PAGE_TOL DIALOG 0, 0, 200, 100
STYLE WS_CHILD | WS_CAPTION
CAPTION "误差、模糊计算设定"
FONT 8, "MS Shell Dlg"
BEGIN
    EDITTEXT IDC_EDIT_TOL,7,7,80,14,ES_AUTOHSCROLL
    EDITTEXT IDC_EDIT_PARALLEL,7,25,80,14,ES_AUTOHSCROLL
END
IDD_PAGE_RUN DIALOG 0, 0, 220, 110
STYLE WS_CHILD | WS_CAPTION
CAPTION "欢迎使用道路升级向导"
FONT 8, "MS Shell Dlg"
BEGIN
    LTEXT "完成",IDC_STATIC,7,7,100,8
END

IDB_ROADBK1             BITMAP                  "res/RoadBk1.bmp"

IDR_MENU_GRID MENU
BEGIN
    POPUP "grid"
    BEGIN
        MENUITEM "删除该行(&D)",                ID_DELETE_ROW
        MENUITEM SEPARATOR
        MENUITEM "不可用",                      40000, GRAYED
    END
END

STRINGTABLE
BEGIN
    IDS_TITLE               "道路设计参数"
END

VS_VERSION_INFO VERSIONINFO
 FILEVERSION 7,0,0,1
 PRODUCTVERSION 7,0,0,1
 FILEFLAGSMASK 0x3fL
 FILEFLAGS 0x0L
 FILEOS 0x4L
 FILETYPE 0x2L
 FILESUBTYPE 0x0L
BEGIN
    BLOCK "StringFileInfo"
    BEGIN
        BLOCK "080404b0"
        BEGIN
            VALUE "FileDescription", "RoadDesignUI"
            VALUE "FileVersion", "7, 0, 0, 1"
        END
    END
    BLOCK "VarFileInfo"
    BEGIN
        VALUE "Translation", 0x804, 1200
    END
END
)rc";

// Loads the test module and makes it the current resources until the end of the scope.
class CurrentModule {
public:
    CurrentModule();
    ~CurrentModule();
    const host::ModuleInstance& module() const { return *module_; }

private:
    std::unique_ptr<host::ModuleInstance> module_;
};

}  // namespace uitest
