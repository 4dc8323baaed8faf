#include "module/frame/panel_support.h"

#include <string>

#include "addon/planbase/planbase.h"

void PlaceBesideParent(CWnd& dialog, CWnd* parent) {
    if (!parent || !parent->isWindow()) {
        dialog.showWindow(SW_SHOW);
        return;
    }
    const CRect beside = parent->windowRect();
    dialog.setWindowPos(nullptr, beside.right, beside.top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
}

BOOL ShowHelpKeyword(const wchar_t* keyword) {
    std::wstring file;
    if (CKsSetting::GetHelpFile(file)) host::ui::desktop().services().help(file, HELP_KEY, keyword);
    return TRUE;
}

void TypeIntoCommandLine(std::wstring_view keys) {
    CWnd* commandLine = acedGetAcadTextCmdLine();
    if (!commandLine) return;
    for (wchar_t key : keys) commandLine->sendMessage(WM_CHAR, static_cast<WPARAM>(key));
}
