// The facility commands of the command module: each creates its panel beside the running command,
// which asks for where to draw; every point given hands the panel's record on, as the command would
// draw from it. Enter or Esc ends the command (the roundabout's close box answers it with "Q").
#include "addon/records/bell_mouth_param.h"
#include "addon/records/dim_road_height_param.h"
#include "addon/records/harbor_param.h"
#include "addon/records/road_around_param.h"
#include "addon/strutil/strutil.h"
#include "application.h"
#include "commands.h"
#include "host/editor/aced.h"
#include "host/ui/classic_names.h"
#include "module/facility/bell_mouth_design_dlg.h"
#include "module/facility/dim_road_height_dlg.h"
#include "module/facility/harbor_design_dlg.h"
#include "module/facility/road_around_dlg.h"
#include "record_fields.h"

namespace roadui {

namespace {

std::wstring pointText(const ads_point p) { return L"(" + strutil::FormatExact(p[0]) + L", " + strutil::FormatExact(p[1]) + L")"; }

// Shows the panel beside a command that asks for points until the planner ends (Enter, Esc, or a
// keyword typed: the roundabout's close box types "Q"); each point hands the panel's record on, read
// with its getter as the command would draw from it. The panel goes at the end, keeping its record.
template <class Panel, class Record>
void besidePanel(Application& app, const wchar_t* prompt, const records::RecordTable<Record>& table, void (Panel::*get)(Record*)) {
    Panel panel(acedGetAcadFrame());
    if (!panel.Create(acedGetAcadFrame())) throw Error("the panel could not be made: " + panel.lastError());
    panel.showWindow(SW_SHOW);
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

}  // namespace

std::vector<Command> FacilityCommands() {
    return {
        {L"BELLMOUTH", L"喇叭口设计", "the bell-mouth panel beside a command that asks for crossing corners", &bellMouth},
        {L"HARBOR", L"车港设计", "the bus bay panel beside a command that asks for points on road edges", &harbor},
        {L"ROUNDABOUT", L"道路环岛设计", "the roundabout panel beside a command that asks for centre points; its close box ends it", &roundabout},
        {L"ROADANNOTATE", L"道路桩号坐标标高标注", "the station annotation dialog: picks a station point and a leader", &annotate},
    };
}

}  // namespace roadui
