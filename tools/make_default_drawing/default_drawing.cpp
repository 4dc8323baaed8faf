#include "default_drawing.h"

#include <memory>
#include <vector>

#include "addon/roadbase/road_base.h"
#include "addon/xdatadeal/xdata.h"
#include "host/db/documents.h"
#include "host/dxf/dxf.h"
#include "road_plan.h"

namespace sitedrawing {

namespace {

using host::Point3d;

constexpr double kQuarter = 1.5707963267948966;

struct Road {
    const wchar_t* name;
    std::uint16_t type, grade, board;
    // The nine widths across the road from the left red line, metres, as the road data file lists them.
    double walk, nonMotor, sep, motor, mid;
    std::vector<Point3d> path;
    const wchar_t* direction;
    const wchar_t* sectionLetter;  // "QS_HDMBH", empty for none
    const wchar_t* greenLines;     // "QD_DLLX" ("left+right"), empty for none
    double green = 0;
};

ROADPARAM recordOf(const Road& r) {
    ROADPARAM p;
    p.nTerm = 0;
    p.nRoadType = r.type;
    p.nGrade = r.grade;
    p.nBoard = r.board;
    p.dLeftWalk = p.dRightWalk = r.walk;
    p.dLeftNonMotor = p.dRightNonMotor = r.nonMotor;
    p.dLeftSep = p.dRightSep = r.sep;
    p.dLeftMotor = p.dRightMotor = r.motor;
    p.dMidSep = r.mid;
    p.dLeftGreen = p.dRightGreen = r.green;
    p.nCornerType = 5;  // "内中外均圆角"
    p.nTurnRadiusType = 1;
    p.dTurnRadius = 15;
    p.nCrossType = 2;  // "内圆外圆"
    p.strRoadName = r.name;
    p.strDirection = r.direction;
    p.strSection = vela_dl_SectionText(p);
    return p;
}

// Roads of a new town district: two arterials crossing, a collector, a branch road that bends, an
// expressway along the river and a highway on the outskirts. Widths are those of the road tables.
const std::vector<Road>& roads() {
    static const std::vector<Road> list = {
        {L"人民路", 1, 1, 2, 4.5, 4.5, 2, 11.5, 0, {{0, 0, 0}, {600, 0, 0}}, L"东～西", L"A", L""},
        {L"建设路", 1, 2, 1, 2.5, 0, 0, 11.5, 2, {{250, -260, 0}, {250, 220, 0}}, L"南～北", L"B", L""},
        {L"文化路", 1, 3, 0, 3, 0, 0, 7, 0, {{450, 0, 0}, {450, 140, 0}, {530, 220, 0}}, L"南～北", L"", L"3+3", 3},
        {L"滨河大道", 1, 0, 3, 5, 5.5, 3, 12.5, 8, {{0, -200, 0}, {600, -200, 0}}, L"东～西", L"C", L""},
        {L"环城公路", 0, 2, 0, 0, 0, 0, 4.5, 0, {{-80, -260, 0}, {-80, 100, 0}, {0, 220, 0}}, L"南～北", L"", L""},
    };
    return list;
}

void addText(host::Database& db, const wchar_t* layer, Point3d at, double height, double rotation, const wchar_t* text) {
    host::Text t;
    t.position = at;
    t.height = height;
    t.rotation = rotation;
    t.value = text;
    host::Entity e(std::move(t));
    e.layer = layer;
    db.addEntity(std::move(e));
}

host::ObjectId addLine(host::Database& db, const wchar_t* layer, Point3d a, Point3d b) {
    host::Entity e(host::Line{a, b});
    e.layer = layer;
    return db.addEntity(std::move(e));
}

host::ObjectId addArc(host::Database& db, const wchar_t* layer, Point3d centre, double radius, double from, double to) {
    host::Entity e(host::Arc{centre, radius, from, to});
    e.layer = layer;
    return db.addEntity(std::move(e));
}

// An older road, "幸福街", drawn by hand before the road entities existed: a centre line, the
// carriageway edges and the sidewalk edges as plain lines, turning east along quarter arcs.
void drawOldRoad(host::Database& db) {
    db.addLayer(L"中线", 1);
    db.addLayer(L"车行道", 7);
    db.addLayer(L"人行道", 3);
    // North along x, then east along a quarter arc around `centre`; the edges keep their distance.
    constexpr double x = 700, bend = 120, r = 40;
    const Point3d centre{x + r, bend, 0};
    addLine(db, L"中线", {x, -200, 0}, {x, bend, 0});
    addArc(db, L"中线", centre, r, kQuarter, 2 * kQuarter);
    addLine(db, L"中线", {x + r, bend + r, 0}, {x + r + 140, bend + r, 0});
    for (const auto& [layer, half] : {std::pair{L"车行道", 6.0}, std::pair{L"人行道", 9.0}}) {
        for (double side : {-1.0, 1.0}) {
            const double d = half * side;
            addLine(db, layer, {x + d, -200, 0}, {x + d, bend, 0});
            addArc(db, layer, centre, r - d, kQuarter, 2 * kQuarter);
            addLine(db, layer, {x + r, bend + r - d, 0}, {x + r + 140, bend + r - d, 0});
        }
    }
    addText(db, L"道路名称", {x - 30, -60, 0}, 4, kQuarter, L"幸福街");
}

void drawSite(host::Database& db) {
    db.addLayer(L"道路名称", 2);
    for (const Road& road : roads()) {
        const ROADPARAM record = recordOf(road);
        const roadui::plan::DrawnRoad drawn = roadui::plan::DrawRoad(road.path, record);
        if (*road.sectionLetter) ARX_DATA::CVGisXData::SetTo(drawn.centre, L"QS_HDMBH", road.sectionLetter);
        if (*road.greenLines) ARX_DATA::CVGisXData::SetTo(drawn.centre, L"QD_DLLX", road.greenLines);
        // The name on the first segment, along it (each first segment runs east or north, so the
        // angle needs no trigonometry and the file is the same on every machine).
        const Point3d& a = road.path[0];
        const Point3d& b = road.path[1];
        const double angle = b.x - a.x > 0 ? 0.0 : kQuarter;
        const double along = 0.3;
        addText(db, L"道路名称", {a.x + (b.x - a.x) * along, a.y + (b.y - a.y) * along, 0}, 5, angle, road.name);
    }
    drawOldRoad(db);
    // The district's boundary.
    db.addLayer(L"用地界线", 6);
    host::Polyline boundary;
    for (const Point3d& p : {Point3d{-120, -300, 0}, Point3d{900, -300, 0}, Point3d{900, 320, 0}, Point3d{-120, 320, 0}})
        boundary.vertices.push_back({p, 0});
    boundary.closed = true;
    host::Entity e(std::move(boundary));
    e.layer = L"用地界线";
    db.addEntity(std::move(e));
}

}  // namespace

std::string DefaultDrawing() {
    host::DocumentManager& documents = *host::acDocManagerPtr();
    host::Document* previous = documents.current();
    host::Document& doc = documents.open(L"site-plan.dxf");
    drawSite(doc.database());
    host::dxf::WriteResult written = host::dxf::writeDrawingToString(doc.database());
    documents.close(doc);
    if (previous) documents.activate(*previous);
    return written ? std::move(written.text) : std::string();
}

}  // namespace sitedrawing
