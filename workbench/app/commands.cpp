// The commands of the add-on's command module, one per dialog of RoadDesignUI, and the listing of the
// drawing's roads that the planner uses to find them.
#include "commands.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/records/road_tables.h"
#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_draw.h"
#include "addon/xdatadeal/xdata.h"
#include "application.h"
#include "board_window.h"
#include "host/db/documents.h"
#include "host/editor/aced.h"
#include "host/ui/classic_names.h"
#include "module/attributes/dlg_road_attr_depoly.h"
#include "module/crossing/angle_set_dlg.h"
#include "module/crossing/jck_data_set_dlg.h"
#include "module/road/road_design_dlg.h"
#include "module/road/road_param_dlg.h"
#include "record_fields.h"
#include "records_report.h"

namespace roadui {

namespace {

using fileutil::ToUtf8;

std::wstring nameIn(std::span<const std::wstring_view> list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? std::wstring(list[index]) : L"#" + std::to_wstring(index);
}

// ROADLIST: the roads of the drawing, as their centre lines' road data gives them.
void listRoads(Application& app) {
    host::Database& db = app.requireDrawing().database();
    const std::vector<host::ObjectId> centreLines = db.entitiesWithXData(GetRoadZxFilterAppName());
    std::ostream& out = app.out();
    int roads = 0;
    for (host::ObjectId id : centreLines) {
        ROADPARAM road;
        if (!vela_dl_Get_Xdata(id, road)) continue;
        ++roads;
        std::wstring line = L"  " + (road.strRoadName.empty() ? std::wstring(L"(no name)") : road.strRoadName);
        line += L"  " + nameIn(roadtables::roadTypes(), road.nRoadType) + L" " +
                nameIn(roadtables::grades(road.nRoadType), road.nGrade) + L" " +
                nameIn(roadtables::boards(road.nRoadType, road.nGrade), road.nBoard);
        line += L"  " + NumberText(CRoadXdata::GetRoadWidth(id)) + L" (" + vela_dl_SectionText(road) + L")";
        std::wstring text;
        if (ARX_DATA::CVGisXData::GetFrom(id, L"QS_HDMBH", text)) line += L"  section " + text;
        if (ARX_DATA::CVGisXData::GetFrom(id, L"QD_DLLX", text)) line += L"  green lines " + text;
        std::wstring attributes;
        for (std::size_t i = 0; i < road.vecAttrName.size() && i < road.vecAttrValue.size(); ++i)
            if (!road.vecAttrValue[i].empty()) attributes += (attributes.empty() ? L"" : L", ") + road.vecAttrName[i] + L"=" + road.vecAttrValue[i];
        if (!attributes.empty()) line += L"  " + attributes;
        std::ostringstream handle;
        handle << std::hex << std::uppercase << id.handle();
        out << ToUtf8(line) << "  [handle " << handle.str() << "]\n";
    }
    out << roads << (roads == 1 ? " road" : " roads") << " in " << ToUtf8(app.requireDrawing().name()) << "\n";
}

// CROSSINGTABLE: the crossing radius table, on the file the road dialogs' "修改参数" and "修  改" open:
// the current standard's "道路交叉口参数.ini", else the common folder's "config\\jckdata.ss". The
// dialog's result is the file; the command shows the table it holds afterwards.
void crossingTable(Application& app) {
    const std::wstring path = CrossingTableFile();
    if (path.empty()) {
        acutPrintf(L"\n配置文件读取失败!");
        return;
    }
    acutPrintf(L"\n交叉口参数: %ls", path.c_str());
    CJCKDataSetDlg dlg(acedGetAcadFrame());
    dlg.SetFilePath(path);
    if (dlg.DoModal() != IDOK) {
        app.out() << "交叉口参数设置: cancelled, " << ToUtf8(path) << " unchanged\n";
        return;
    }
    CKsRoadJckData table;
    std::ostream& out = app.out();
    out << "Crossing radius table " << ToUtf8(path) << " (road width: the kerb radii for each width up to it):\n";
    if (!table.ReadFromFile(path)) {
        out << "  (the file holds no table)\n";
        return;
    }
    std::vector<double> widths;
    table.GetLKArr(widths);
    for (double width : widths) {
        std::vector<double> radii;
        table.GetData(width, radii);
        std::wstring line = L"  " + NumberText(width) + L":";
        for (std::size_t i = 0; i < radii.size(); ++i) line += (i ? L", " : L" ") + NumberText(radii[i]);
        out << ToUtf8(line) << "\n";
    }
}

// CROSSINGANGLE: the radius-by-angle settings, run modally as the road drawing dialog's "设置" runs
// them; the command shows the two parameter sets of the standard's file afterwards.
void crossingAngle(Application& app) {
    CAngleSetDlg dlg(acedGetAcadFrame());
    dlg.DoModal();
    std::wstring path;
    std::ostream& out = app.out();
    if (!CAngleSetDlg::FindParamFile(path)) {
        out << "道路半径推算.ini: not in the current standard\n";
        return;
    }
    const fileutil::CIniFile ini(path, false);
    out << "Radius by crossing angle (" << ToUtf8(path) << ", A,B,F,method):\n";
    for (const wchar_t* key : {L"小于90度", L"大于90度"}) out << "  " << ToUtf8(key) << " = " << ToUtf8(ini.GetValue(L"config", key)) << "\n";
}

}  // namespace

bool PickRoad(host::ObjectId& road, ROADPARAM& record) {
    for (;;) {
        ads_name picked{};
        ads_point at{};
        const int status = acedEntSel(L"\n请选择道路:", picked, at);
        if (status == RTCAN || status == RTNONE) return false;
        if (status != RTNORM) continue;  // the pick missed: ask again
        acdbGetObjectId(road, picked);
        std::vector<host::ObjectId> ids;
        int n = 0;
        if (ksGetRoadSegObjIds_PLAN_TEST(road, ids, n) && vela_dl_Get_Xdata(ids.front(), record)) {
            road = ids.front();
            return true;
        }
        acutPrintf(L"\n所选实体不是道路。");
    }
}

namespace {

// ROADATTR: the extended attributes of a road picked in the drawing; after OK the road's record takes
// the three lists and is written back to its centre line.
void roadAttributes(Application& app) {
    host::ObjectId road;
    ROADPARAM record;
    if (!PickRoad(road, record)) return;
    CDlgRoadAttrDepoly dlg(acedGetAcadFrame());
    dlg.SetAttrData(record.vecAttrName, record.vecAttrDesc, record.vecAttrValue);
    if (dlg.DoModal() != IDOK) {
        app.out() << "道路扩展属性: cancelled, " << ToUtf8(record.strRoadName) << " unchanged\n";
        return;
    }
    dlg.GetAttrData(record.vecAttrName, record.vecAttrDesc, record.vecAttrValue);
    if (!vela_dl_Set_Xdata(road, record)) throw Error("the road's data could not be written");
    HandedRecord handed{L"ROADPARAM attributes", L"道路扩展属性 (" + record.strRoadName + L")", {}};
    for (std::size_t i = 0; i < record.vecAttrName.size(); ++i)
        handed.fields.emplace_back(record.vecAttrName[i], i < record.vecAttrValue.size() ? record.vecAttrValue[i] : L"");
    app.handBack(std::move(handed));
}

// ROADBOARDS: the four board sub-dialogs in roadui's board window, with a board switch, on the
// board-defaults file of the add-on's folder: a planner tries its sections without drawing a road.
// After OK the shown board's widths come back as a road's record, and its section is kept in the file.
void roadBoards(Application& app) {
    BoardWindow window(acedGetAcadFrame());
    host::acDocManagerPtr()->pushResourceHandle(Application::ownResources());
    const int result = window.doModal();
    host::acDocManagerPtr()->popResourceHandle();
    if (result != IDOK) {
        app.out() << "道路断面参数: cancelled\n";
        return;
    }
    const ROADPARAM& road = window.Road();
    HandedRecord handed{L"ROADPARAM", L"道路断面参数 (" + nameIn(roadtables::boards(1, 0), road.nBoard) + L")",
                        RecordFields(records::roadParamTable(), road,
                                     {L"nBoard", L"strSection", L"dLeftMotor", L"dRightMotor", L"dLeftNonMotor", L"dRightNonMotor",
                                      L"dLeftWalk", L"dRightWalk", L"dLeftSep", L"dMidSep", L"dRightSep", L"dLeftGreen",
                                      L"dRightGreen", L"strSectionDesc"})};
    handed.fields.emplace_back(L"strSectionNo", window.SectionNo());
    app.handBack(std::move(handed));
}

// ---- the road dialogs

// ROADDESIGN: the road design panel "道路设计参数" beside a command that draws roads: it asks for a
// road's centre line point by point (Enter ends the line), reads the panel's record as it stands,
// has the road base library draw the road along the line (a red line only, with no lane widths,
// without kerbs; its bends rounded and its crossings treated as the panel says) and hands the
// record on; then the next road, until Enter or Esc at a start point. The panel goes at the end,
// writing its record to the drawing.
void roadDesign(Application& app) {
    CRoadDesignDlg panel(acedGetAcadFrame());
    if (!panel.Create(acedGetAcadFrame())) throw Error("the road design panel could not be made: " + panel.lastError());
    panel.showWindow(SW_SHOW);
    for (bool drawing = true; drawing;) {
        std::vector<host::Point3d> path;
        for (;;) {
            ads_point at{};
            ads_point last{};
            if (!path.empty()) last[0] = path.back().x, last[1] = path.back().y, last[2] = path.back().z;
            const int status =
                path.empty() ? acedGetPoint(nullptr, L"\n指定道路起点 <退出>:", at) : acedGetPoint(last, L"\n指定下一点 <结束>:", at);
            if (status == RTNORM) {
                path.push_back({at[0], at[1], at[2]});
                continue;
            }
            if (status == RTKWORD) continue;
            drawing = status == RTNONE && !path.empty();
            break;
        }
        if (!drawing) break;
        ROADPARAM road;
        panel.GetRoadParam(&road);
        road.nDrawMode = road.dLeftMotor + road.dRightMotor + road.dLeftNonMotor + road.dRightNonMotor < 0.0001 ? 0 : 1;
        if (const roadbase::DrawResult drawn = roadbase::DrawRoadPlan(path, road, false); !drawn.problem.empty()) {
            acutPrintf(L"\n%ls，道路未绘制。", drawn.problem.c_str());
            continue;
        }
        app.handBack({L"ROADPARAM", panel.text(), RecordFields(records::roadParamTable(), road)});
    }
    if (panel.isWindow()) panel.destroyWindow();
}

// ROADPARAM: the road parameter dialog "道路参数" (modal) on the record of a road picked in the
// drawing; after OK the road's data takes the changed record and it is handed on. The road's lines
// are not redrawn.
void roadParameters(Application& app) {
    host::ObjectId road;
    ROADPARAM record;
    if (!PickRoad(road, record)) return;
    CRoadParamDlg dlg(acedGetAcadFrame());
    dlg.SetRoadParam(&record);
    if (dlg.DoModal() != IDOK) {
        app.out() << "道路参数: cancelled, " << ToUtf8(record.strRoadName) << " unchanged\n";
        return;
    }
    dlg.GetRoadParam(&record);
    if (!vela_dl_Set_Xdata(road, record)) throw Error("the road's data could not be written");
    app.handBack({L"ROADPARAM", L"道路参数 (" + record.strRoadName + L")", RecordFields(records::roadParamTable(), record)});
}


}  // namespace

std::span<const Command> Commands() {
    static const std::vector<Command> commands = [] {
        std::vector<Command> all = {
            {L"ROADLIST", L"道路列表", "lists the roads of the drawing with their road data", &listRoads},
            {L"CROSSINGTABLE", L"交叉口参数设置", "edits the crossing radius table of the current standard and shows it", &crossingTable},
            {L"CROSSINGANGLE", L"交叉口半径随道路夹角变化", "edits the radius-by-angle settings and shows them", &crossingAngle},
            {L"ROADATTR", L"道路扩展属性", "edits the extended attributes of a picked road and stores them with it", &roadAttributes},
            {L"ROADBOARDS", L"道路断面参数", "tries the board sub-dialogs and the board-defaults file without a road", &roadBoards},
            {L"ROADDESIGN", L"道路设计参数", "the road design panel beside a command that draws roads along the points given", &roadDesign},
            {L"ROADPARAM", L"道路参数", "edits the classification and widths of a picked road in its data", &roadParameters},
        };
        for (Command& facility : FacilityCommands()) all.push_back(std::move(facility));
        for (Command& transect : TransectCommands()) all.push_back(std::move(transect));
        for (Command& palette : RoadPaletteCommands()) all.push_back(std::move(palette));
        for (Command& upgrade : UpgradeCommands()) all.push_back(std::move(upgrade));
        return all;
    }();
    return commands;
}

}  // namespace roadui
