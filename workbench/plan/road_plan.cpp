#include "road_plan.h"

#include <cmath>
#include <stdexcept>

#include "addon/roadbase/road_base.h"
#include "host/db/documents.h"

namespace roadui::plan {

namespace {

using host::Point3d;

constexpr double kMinWidth = 0.001;

struct Direction {
    double x, y;
};

// sqrt rather than hypot: it is exact to the last bit everywhere, so a drawing made from the same
// numbers is the same file on every machine.
double length(double dx, double dy) { return std::sqrt(dx * dx + dy * dy); }

Direction unitDirection(const Point3d& a, const Point3d& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len = length(dx, dy);
    return {dx / len, dy / len};
}

host::ObjectId addPolyline(host::Database& db, const std::vector<Point3d>& points, const wchar_t* layer) {
    host::Polyline p;
    for (const Point3d& at : points) p.vertices.push_back({at, 0, 0, 0});
    host::Entity e(std::move(p));
    e.layer = layer;
    return db.addEntity(std::move(e));
}

void ensureLayer(host::Database& db, const wchar_t* name, std::int16_t color) {
    if (db.findRecord(host::SymbolTable::Layer, name).isNull()) db.addLayer(name, color);
}

}  // namespace

double LeftHalfWidth(const ROADPARAM& r) { return r.dLeftWalk + r.dLeftNonMotor + r.dLeftSep + r.dLeftMotor + r.dMidSep / 2; }
double RightHalfWidth(const ROADPARAM& r) { return r.dRightWalk + r.dRightNonMotor + r.dRightSep + r.dRightMotor + r.dMidSep / 2; }

std::vector<Point3d> OffsetPath(const std::vector<Point3d>& path, double offset) {
    std::vector<Point3d> points;
    for (const Point3d& p : path)
        if (points.empty() || length(p.x - points.back().x, p.y - points.back().y) > 1e-9) points.push_back(p);
    if (points.size() < 2) throw std::invalid_argument("a road needs two distinct points");
    std::vector<Point3d> out;
    out.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The normal of the segment before and after the point; a corner takes the mitre of both.
        const Direction before = unitDirection(points[i == 0 ? 0 : i - 1], points[i == 0 ? 1 : i]);
        const Direction after = i + 1 < points.size() ? unitDirection(points[i], points[i + 1]) : before;
        double nx = -before.y - after.y, ny = before.x + after.x;
        const double norm = length(nx, ny);
        if (norm < 1e-9) {  // the path turns back on itself: keep the normal of the segment before
            nx = -before.y;
            ny = before.x;
        } else {
            nx /= norm;
            ny /= norm;
        }
        // The mitre is longer than the offset by 1 / cos(half the turn).
        const double cosHalf = nx * -before.y + ny * before.x;
        const double reach = std::abs(cosHalf) < 1e-9 ? offset : offset / cosHalf;
        out.push_back({points[i].x + nx * reach, points[i].y + ny * reach, points[i].z});
    }
    return out;
}

DrawnRoad DrawRoad(const std::vector<Point3d>& path, const ROADPARAM& road) {
    host::Database* db = host::workingDatabase();
    if (!db) throw std::runtime_error("no drawing is open");
    const double left = LeftHalfWidth(road), right = RightHalfWidth(road);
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
