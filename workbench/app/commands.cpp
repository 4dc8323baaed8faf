// The commands of the add-on's command module, one per dialog of RoadDesignUI, and the listing of the
// drawing's roads that the planner uses to find them.
#include "commands.h"

#include <algorithm>
#include <sstream>

#include "addon/fileutil/encoding.h"
#include "addon/roadbase/road_base.h"
#include "addon/xdatadeal/xdata.h"
#include "application.h"
#include "host/db/documents.h"
#include "host/editor/aced.h"
#include "module/records/road_tables.h"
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
        std::ostringstream handle;
        handle << std::hex << std::uppercase << id.handle();
        out << ToUtf8(line) << "  [handle " << handle.str() << "]\n";
    }
    out << roads << (roads == 1 ? " road" : " roads") << " in " << ToUtf8(app.requireDrawing().name()) << "\n";
}

}  // namespace

std::span<const Command> Commands() {
    static const std::vector<Command> commands = {
        {L"ROADLIST", L"道路列表", "lists the roads of the drawing with their road data", &listRoads},
    };
    return commands;
}

}  // namespace roadui
