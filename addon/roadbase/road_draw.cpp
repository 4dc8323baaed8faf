// Roads in plan: the lines of a road along its centre line, written to the drawing with what its
// crossings (road_crossing) make of them. Everything is worked out first and written to the drawing
// only when the whole road can be drawn.
#include "addon/roadbase/road_draw.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "addon/fileutil/files.h"
#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_crossing.h"
#include "addon/roadbase/road_path.h"
#include "addon/strutil/strutil.h"
#include "host/db/documents.h"

namespace roadbase {

namespace {

using host::ObjectId;
using host::Point3d;
using Points = std::vector<Point3d>;

using namespace plane;
using namespace crossing;

// Tolerance on the cross product of two leg directions below which PathProblem treats the legs as
// parallel.
constexpr double kEps = 1e-9;

// Converts drawing units to metres by DIMLFAC. TableCrossRadius divides by the same factor to
// return to drawing units, so the crossing radius table is read in metres.
double toMetres(double drawingUnits) { return drawingUnits * GetSysVarDimlfac(); }

// ---- the lines of a road -------------------------------------------------------------------------

RoadShape shapeOf(const Path& path, const ROADPARAM& r, bool separators) {
    // The centre is the path at offset zero. Every other line is the same path offset by a signed
    // distance, left positive, so side times width puts right-side lines at negative offsets.
    RoadShape s{r, OffsetPath(path, 0), {}};
    const bool redAtNoWalk = IsDrawNoWidthRx() != 0;
    for (int side : {+1, -1}) {
        // A red line is drawn on a side when the road has no kerbs, when that side's sidewalk
        // reaches kMinWidth, or when IsDrawNoWidthRx asks for it.
        if (!hasKerbs(r) || walkOn(r, side) >= kMinWidth || redAtNoWalk)
            s.lines.push_back({Kind::Red, side, side * redOn(r, side), OffsetPath(path, side * redOn(r, side)), {}});
        // Kerb lines exist only for roads with kerbs, and only on a side whose kerb offset reaches
        // kMinWidth.
        if (hasKerbs(r) && kerbOn(r, side) >= kMinWidth)
            s.lines.push_back({Kind::Kerb, side, side * kerbOn(r, side), OffsetPath(path, side * kerbOn(r, side)), {}});
    }
    if (separators && hasKerbs(r)) {
        std::vector<double> edges;
        // Separator edges are measured from the centre, and a side separator starts past its motor
        // lanes. Example: dMidSep 2, dLeftMotor 7 and dLeftSep 1.5 give edges at 1, -1, 8 and 9.5.
        if (r.dMidSep >= kMinWidth) edges.insert(edges.end(), {r.dMidSep / 2, -r.dMidSep / 2});
        if (r.dLeftSep >= kMinWidth) edges.insert(edges.end(), {r.dMidSep / 2 + r.dLeftMotor, r.dMidSep / 2 + r.dLeftMotor + r.dLeftSep});
        if (r.dRightSep >= kMinWidth)
            edges.insert(edges.end(), {-(r.dMidSep / 2 + r.dRightMotor), -(r.dMidSep / 2 + r.dRightMotor + r.dRightSep)});
        // Each edge's side follows the sign of its offset.
        for (double e : edges) s.lines.push_back({Kind::Separator, e > 0 ? 1 : -1, e, OffsetPath(path, e), {}});
    }
    // Green belts outside the red lines.
    for (int side : {+1, -1})
        if (const double green = side > 0 ? r.dLeftGreen : r.dRightGreen; green >= kMinWidth)
            s.lines.push_back({Kind::Green, side, side * (redOn(r, side) + green), OffsetPath(path, side * (redOn(r, side) + green)), {}});
    return s;
}

// Corner treatments (nCornerType) whose centre line turns in an arc at a bend: "…中圆" and "…中尖圆".
constexpr bool kCentreArc[] = {false, false, true, true, true, true, false, false, false, false, false, false, true, true};

// The centre line: the legs as picked, joined at each bend by an arc when the corner treatment rounds
// the centre line. dTurnRadius is the centre line's radius, or the inner kerb's or red line's, by
// nTurnRadiusType; every line of the road follows the arc concentrically, so the inner red line
// must keep a radius.
Path centreLineOf(const Points& points, const ROADPARAM& r, std::wstring& problem) {
    // Straight legs are returned, with no problem, when the corner type lies outside the table or
    // does not round the centre line, or when the radius is below kMinWidth.
    if (r.nCornerType >= std::size(kCentreArc) || !kCentreArc[r.nCornerType] || r.dTurnRadius < kMinWidth) return StraightPath(points);
    // Turns dTurnRadius into the centre line's radius for a bend toward `inner`. Type 1 measures
    // it at the inner kerb and type 2 at the inner red line, so that offset is added; any other
    // type is already the centre radius. Example: type 2, radius 10 and an inner red offset of 15
    // give 25.
    auto centreRadius = [&](int inner) {
        return r.nTurnRadiusType == 1 ? r.dTurnRadius + kerbOn(r, inner) : r.nTurnRadiusType == 2 ? r.dTurnRadius + redOn(r, inner) : r.dTurnRadius;
    };
    const std::wstring radius = strutil::StrTrim0(strutil::FormatFixed(r.dTurnRadius, 3));
    // Left and right bends get their own centre radius because their inner sides differ.
    // FilletPath writes to problem when an arc does not fit.
    Path path = FilletPath(points, centreRadius(+1), centreRadius(-1), problem);
    if (!problem.empty()) problem = L"转角半径" + radius + L"过大，" + problem;
    // Every arc must keep the inner red line at least kMinWidth from the arc's centre. A centre
    // radius of 12 with an inner red offset of 15 would fold the red line back through the centre,
    // so the road is refused.
    for (std::size_t i = 0; problem.empty() && i + 1 < path.size(); ++i) {
        // A positive bulge turns left, so the left side is inside the bend.
        const int inner = path[i].bulge > 0 ? +1 : -1;
        if (IsArc(path, i) && centreRadius(inner) < redOn(r, inner) + kMinWidth)
            problem = L"转角半径" + radius + L"小于道路的半宽";
    }
    // Callers test problem first; an empty path is returned on any problem, so no half-built
    // centre line is passed on.
    return problem.empty() ? path : Path{};
}


// ---- crossings -----------------------------------------------------------------------------------

void ensureLayers(host::Database& db) {
    // A layer is created with its colour only when it is missing, so existing layers keep their
    // own settings.
    for (auto [name, color] : {std::pair{kCentreLayer, std::int16_t{1}}, {kRedLayer, std::int16_t{1}}, {kKerbLayer, std::int16_t{7}},
                               {kSeparatorLayer, std::int16_t{3}}, {kGreenLayer, std::int16_t{3}}})
        if (db.findRecord(host::SymbolTable::Layer, name).isNull()) db.addLayer(name, color);
}

// Links the new entity to its road's centre line. Listing it on the centre line is left to the
// caller.
ObjectId addLinked(host::Database& db, host::Entity e, ObjectId centre) {
    const ObjectId id = db.addEntity(std::move(e));
    ksSetIdToDict_PLAN_TEST(id, kLinksKey, {centre});
    return id;
}

// Lists a line with a road, so that it goes when the road is drawn again.
void listWith(ObjectId centre, ObjectId line) {
    std::vector<ObjectId> listed;
    // Appends to the centre line's list instead of replacing it, so lines listed with that road
    // earlier stay listed.
    ksGetIdFromDict_PLAN_TEST(centre, kLinesKey, listed);
    listed.push_back(line);
    ksSetIdToDict_PLAN_TEST(centre, kLinesKey, listed);
}

// Cuts an existing line: it keeps its first piece, the others are copies with its links.
void cutExisting(host::Database& db, ObjectId id, const Cuts& cuts) {
    const host::Entity* e = db.entity(id);
    // Only entities that PathOf can read are cut; any other entity is left as it is.
    const std::optional<Path> p = e ? PathOf(*e) : std::nullopt;
    if (!p) return;
    std::vector<ObjectId> links;
    ksGetIdFromDict_PLAN_TEST(id, kLinksKey, links);
    const std::vector<Path> pieces = OutsideCuts(*p, cuts, kMinWidth);
    // Layer and colour are kept from this copy for the extra pieces.
    host::Entity copy = *e;
    // When the cuts cover the whole line, nothing is left and the line is erased.
    if (pieces.empty()) {
        db.erase(id);
        return;
    }
    // The original keeps its id, so every link and list pointing at it stays valid; only its
    // geometry shrinks to the first piece.
    if (host::EntityWriter w = db.openEntity(id)) w->geometry = PolylineOf(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        host::Entity more(PolylineOf(pieces[i]));
        more.layer = copy.layer;
        more.color = copy.color;
        const ObjectId added = db.addEntity(std::move(more));
        // Extra pieces carry the same links, so a pick on any of them finds the same road.
        ksSetIdToDict_PLAN_TEST(added, kLinksKey, links);
        // The piece belongs to the other road: it goes when that road is drawn again.
        if (!links.empty()) listWith(links.front(), added);
    }
}

DrawResult draw(const Points& path, const ROADPARAM& road, bool separators, ObjectId replacing) {
    DrawResult result;
    host::Database* db = host::workingDatabase();
    if (!db) {
        result.problem = L"没有打开的图形";
        return result;
    }
    // Each check returns before the drawing is touched.
    if (result.problem = PathProblem(path); !result.problem.empty()) return result;
    const Path centreLine = centreLineOf(path, road, result.problem);
    if (!result.problem.empty()) return result;
    RoadShape shape = shapeOf(centreLine, road, separators);
    Plan plan;
    std::vector<Crossing> crossings;
    if (result.problem = crossingsOf(*db, shape, replacing, crossings); !result.problem.empty()) return result;
    // Only when a road is drawn again: healGaps puts into the plan how the lines the old road had
    // cut get their gaps back.
    if (!replacing.isNull()) healGaps(crossings, plan);
    // The first crossing that cannot be treated stops the whole road, and the plan is dropped
    // unapplied.
    for (Crossing& c : crossings)
        if (result.problem = treat(c, shape, plan); !result.problem.empty()) return result;

    // Everything holds: the drawing changes.
    if (!replacing.isNull()) {
        // The old road's lines and centre line go only here, after every crossing was treated, so
        // a failed regeneration leaves the drawing unchanged.
        std::vector<ObjectId> old;
        ksGetIdFromDict_PLAN_TEST(replacing, kLinesKey, old);
        for (ObjectId id : old) db->erase(id);
        db->erase(replacing);
    }
    ensureLayers(*db);
    host::Entity centre(PolylineOf(shape.centre));
    centre.layer = kCentreLayer;
    result.centre = db->addEntity(std::move(centre));
    // The road record is attached to the centre line.
    vela_dl_Set_Xdata(result.centre, road);
    // Each line becomes one entity per piece left outside its cuts, and each piece is linked to
    // the centre line.
    for (const RoadLine& line : shape.lines)
        for (const Path& p : OutsideCuts(line.points, line.cuts, kMinWidth)) {
            host::Entity e(PolylineOf(p));
            e.layer = layerOf(line.kind);
            result.lines.push_back(addLinked(*db, std::move(e), result.centre));
        }
    // A corner belongs to both roads: it is linked to this centre line and also listed with the
    // other road, so drawing either road again removes it.
    for (auto& [corner, other] : plan.corners) {
        result.lines.push_back(addLinked(*db, std::move(corner), result.centre));
        listWith(other, result.lines.back());
    }
    // Reshaped lines keep their ids; only their geometry changes.
    for (const auto& [id, healed] : plan.reshaped)
        if (host::EntityWriter w = db->openEntity(id)) w->geometry = PolylineOf(healed);
    for (ObjectId id : plan.erased) db->erase(id);
    for (const auto& [id, cuts] : plan.cutsOfExisting) cutExisting(*db, id, cuts);
    int n = 0;
    // Each mark is the corner mark followed by a running number from 1, at a tenth of the red-line
    // width but at least 0.1 high. Example: mark "A", a red-line width of 30 and three marks give
    // A1, A2 and A3, each 3 high.
    for (const Point3d& at : plan.marks) {
        host::Text t;
        t.position = at;
        t.height = std::max(records::RedLineWidth(road) / 10, 0.1);
        t.value = std::wstring(road.szCornerMark) + std::to_wstring(++n);
        host::Entity e(std::move(t));
        e.layer = kCentreLayer;
        result.lines.push_back(addLinked(*db, std::move(e), result.centre));
    }
    // Written once, replacing any list, so the list holds exactly the lines drawn here.
    ksSetIdToDict_PLAN_TEST(result.centre, kLinesKey, result.lines);
    result.crossings = static_cast<int>(crossings.size());
    return result;
}

}  // namespace

const wchar_t* crossing::layerOf(Kind kind) {
    switch (kind) {
        case Kind::Red: return kRedLayer;
        case Kind::Kerb: return kKerbLayer;
        case Kind::Separator: return kSeparatorLayer;
        case Kind::Green: return kGreenLayer;
    }
    // Reached only for a value outside the four kinds, which falls back to the red layer.
    return kRedLayer;
}

// The red line lies past sidewalk, non-motor lane, separator, motor lane and half the middle
// separator. Example: 5, 3.5, 2, 7.5 and a middle separator of 4 give 20.
double LeftRedOffset(const ROADPARAM& r) { return r.dLeftWalk + r.dLeftNonMotor + r.dLeftSep + r.dLeftMotor + r.dMidSep / 2; }
double RightRedOffset(const ROADPARAM& r) { return r.dRightWalk + r.dRightNonMotor + r.dRightSep + r.dRightMotor + r.dMidSep / 2; }
// The kerb is the red offset less the sidewalk: 20 − 5 = 15 in that example.
double LeftKerbOffset(const ROADPARAM& r) { return LeftRedOffset(r) - r.dLeftWalk; }
double RightKerbOffset(const ROADPARAM& r) { return RightRedOffset(r) - r.dRightWalk; }

// Always straight legs, whatever the corner type.
Points OffsetRoadPath(const Points& path, double offset) { return PathPoints(OffsetPath(StraightPath(path), offset)); }

std::wstring PathProblem(const Points& path) {
    if (path.size() < 2) return L"道路中线至少需要两个点";
    for (std::size_t i = 1; i < path.size(); ++i)
        if (norm(path[i] - path[i - 1]) < kMinWidth) return L"道路中线有长度为零的线段";
    // Only legs at least two apart are paired, since neighbouring legs share a point and would
    // always meet. The test takes time quadratic in the number of legs.
    for (std::size_t i = 1; i < path.size(); ++i)
        for (std::size_t j = i + 2; j < path.size(); ++j) {
            // Solves p[i-1] + s·d1 = p[j-1] + t·d2 with 2D cross products. When s and t both lie
            // in [0, 1], both legs hold the meeting point.
            const Vec d1 = path[i] - path[i - 1], d2 = path[j] - path[j - 1], w = path[j - 1] - path[i - 1];
            const double den = cross(d1, d2);
            // Parallel legs have no single meeting point and are passed over.
            if (std::fabs(den) < kEps) continue;
            const double s = cross(w, d2) / den, t = cross(w, d1) / den;
            // The kEps margins also count legs that only touch at an end.
            if (s >= -kEps && s <= 1 + kEps && t >= -kEps && t <= 1 + kEps) return L"道路中线自相交";
        }
    return {};
}

double TableCrossRadius(double width1, double width2) {
    const std::wstring path = CrossingTableFile();
    CKsRoadJckData table;
    // The default rule's radius stands when there is no table file or it cannot be read; a table
    // that is read may overwrite it.
    double metres = CKsRoadJckData::DefaultRadius(toMetres(width1), toMetres(width2));
    if (!path.empty() && table.ReadFromFile(path)) table.GetRadius(toMetres(width1), toMetres(width2), metres);
    return metres / GetSysVarDimlfac();
}

// A null replacing id marks a first drawing: nothing is erased and no gaps are healed.
DrawResult DrawRoadPlan(const Points& path, const ROADPARAM& road, bool separators) { return draw(path, road, separators, {}); }

DrawResult RegenerateRoad(ObjectId centre, const ROADPARAM& road, bool separators) {
    const host::Database* db = host::workingDatabase();
    // No open drawing, a missing entity and an entity that is not a path all end in the same
    // message.
    const host::Entity* e = db ? db->entity(centre) : nullptr;
    const std::optional<Path> path = e ? PathOf(*e) : std::nullopt;
    if (!path) {
        DrawResult none;
        none.problem = L"所选实体不是道路中线";
        return none;
    }
    // Drawn again from the legs as picked: the arcs follow the new record.
    return draw(CornerPoints(*path), road, separators, centre);
}

}  // namespace roadbase
