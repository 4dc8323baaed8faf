// The facility commands of the command module: each creates its panel beside the running command,
// which asks for where to draw; every point given hands the panel's record on, as the command would
// draw from it. Enter or Esc ends the command (the roundabout's close box answers it with "Q").
#include <functional>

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

// Shows the panel and asks for points until the planner ends: each point goes to atPoint.
template <class Panel>
void besidePanel(Panel& panel, const wchar_t* prompt, const std::function<void(const ads_point)>& atPoint) {
    if (!panel.Create(acedGetAcadFrame())) throw Error("the panel could not be made: " + panel.lastError());
    panel.showWindow(SW_SHOW);
    for (;;) {
        ads_point at{};
        const int status = acedGetPoint(nullptr, prompt, at);
        if (status != RTNORM) break;  // Enter, Esc, or a keyword typed ("Q")
        atPoint(at);
    }
}

// BELLMOUTH: the bell-mouth panel; each corner point given hands on its record.
void bellMouth(Application& app) {
    CBellMouthedDesignDlg panel(acedGetAcadFrame());
    besidePanel(panel, L"\n指定喇叭口所在的路口角点 <退出>:", [&](const ads_point at) {
        BELLMOUTHEDPARAM record;
        panel.GetBellMouthedParam(&record);
        app.handBack({L"BELLMOUTHEDPARAM", L"喇叭口设计 " + pointText(at), RecordFields(records::bellMouthParamTable(), record)});
    });
    if (panel.isWindow()) panel.destroyWindow();  // the panel keeps its record in the drawing as it goes
}

// HARBOR: the bus bay panel; each point on the road edge hands on its record.
void harbor(Application& app) {
    CHarborDesignDlg panel(acedGetAcadFrame());
    besidePanel(panel, L"\n指定车港在道路边线上的起点 <退出>:", [&](const ads_point at) {
        HARBORPARAM record;
        panel.GetHarborParam(&record);
        app.handBack({L"HARBORPARAM", L"车港设计 " + pointText(at), RecordFields(records::harborParamTable(), record)});
    });
    if (panel.isWindow()) panel.destroyWindow();
}

// ROUNDABOUT: the roundabout panel; each centre point hands on its record. Its close box types "Q",
// which ends the command; the panel keeps its record when it goes, at the end of the command.
void roundabout(Application& app) {
    CRoadAroundDlg panel(acedGetAcadFrame());
    besidePanel(panel, L"\n指定环岛中心点 [退出(Q)]:", [&](const ads_point at) {
        ROADAROUNDPARAM2 record;
        panel.GetRoadAroundParam(&record);
        app.handBack({L"ROADAROUNDPARAM2", L"道路环岛设计 " + pointText(at), RecordFields(records::roadAroundParamTable(), record)});
    });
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
