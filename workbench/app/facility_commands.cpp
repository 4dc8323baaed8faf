// The facility commands of the command module: each creates its panel beside the running command,
// which asks for where to draw; every point given hands the panel's record on, as the command would
// draw from it. Enter or Esc ends the command (the roundabout's close box answers it with "Q"). The
// parking lot and turnaround commands take one point, which confirms their panel's record.
#include "addon/records/bell_mouth_param.h"
#include "addon/records/dim_road_height_param.h"
#include "addon/records/harbor_param.h"
#include "addon/records/park_param.h"
#include "addon/records/road_around_param.h"
#include "addon/records/turn_around_param.h"
#include "addon/strutil/strutil.h"
#include "application.h"
#include "commands.h"
#include "host/editor/aced.h"
#include "host/ui/classic_names.h"
#include "module/facility/bell_mouth_design_dlg.h"
#include "module/facility/dim_road_height_dlg.h"
#include "module/facility/harbor_design_dlg.h"
#include "module/facility/park_design_dlg.h"
#include "module/facility/road_around_dlg.h"
#include "module/facility/turnaround_design_dlg.h"
#include "record_fields.h"
#include "records_report.h"

namespace roadui {

namespace {

std::wstring pointText(const ads_point p) { return L"(" + strutil::FormatExact(p[0]) + L", " + strutil::FormatExact(p[1]) + L")"; }
// A point as a handed record's field holds it: "x,y".
std::wstring pointField(const ads_point p) { return NumberText(p[0]) + L"," + NumberText(p[1]); }

// A panel beside its command: created modeless and shown as the add-on's commands show it.
template <class Panel>
void showPanel(Panel& panel) {
    if (!panel.Create(acedGetAcadFrame())) throw Error("the panel could not be made: " + panel.lastError());
    panel.showWindow(SW_SHOW);
}

// Shows the panel beside a command that asks for points until the planner ends (Enter, Esc, or a
// keyword typed: the roundabout's close box types "Q"); each point hands the panel's record on, read
// with its getter as the command would draw from it. The panel goes at the end, keeping its record.
template <class Panel, class Record>
void besidePanel(Application& app, const wchar_t* prompt, const records::RecordTable<Record>& table, void (Panel::*get)(Record*)) {
    Panel panel(acedGetAcadFrame());
    showPanel(panel);
    const std::wstring caption = panel.text();
    for (ads_point at{}; acedGetPoint(nullptr, prompt, at) == RTNORM;) {
        Record record;
        (panel.*get)(&record);
        app.handBack({table.recordName(), caption + L" " + pointText(at), RecordFields(table, record)});
    }
    if (panel.isWindow()) panel.destroyWindow();
}

// BELLMOUTH: the bell-mouth panel; each crossing corner given hands on its record.
void bellMouth(Application& app) {
    besidePanel(app, L"\n指定喇叭口所在的路口角点 <退出>:", records::bellMouthParamTable(), &CBellMouthedDesignDlg::GetBellMouthedParam);
}

// HARBOR: the bus bay panel; each point on a road edge hands on its record.
void harbor(Application& app) {
    besidePanel(app, L"\n指定车港在道路边线上的起点 <退出>:", records::harborParamTable(), &CHarborDesignDlg::GetHarborParam);
}

// ROUNDABOUT: the roundabout panel; each centre point hands on its record. It keeps its record in
// the drawing when the panel object goes.
void roundabout(Application& app) {
    besidePanel(app, L"\n指定环岛中心点 [退出(Q)]:", records::roadAroundParamTable(), &CRoadAroundDlg::GetRoadAroundParam);
}

// ROADANNOTATE: the station annotation dialog (modal): the station point and the leader's end are
// picked from it; after OK its record is handed on for the annotation to be drawn.
void annotate(Application& app) {
    CDimRoadHeightDlg dlg(acedGetAcadFrame());
    if (dlg.DoModal() != IDOK) {
        app.out() << "道路桩号坐标标高标注: cancelled\n";
        return;
    }
    DIMROADHEIGHTPARAM record;
    dlg.GetDimRoadHeightParam(&record);
    app.handBack({L"DIMROADHEIGHTPARAM", L"道路桩号坐标标高标注", RecordFields(records::dimRoadHeightParamTable(), record)});
}

// PARKDESIGN: the parking lot panel "停车场设计" stays open while the command asks where the lot
// goes; the point confirms the panel's record, which the command reads and hands on. The command
// then closes the panel, which keeps the record in the drawing; Esc or Enter lays out nothing.
void parkDesign(Application& app) {
    CParkDesignDlg panel(acedGetAcadFrame());
    showPanel(panel);
    ads_point at{};
    int status = RTKWORD;
    while (status == RTKWORD) status = acedGetPoint(nullptr, L"\n指定停车场的插入点:", at);  // no keywords to answer
    PARKPARAM record;
    panel.GetParkParam(&record);
    panel.destroyWindow();
    if (status != RTNORM) {
        app.out() << "停车场设计: cancelled\n";
        return;
    }
    HandedRecord handed{L"PARKPARAM", L"停车场设计", RecordFields(records::parkParamTable(), record)};
    handed.fields.emplace_back(L"插入点", pointField(at));
    app.handBack(std::move(handed));
}

// TURNAROUND: the turnaround panel "回车场设计" beside the command that asks where the turnaround
// goes; "回车场镜像" types "M", which mirrors the shape (each M turns it over again) and asks
// anew. The point confirms the panel's record; the command closes the panel, which keeps the record
// in the drawing.
void turnAround(Application& app) {
    CTurnAroundDesignDlg panel(acedGetAcadFrame());
    showPanel(panel);
    bool mirrored = false;
    ads_point at{};
    int status = RTNORM;
    for (;;) {
        status = acedGetPoint(nullptr, L"\n指定回车场的位置或 [镜像(M)]:", at);
        if (status != RTKWORD) break;
        wchar_t keyword[64] = L"";
        acedGetInput(keyword, 64);
        if (std::wstring_view(keyword) == L"M" || std::wstring_view(keyword) == L"m") {
            mirrored = !mirrored;
            acutPrintf(mirrored ? L"\n回车场已镜像。" : L"\n回车场已还原。");
        } else {
            acutPrintf(L"\n无效的选项。");
        }
    }
    TURNAROUNDPARAM record;
    panel.GetTurnAroundParam(&record);
    panel.destroyWindow();
    if (status != RTNORM) {
        app.out() << "回车场设计: cancelled\n";
        return;
    }
    HandedRecord handed{L"TURNAROUNDPARAM", L"回车场设计", RecordFields(records::turnAroundParamTable(), record)};
    handed.fields.emplace_back(L"镜像", mirrored ? L"1" : L"0");
    handed.fields.emplace_back(L"位置", pointField(at));
    app.handBack(std::move(handed));
}

}  // namespace

std::vector<Command> FacilityCommands() {
    return {
        {L"BELLMOUTH", L"喇叭口设计", "the bell-mouth panel beside a command that asks for crossing corners", &bellMouth},
        {L"HARBOR", L"车港设计", "the bus bay panel beside a command that asks for points on road edges", &harbor},
        {L"ROUNDABOUT", L"道路环岛设计", "the roundabout panel beside a command that asks for centre points; its close box ends it", &roundabout},
        {L"PARKDESIGN", L"停车场设计", "sets up a parking lot in its panel and hands the record on at the lot's point", &parkDesign},
        {L"TURNAROUND", L"回车场设计", "sets up a turnaround in its panel, mirrors it on M and hands the record on at its point", &turnAround},
        {L"ROADANNOTATE", L"道路桩号坐标标高标注", "the station annotation dialog: picks a station point and a leader", &annotate},
    };
}

}  // namespace roadui
