#include "module/road/board/road_board.h"

#include "addon/roadbase/road_base.h"

CRoadBoard::CRoadBoard(UINT templateId, CWnd* parent) : CDialog(static_cast<int>(templateId), parent) {
    if (!GetRoadBoardFile(strIniFile)) {
        strIniFile.clear();
        host::ui::messageBox(L"配置文件读取失败!", {}, MB_ICONSTOP);
    }
    dDimlfac = GetSysVarDimlfac();
}

CRoadBoard::~CRoadBoard() = default;
