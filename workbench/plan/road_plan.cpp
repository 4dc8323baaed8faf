#include "road_plan.h"

#include <cmath>
#include <stdexcept>

#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_draw.h"
#include "host/db/documents.h"

namespace roadui::plan {

namespace {

using host::Point3d;

constexpr double kMinWidth = 0.001;

host::ObjectId addPolyline(host::Database& db, const std::vector<Point3d>& points, const wchar_t* layer) {
    host::Polyline p;
    for (const Point3d& at : points) p.vertices.push_back({at, 0});
    host::Entity e(std::move(p));
    e.layer = layer;
    return db.addEntity(std::move(e));
}

void ensureLayer(host::Database& db, const wchar_t* name, std::int16_t color) {
    if (db.findRecord(host::SymbolTable::Layer, name).isNull()) db.addLayer(name, color);
}

}  // namespace

std::vector<Point3d> OffsetPath(const std::vector<Point3d>& path, double offset) {
    std::vector<Point3d> out = roadbase::OffsetRoadPath(path, offset);
    if (out.size() < 2) throw std::invalid_argument("a road needs two distinct points");
    return out;
}

DrawnRoad DrawRoad(const std::vector<Point3d>& path, const ROADPARAM& road) {
    host::Database* db = host::workingDatabase();
    if (!db) throw std::runtime_error("no drawing is open");
    const double left = roadbase::LeftRedOffset(road), right = roadbase::RightRedOffset(road);
    const std::vector<Point3d> leftRed = OffsetPath(path, left);
    const std::vector<Point3d> rightRed = OffsetPath(path, -right);
    ensureLayer(*db, kCentreLayer, 1);
    ensureLayer(*db, kRedLayer, 1);
    ensureLayer(*db, kKerbLayer, 7);
    ensureLayer(*db, kGreenLayer, 3);

    DrawnRoad drawn;
    drawn.centre = addPolyline(*db, OffsetPath(path, 0), kCentreLayer);
    vela_dl_Set_Xdata(drawn.centre, road);
    drawn.leftRed = addPolyline(*db, leftRed, kRedLayer);
    drawn.rightRed = addPolyline(*db, rightRed, kRedLayer);
    ksSetIdToDict_PLAN_TEST(drawn.leftRed, L"DLZX_BX", {drawn.centre, drawn.rightRed});
    ksSetIdToDict_PLAN_TEST(drawn.rightRed, L"DLZX_BX", {drawn.centre, drawn.leftRed});

    // Kerbs where the sidewalks begin; a red-line-only road has none.
    if (road.nDrawMode != 0 && road.dLeftWalk >= kMinWidth && road.dRightWalk >= kMinWidth) {
        drawn.leftKerb = addPolyline(*db, OffsetPath(path, left - road.dLeftWalk), kKerbLayer);
        drawn.rightKerb = addPolyline(*db, OffsetPath(path, -(right - road.dRightWalk)), kKerbLayer);
        ksSetIdToDict_PLAN_TEST(drawn.leftKerb, L"DLZX_BX", {drawn.centre, drawn.rightKerb});
        ksSetIdToDict_PLAN_TEST(drawn.rightKerb, L"DLZX_BX", {drawn.centre, drawn.leftKerb});
    }
    if (road.dLeftGreen >= kMinWidth) drawn.leftGreen = addPolyline(*db, OffsetPath(path, left + road.dLeftGreen), kGreenLayer);
    if (road.dRightGreen >= kMinWidth)
        drawn.rightGreen = addPolyline(*db, OffsetPath(path, -(right + road.dRightGreen)), kGreenLayer);
    return drawn;
}

}  // namespace roadui::plan
