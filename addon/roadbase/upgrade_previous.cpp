// The upgrade of the previous generation's roads and corners, recognised by their own data.
#include <optional>

#include "addon/roadbase/road_base.h"
#include "addon/roadbase/upgrade_support.h"
#include "host/db/database.h"
#include "host/db/documents.h"

using roadbase::Progress;

void SortRoadId(const ads_name selection, AcDbObjectIdArray& roads, AcDbObjectIdArray& corners, host::ui::ProgressBar* bar) {
    const host::Database* db = host::workingDatabase();
    const std::vector<host::ObjectId>& ids = roadbase::Selected(selection);
    Progress progress(bar, ids.size());
    if (!db) return;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        progress.step(i);
        const host::Entity* e = db->entity(ids[i]);
        if (!e) continue;
        if (e->xdataOf(kOldRoadApp)) roads.push_back(ids[i]);
        else if (e->xdataOf(kOldCornerApp)) corners.push_back(ids[i]);
    }
}

namespace {

// The index-th text of an application's data on an entity, or nothing.
std::optional<std::wstring> textAt(const host::ValueChain& values, std::size_t index) {
    std::size_t seen = 0;
    for (const host::TypedValue& v : values)
        if (v.code() == 1000 && v.holdsString() && seen++ == index) return v.string();
    return std::nullopt;
}

}  // namespace

int TransToRoadLine(AcDbObjectIdArray roads, host::ui::ProgressBar* bar) {
    host::Database* db = host::workingDatabase();
    Progress progress(bar, roads.size());
    if (!db) return 0;
    int done = 0;
    for (std::size_t i = 0; i < roads.size(); ++i) {
        progress.step(i);
        const host::Entity* e = db->entity(roads[i]);
        if (!e) continue;
        if (ksIsZxByXdata_PLAN_TEST(roads[i])) {
            ++done;
            continue;
        }
        const host::ValueChain* old = e->xdataOf(kOldRoadApp);
        const auto section = old ? textAt(*old, 0) : std::nullopt;
        ROADPARAM road;
        road.nRoadType = 1;
        if (!section || !vela_dl_getRdData(*section, road)) continue;
        road.strSection = vela_dl_SectionText(road);
        if (const auto name = textAt(*old, 1)) road.strRoadName = *name;
        if (!vela_dl_Set_Xdata(roads[i], road)) continue;
        if (auto w = db->openEntity(roads[i])) w->removeXData(kOldRoadApp);
        ++done;
    }
    return done;
}

int TransToRoadYqj(AcDbObjectIdArray& corners, host::ui::ProgressBar* bar) {
    host::Database* db = host::workingDatabase();
    Progress progress(bar, corners.size());
    if (!db) return 0;
    int done = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        progress.step(i);
        const host::Entity* e = db->entity(corners[i]);
        const host::ValueChain* old = e ? e->xdataOf(kOldCornerApp) : nullptr;
        if (!old) continue;
        // The old data: 1070 the kind (0 rounded, 1 cut), 1040 the radius or tangent length.
        int kind = -1;
        double size = -1;
        for (const host::TypedValue& v : *old) {
            if (v.code() == 1070 && v.holdsInt16() && kind < 0) kind = v.int16();
            if (v.code() == 1040 && v.holdsReal() && size < 0) size = v.real();
        }
        if ((kind != 0 && kind != 1) || size <= 0) continue;
        db->registerApplication(kRoadCornerApp);
        auto w = db->openEntity(corners[i]);
        if (!w) continue;
        w->setXData(kRoadCornerApp, {{1000, std::wstring(L"ROADYQJ")}, {1070, std::int16_t{1}}, {1070, static_cast<std::int16_t>(kind)}, {1040, size}});
        w->removeXData(kOldCornerApp);
        ++done;
    }
    return done;
}
