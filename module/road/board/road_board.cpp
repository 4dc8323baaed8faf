/*
 * Locates the board-defaults INI file, warns when it is missing or unreadable, and reads DIMLFAC,
 * which the derived board uses to choose its INI section.
 */
#include "module/road/board/road_board.h"

#include "addon/fileutil/ini_file.h"
#include "addon/roadbase/road_base.h"

CRoadBoard::CRoadBoard(UINT templateId, CWnd* parent) : CDialog(static_cast<int>(templateId), parent) {
    if (!GetRoadBoardFile(strIniFile)) {
        // An empty path makes every INI step of the layout boards return early.
        strIniFile.clear();
        host::ui::messageBox(L"配置文件读取失败!", {}, MB_ICONSTOP);
    } else if (const fileutil::CIniFile ini(strIniFile, false); !ini.Problem().empty()) {
        host::ui::messageBox(L"板块默认值文件无法读取：\n" + ini.Problem(), {}, MB_ICONWARNING);
    }
    dDimlfac = GetSysVarDimlfac();
}

CRoadBoard::~CRoadBoard() = default;
