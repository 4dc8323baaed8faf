// The road drawing palette's command and the road data dialog's command. ROADDRAW keeps the palette
// beside a command that asks for centre lines and has the road base library draw each road with the
// palette's record, its crossings with the roads drawn before treated; "T" typed by the palette takes
// a picked road's parameters into it, "Q" (the palette closed) ends the command. ROADDATA shows a
// picked road in the road data dialog and, after OK, regenerates the road or writes only its data.
#include "addon/fileutil/encoding.h"
#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_draw.h"
#include "addon/xdatadeal/xdata.h"
#include "application.h"
#include "commands.h"
#include "host/editor/aced.h"
#include "host/ui/classic_names.h"
#include "module/road/road_data_dlg.h"
#include "module/road/road_ds_dlg.h"
#include "record_fields.h"
#include "records_report.h"

namespace roadui {

namespace {

// The road drawing command runs while this lives: the palette then offers its crossing controls.
class DrawingRoads {
public:
    DrawingRoads() { SetStartDrawRoad(1); }
    ~DrawingRoads() { SetStartDrawRoad(0); }
    DrawingRoads(const DrawingRoads&) = delete;
    DrawingRoads& operator=(const DrawingRoads&) = delete;
};

enum class Next { Draw, Extract, End };

// Asks for a centre line point by point; a keyword typed answers the prompt.
Next askCentreLine(std::vector<host::Point3d>& path) {
    for (;;) {
        ads_point at{};
        ads_point last{};
        if (!path.empty()) last[0] = path.back().x, last[1] = path.back().y, last[2] = path.back().z;
        const int status = path.empty() ? acedGetPoint(nullptr, L"\n指定道路起点 [提取(T)/退出(Q)] <退出>:", at)
                                        : acedGetPoint(last, L"\n指定下一点 [提取(T)/退出(Q)] <结束>:", at);
        if (status == RTNORM) {
            path.push_back({at[0], at[1], at[2]});
            continue;
        }
        if (status == RTKWORD) {
            wchar_t keyword[64] = L"";
            acedGetInput(keyword, 64);
            const std::wstring_view k(keyword);
            if (k == L"T" || k == L"t") return Next::Extract;
            if (k == L"Q" || k == L"q") return Next::End;
            acutPrintf(L"\n无效的选项。");
            continue;
        }
        return status == RTNONE && !path.empty() ? Next::Draw : Next::End;
    }
}

// ROADDRAW: the road drawing palette "道路设计参数" beside the road drawing command.
void roadDraw(Application& app) {
    const DrawingRoads drawing;
    CRoadDsDlg palette(acedGetAcadFrame());
    if (!palette.Create(acedGetAcadFrame())) throw Error("the road drawing palette could not be made: " + palette.lastError());
    palette.showWindow(SW_SHOW);
    for (;;) {
        std::vector<host::Point3d> path;
        const Next next = askCentreLine(path);
        if (next == Next::End) break;
        if (next == Next::Extract) {
            host::ObjectId picked;
            ROADPARAM road;
            if (PickRoad(picked, road) && palette.isWindow()) palette.SetRoadParam(&road);
            continue;
        }
        ROADPARAM road;
        palette.GetRoadParam(&road);
        const roadbase::DrawResult drawn = roadbase::DrawRoadPlan(path, road, palette.IsDrawFgd() != 0);
        if (!drawn.problem.empty()) {
            acutPrintf(L"\n%ls，道路未绘制。", drawn.problem.c_str());
            continue;
        }
        HandedRecord handed{L"ROADPARAM", L"道路设计参数", RecordFields(records::roadParamTable(), road)};
        handed.fields.emplace_back(L"交叉口", std::to_wstring(drawn.crossings));
        app.handBack(std::move(handed));
    }
    if (palette.isWindow()) palette.destroyWindow();
}

// ROADDATA: "查看修改道路参数" on a picked road; after OK the road is drawn again with the changed
// record while "修改路宽参数时,重新生成道路" is on, else only its data change. Status, remark and
// green lines stay with the road.
void roadData(Application& app) {
    host::ObjectId road;
    ROADPARAM record;
    if (!PickRoad(road, record)) return;
    CRoadDataDlg dlg(acedGetAcadFrame());
    dlg.idRoad = road;
    dlg.SetRoadParam(&record);
    if (dlg.DoModal() != IDOK) {
        app.out() << "查看修改道路参数: cancelled, " << fileutil::ToUtf8(record.strRoadName) << " unchanged\n";
        return;
    }
    dlg.GetRoadParam(&record);
    std::wstring greenLines;
    const bool hasGreenLines = ARX_DATA::CVGisXData::GetFrom(road, L"QD_DLLX", greenLines) != 0;
    const bool regenerate = CRoadDataDlg::OnlyRepairData() != 0;
    if (regenerate) {
        const roadbase::DrawResult drawn = roadbase::RegenerateRoad(road, record, dlg.IsDrawFgd() != 0);
        if (!drawn.problem.empty()) {
            acutPrintf(L"\n%ls，道路未重新生成。", drawn.problem.c_str());
            return;
        }
        road = drawn.centre;
        if (hasGreenLines) ARX_DATA::CVGisXData::SetTo(road, L"QD_DLLX", greenLines);
    } else if (!vela_dl_Set_Xdata(road, record)) {
        throw Error("the road's data could not be written");
    }
    if (!dlg.StatusText().empty()) CRoadXdata::SetRoadSsqk(road, dlg.StatusText());
    CRoadXdata::SetRoadRemark(road, dlg.Remark());
    HandedRecord handed{L"ROADPARAM", L"查看修改道路参数 (" + record.strRoadName + L")", RecordFields(records::roadParamTable(), record)};
    handed.fields.emplace_back(L"重新生成", regenerate ? L"1" : L"0");
    handed.fields.emplace_back(L"实施情况", dlg.StatusText());
    app.handBack(std::move(handed));
}

}  // namespace

std::vector<Command> RoadPaletteCommands() {
    return {
        {L"ROADDRAW", L"道路设计参数",
         "the road drawing palette beside a command that draws roads with kerb corners where they cross; T extracts, Q ends",
         &roadDraw},
        {L"ROADDATA", L"查看修改道路参数", "views and changes a picked road; after OK regenerates it or writes only its data", &roadData},
    };
}

}  // namespace roadui
