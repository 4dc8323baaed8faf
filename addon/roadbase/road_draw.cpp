// Roads in plan: the lines of a road along its centre line, and the treatment of its crossings with
// the roads drawn before. Everything is worked out first and written to the drawing only when the
// whole road can be drawn.
#include "addon/roadbase/road_draw.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "addon/fileutil/files.h"
#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_path.h"
#include "addon/strutil/strutil.h"
#include "host/db/documents.h"

namespace roadbase {

namespace {

using host::ObjectId;
using host::Point3d;
using Points = std::vector<Point3d>;
using Pieces = std::vector<Path>;

constexpr double kEps = 1e-9;
constexpr double kMinWidth = 0.001;
constexpr double kMinSine = 0.02;  // roads closer to parallel than about 1 degree do not cross
constexpr wchar_t kLinksKey[] = L"DLZX_BX";
constexpr wchar_t kLinesKey[] = L"DLZX_LINES";

struct Vec {
    double x = 0, y = 0;
};
Vec operator-(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y}; }
Point3d operator+(const Point3d& p, const Vec& v) { return {p.x + v.x, p.y + v.y, p.z}; }
Vec operator*(double k, const Vec& v) { return {k * v.x, k * v.y}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y}; }
double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y; }
double cross(const Vec& a, const Vec& b) { return a.x * b.y - a.y * b.x; }
// sqrt rather than hypot: exact to the last bit everywhere, so the same numbers give the same file.
double norm(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
Vec unit(const Vec& v) { return (1 / norm(v)) * v; }
Vec leftNormal(const Vec& u) { return {-u.y, u.x}; }
double sign(double v) { return v < 0 ? -1 : 1; }

// ---- the lines of a road -------------------------------------------------------------------------

enum class Kind { Red, Kerb, Separator, Green };

struct RoadLine {
    Kind kind;
    int side;       // +1 left, -1 right
    double offset;  // from the centre line, positive to the left
    Path points;
    Cuts cuts;
};

struct RoadShape {
    ROADPARAM road;
    Path centre;
    std::vector<RoadLine> lines;
};

double walkOn(const ROADPARAM& r, int side) { return side > 0 ? r.dLeftWalk : r.dRightWalk; }
double kerbOn(const ROADPARAM& r, int side) { return side > 0 ? LeftKerbOffset(r) : RightKerbOffset(r); }
double redOn(const ROADPARAM& r, int side) { return side > 0 ? LeftRedOffset(r) : RightRedOffset(r); }
bool hasKerbs(const ROADPARAM& r) { return r.nDrawMode != 0; }

RoadShape shapeOf(const Path& path, const ROADPARAM& r, bool separators) {
    RoadShape s{r, OffsetPath(path, 0), {}};
    const bool redAtNoWalk = IsDrawNoWidthRx() != 0;
    for (int side : {+1, -1}) {
        if (!hasKerbs(r) || walkOn(r, side) >= kMinWidth || redAtNoWalk)
            s.lines.push_back({Kind::Red, side, side * redOn(r, side), OffsetPath(path, side * redOn(r, side)), {}});
        if (hasKerbs(r) && kerbOn(r, side) >= kMinWidth)
            s.lines.push_back({Kind::Kerb, side, side * kerbOn(r, side), OffsetPath(path, side * kerbOn(r, side)), {}});
    }
    if (separators && hasKerbs(r)) {
        std::vector<double> edges;
        if (r.dMidSep >= kMinWidth) edges.insert(edges.end(), {r.dMidSep / 2, -r.dMidSep / 2});
        if (r.dLeftSep >= kMinWidth) edges.insert(edges.end(), {r.dMidSep / 2 + r.dLeftMotor, r.dMidSep / 2 + r.dLeftMotor + r.dLeftSep});
        if (r.dRightSep >= kMinWidth)
            edges.insert(edges.end(), {-(r.dMidSep / 2 + r.dRightMotor), -(r.dMidSep / 2 + r.dRightMotor + r.dRightSep)});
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
    if (r.nCornerType >= std::size(kCentreArc) || !kCentreArc[r.nCornerType] || r.dTurnRadius < kMinWidth) return StraightPath(points);
    auto centreRadius = [&](int inner) {
        return r.nTurnRadiusType == 1 ? r.dTurnRadius + kerbOn(r, inner) : r.nTurnRadiusType == 2 ? r.dTurnRadius + redOn(r, inner) : r.dTurnRadius;
    };
    Path path = FilletPath(points, centreRadius(+1), centreRadius(-1), problem);
    for (std::size_t i = 0; problem.empty() && i + 1 < path.size(); ++i) {
        const int inner = path[i].bulge > 0 ? +1 : -1;
        if (IsArc(path, i) && centreRadius(inner) < redOn(r, inner) + kMinWidth)
            problem = L"转角半径" + strutil::StrTrim0(strutil::FormatFixed(r.dTurnRadius, 3)) + L"小于道路的半宽";
    }
    return problem.empty() ? path : Path{};
}

const wchar_t* layerOf(Kind kind) {
    switch (kind) {
        case Kind::Red: return kRedLayer;
        case Kind::Kerb: return kKerbLayer;
        case Kind::Separator: return kSeparatorLayer;
        case Kind::Green: return kGreenLayer;
    }
    return kRedLayer;
}

// ---- crossings -----------------------------------------------------------------------------------

// The other road's line that the crossing cuts: an entity of the drawing.
struct ExistingLine {
    ObjectId id;
    Kind kind;
    int side;
    double offset;  // from the other road's centre line at the crossing
    Path points;
};

struct Crossing {
    Point3d at;
    Vec u, v;  // the new road's and the other road's directions there
    double sMin, sMax, tMin, tMax;  // the two segments' extents along u and v from the crossing
    ObjectId otherId;
    RoadShape other;
    std::vector<ExistingLine> otherLines;
    // A T-junction: the road that ends here (its end point), and the side of the through road it
    // joins from: only the two corners on that side are made.
    int endsA = 0, endsB = 0;  // +1 the new / other road ends here with its last point, -1 its first
    Point3d endPoint;
    int joinSide = 0;  // of the through road
};

struct Plan {
    // Arcs and chamfers with the other road of their crossing: linked to the new road, listed with both.
    std::vector<std::pair<host::Entity, ObjectId>> corners;
    std::map<ObjectId, Cuts> cutsOfExisting;
    // Lines of other roads given back what a road drawn again had cut from them.
    std::map<ObjectId, Path> reshaped;
    std::vector<ObjectId> erased;
    std::vector<Point3d> marks;
};

// Where the line of u at offset a from the crossing meets the line of v at offset b.
Point3d meet(const Crossing& c, double a, double b) {
    const Vec nu = leftNormal(c.u), nv = leftNormal(c.v);
    const Vec rhs = b * nv + (-a) * nu;
    // s u - t v = rhs
    const double det = -cross(c.u, c.v);
    const double s = (rhs.x * -c.v.y - -c.v.x * rhs.y) / det;
    return c.at + (a * nu + s * c.u);
}

struct Corner {
    Point3d tangentA, tangentB;
    bool arc = false;
    Point3d centre;
    double radius = 0;
};

// The corner of two edge lines at P, kept towards eA and eB: tangent points of a fillet of radius
// r (none for a sharp corner).
Corner cornerAt(const Point3d& p, const Vec& eA, const Vec& eB, double r, bool arc) {
    Corner k{p, p, false, p, 0};
    if (r < kMinWidth) return k;
    const double phi = std::acos(std::clamp(dot(eA, eB), -1.0, 1.0));
    const double t = r / std::tan(phi / 2);
    k.tangentA = p + t * eA;
    k.tangentB = p + t * eB;
    k.arc = arc;
    k.radius = r;
    k.centre = p + ((r / std::sin(phi / 2)) * unit(eA + eB));
    return k;
}

host::Entity cornerEntity(const Corner& k, const wchar_t* layer) {
    host::Entity e;
    if (k.arc) {
        double a1 = std::atan2(k.tangentA.y - k.centre.y, k.tangentA.x - k.centre.x);
        double a2 = std::atan2(k.tangentB.y - k.centre.y, k.tangentB.x - k.centre.x);
        double sweep = std::fmod(a2 - a1 + 4 * host::kPi, 2 * host::kPi);
        if (sweep > host::kPi) std::swap(a1, a2);
        auto positive = [](double a) { return a < 0 ? a + 2 * host::kPi : a; };
        e.geometry = host::Arc{k.centre, k.radius, positive(a1), positive(a2)};
    } else {
        e.geometry = host::Line{k.tangentA, k.tangentB};
    }
    e.layer = layer;
    return e;
}

double toMetres(double drawingUnits) { return drawingUnits * GetSysVarDimlfac(); }

// Works out one crossing: the corners and the cuts of both roads' lines. Empty when it can be
// done, else the reason.
std::wstring treat(Crossing& c, RoadShape& road, Plan& plan) {
    const ROADPARAM& a = road.road;
    const ROADPARAM& b = c.other.road;
    const int type = a.nCrossType;
    if (type == 0) return {};
    const Vec nu = leftNormal(c.u), nv = leftNormal(c.v);
    const bool redBasis = a.nCrossRadiusType == 1 && a.dCrossRadius >= 0;
    const double base = a.dCrossRadius >= 0 ? a.dCrossRadius : TableCrossRadius(records::RedLineWidth(a), records::RedLineWidth(b));
    const bool kerbs = hasKerbs(a) && hasKerbs(b);

    // The ends of each cut along the new road's lines (by side of the other road) and the other's.
    std::map<std::pair<int, int>, Point3d> kerbA, kerbB, redA, redB;  // (side of A, side of B)
    for (int sa : {+1, -1})
        for (int sb : {+1, -1}) {
            if ((c.endsA && sb != c.joinSide) || (c.endsB && sa != c.joinSide)) continue;
            const Vec eA = (sign(dot(c.u, nv)) * sb) * c.u;
            const Vec eB = (sign(dot(c.v, nu)) * sa) * c.v;
            const double phi = std::acos(std::clamp(dot(eA, eB), -1.0, 1.0)) * 180 / host::kPi;
            const double walks = (walkOn(a, sa) + walkOn(b, sb)) / 2;
            const double r = CRoadYQJRadiuOpr::AdjustRadius(base, phi);
            const double kerbRadius = type == 1 ? 0 : redBasis ? r + walks : r;
            const double redRadius = type == 1 ? 0 : std::max(0.0, redBasis ? r : r - walks);
            auto check = [&](const Corner& k) -> bool {
                const double sA = dot(k.tangentA - c.at, c.u), tB = dot(k.tangentB - c.at, c.v);
                return sA > c.sMin - kEps && sA < c.sMax + kEps && tB > c.tMin - kEps && tB < c.tMax + kEps;
            };
            if (kerbs) {
                const Corner k = cornerAt(meet(c, sa * kerbOn(a, sa), sb * kerbOn(b, sb)), eA, eB, kerbRadius, type != 4);
                if (!check(k)) return L"交叉口半径" + strutil::StrTrim0(strutil::FormatFixed(kerbRadius, 3)) + L"超出了道路的长度";
                kerbA[{sa, sb}] = k.tangentA;
                kerbB[{sa, sb}] = k.tangentB;
                if (kerbRadius >= kMinWidth) plan.corners.emplace_back(cornerEntity(k, kKerbLayer), c.otherId);
            }
            const Corner k = cornerAt(meet(c, sa * redOn(a, sa), sb * redOn(b, sb)), eA, eB, redRadius, type == 2);
            if (!check(k)) return L"交叉口半径" + strutil::StrTrim0(strutil::FormatFixed(redRadius, 3)) + L"超出了道路的长度";
            redA[{sa, sb}] = k.tangentA;
            redB[{sa, sb}] = k.tangentB;
            if (redRadius >= kMinWidth) plan.corners.emplace_back(cornerEntity(k, kRedLayer), c.otherId);
        }

    // The new road's lines lose what lies inside the other road: kerbs and separators between its
    // kerbs (or red lines, for a red line only), red lines between its red lines. At a T-junction the
    // joining road loses everything from its corners on, the through road its lines on the joined
    // side between the corners; the through road's separators run on.
    auto cut = [&](const Path& line, double s1, double s2, bool ending) -> std::pair<double, double> {
        if (!ending) return {std::min(s1, s2), std::max(s1, s2)};
        const bool towardsEnd = norm(line.back().point - c.endPoint) < norm(line.front().point - c.endPoint);
        return towardsEnd ? std::pair{s1, PathLength(line) + 1} : std::pair{-1.0, s1};
    };
    // Separator edges stop at the other road's kerbs (red lines, for a red line only), green lines
    // at its red lines.
    auto edge = [&](Kind kind, const ROADPARAM& r, int side) { return side * (kind == Kind::Separator && kerbs ? kerbOn(r, side) : redOn(r, side)); };
    auto crossesThrough = [&](Kind kind, int side) { return kind == Kind::Green && side == c.joinSide; };
    for (RoadLine& line : road.lines) {
        const auto& ends = line.kind == Kind::Red || !kerbs ? redA : kerbA;
        if (line.kind == Kind::Red || line.kind == Kind::Kerb) {
            if (c.endsB && line.side != c.joinSide) continue;
            const double s1 = StationOf(line.points, ends.at({line.side, c.endsA ? c.joinSide : +1}));
            const double s2 = StationOf(line.points, ends.at({line.side, c.endsA ? c.joinSide : -1}));
            line.cuts.push_back(cut(line.points, s1, s2, c.endsA != 0));
        } else if (c.endsA) {
            const double s1 = StationOf(line.points, meet(c, line.offset, edge(line.kind, b, c.joinSide)));
            line.cuts.push_back(cut(line.points, s1, s1, true));
        } else if (!c.endsB || crossesThrough(line.kind, line.side)) {
            const double s1 = StationOf(line.points, meet(c, line.offset, edge(line.kind, b, +1)));
            const double s2 = StationOf(line.points, meet(c, line.offset, edge(line.kind, b, -1)));
            line.cuts.push_back(cut(line.points, s1, s2, false));
        }
    }
    for (const ExistingLine& line : c.otherLines) {
        const auto& ends = line.kind == Kind::Red || !kerbs ? redB : kerbB;
        if (line.kind == Kind::Red || line.kind == Kind::Kerb) {
            if (c.endsA && line.side != c.joinSide) continue;
            const double s1 = StationOf(line.points, ends.at({c.endsB ? c.joinSide : +1, line.side}));
            const double s2 = StationOf(line.points, ends.at({c.endsB ? c.joinSide : -1, line.side}));
            plan.cutsOfExisting[line.id].push_back(cut(line.points, s1, s2, c.endsB != 0));
        } else if (c.endsB) {
            const double s1 = StationOf(line.points, meet(c, edge(line.kind, a, c.joinSide), line.offset));
            plan.cutsOfExisting[line.id].push_back(cut(line.points, s1, s1, true));
        } else if (!c.endsA || crossesThrough(line.kind, line.side)) {
            const double s1 = StationOf(line.points, meet(c, edge(line.kind, a, +1), line.offset));
            const double s2 = StationOf(line.points, meet(c, edge(line.kind, a, -1), line.offset));
            plan.cutsOfExisting[line.id].push_back(cut(line.points, s1, s2, false));
        }
    }
    if (a.bMarkCorner) plan.marks.push_back(c.at);
    return {};
}

// The points along one segment of a path: its ends, or enough of an arc to see what it meets.
Points samplesOf(const Path& p, std::size_t segment) {
    if (!IsArc(p, segment)) return {p[segment].point, p[segment + 1].point};
    const Path one{p[segment], {p[segment + 1].point, 0}};
    const double len = PathLength(one);
    Points out;
    for (int k = 0; k <= 32; ++k) out.push_back(PointAt(one, len * k / 32));
    return out;
}

bool meets(const Points& a, const Points& b) {
    for (std::size_t i = 1; i < a.size(); ++i)
        for (std::size_t j = 1; j < b.size(); ++j) {
            const Vec d1 = a[i] - a[i - 1], d2 = b[j] - b[j - 1], w = b[j - 1] - a[i - 1];
            const double den = cross(d1, d2);
            if (std::fabs(den) < kEps) continue;
            const double s = cross(w, d2) / den, t = cross(w, d1) / den;
            if (s >= 0 && s <= 1 && t >= 0 && t <= 1) return true;
        }
    return false;
}

// The other roads' centre lines that the new centre line crosses, with their lines about the
// crossing. Roads cross on straight legs: a crossing on an arc of either road is refused.
std::wstring crossingsOf(const host::Database& db, const RoadShape& road, ObjectId self, std::vector<Crossing>& found) {
    const Path& p = road.centre;
    for (ObjectId id : db.entitiesWithXData(GetRoadZxFilterAppName())) {
        if (id == self) continue;
        const host::Entity* e = db.entity(id);
        ROADPARAM other;
        const std::optional<Path> q = e ? PathOf(*e) : std::nullopt;
        if (!q || q->size() < 2 || !vela_dl_Get_Xdata(id, other)) continue;
        for (std::size_t i = 1; i < p.size(); ++i)
            for (std::size_t j = 1; j < q->size(); ++j) {
                if (IsArc(p, i - 1) || IsArc(*q, j - 1)) {
                    if (meets(samplesOf(p, i - 1), samplesOf(*q, j - 1)))
                        return L"交叉口位于道路的曲线段上(道路只在直线段上相交)";
                    continue;
                }
                const Point3d p0 = p[i - 1].point, q0 = (*q)[j - 1].point;
                const Vec d1 = p[i].point - p0, d2 = (*q)[j].point - q0;
                const double l1 = norm(d1), l2 = norm(d2);
                if (l1 < kEps || l2 < kEps) continue;
                const double den = cross(d1, d2);
                if (std::fabs(den) < kMinSine * l1 * l2) continue;
                const Vec w = q0 - p0;
                const double s = cross(w, d2) / den, t = cross(w, d1) / den;
                const bool inA = s > kEps && s < 1 - kEps, inB = t > kEps && t < 1 - kEps;
                // A road whose end lies within the other's red lines (or on its centre line) joins it.
                auto within = [](const Point3d& end, const Point3d& base, const Vec& dir, const ROADPARAM& r) {
                    const double d = dot(end - base, leftNormal(unit(dir)));
                    return d <= redOn(r, +1) + kEps && d >= -redOn(r, -1) - kEps;
                };
                Crossing c;
                if (inB && s > kEps && i + 1 == p.size() && within(p[i].point, q0, d2, other)) c.endsA = +1;
                else if (inB && s < 1 - kEps && i == 1 && within(p0, q0, d2, other)) c.endsA = -1;
                else if (inA && t > kEps && j + 1 == q->size() && within((*q)[j].point, p0, d1, road.road)) c.endsB = +1;
                else if (inA && t < 1 - kEps && j == 1 && within(q0, p0, d1, road.road)) c.endsB = -1;
                else if (!inA || !inB) continue;
                if (c.endsA) {
                    c.endPoint = c.endsA > 0 ? p[i].point : p0;
                    c.joinSide = sign(dot((c.endsA > 0 ? p0 : p[i].point) - q0, leftNormal(unit(d2)))) > 0 ? 1 : -1;
                } else if (c.endsB) {
                    c.endPoint = c.endsB > 0 ? (*q)[j].point : q0;
                    c.joinSide = sign(dot((c.endsB > 0 ? q0 : (*q)[j].point) - p0, leftNormal(unit(d1)))) > 0 ? 1 : -1;
                }
                c.at = p0 + s * d1;
                c.u = unit(d1);
                c.v = unit(d2);
                c.sMin = -s * l1, c.sMax = (1 - s) * l1;
                c.tMin = -t * l2, c.tMax = (1 - t) * l2;
                c.otherId = id;
                c.other = RoadShape{other, *q, {}};
                // The other road's lines about the crossing: linked to its centre line, on its layers.
                const double reach = records::RedLineWidth(road.road) + records::RedLineWidth(other) + 4 * std::max(other.dCrossRadius, 100.0);
                const host::Box2d box{c.at.x - reach, c.at.y - reach, c.at.x + reach, c.at.y + reach};
                for (ObjectId lineId : db.entitiesCrossingWindow(box)) {
                    std::vector<ObjectId> links;
                    const host::Entity* le = db.entity(lineId);
                    if (!le || !ksGetIdFromDict_PLAN_TEST(lineId, kLinksKey, links) || links.front() != id) continue;
                    const std::optional<Path> lp = PathOf(*le);
                    if (!lp || lp->size() < 2) continue;
                    Kind kind;
                    if (host::equalsNoCase(le->layer, kRedLayer)) kind = Kind::Red;
                    else if (host::equalsNoCase(le->layer, kKerbLayer)) kind = Kind::Kerb;
                    else if (host::equalsNoCase(le->layer, kSeparatorLayer)) kind = Kind::Separator;
                    else if (host::equalsNoCase(le->layer, kGreenLayer)) kind = Kind::Green;
                    else continue;
                    const double offset = dot(PointAt(*lp, StationOf(*lp, c.at)) - c.at, leftNormal(c.v));
                    c.otherLines.push_back({lineId, kind, offset > 0 ? 1 : -1, offset, *lp});
                }
                found.push_back(std::move(c));
            }
    }
    return {};
}

// A road drawn again may be narrower than before. Each line of a road it crosses gets back the gap
// its old crossing cut (the two pieces about the crossing become one again; a road ending there gets
// its lines back to its end), so that the crossing is cut anew from both roads' current records.
void healGaps(std::vector<Crossing>& crossings, Plan& plan) {
    for (Crossing& c : crossings) {
        std::vector<ExistingLine>& lines = c.otherLines;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Path full = OffsetPath(c.other.centre, lines[i].offset);
            const double at = StationOf(full, c.at);
            auto extent = [&](const ExistingLine& l) {
                const double s0 = StationOf(full, l.points.front().point), s1 = StationOf(full, l.points.back().point);
                return std::pair{std::min(s0, s1), std::max(s0, s1)};
            };
            auto sameLine = [&](const ExistingLine& l) { return l.kind == lines[i].kind && std::fabs(l.offset - lines[i].offset) < 1e-6; };
            // The pieces ending before the crossing and starting after it, nearest to it.
            std::optional<std::size_t> before, after;
            bool gap = true;
            for (std::size_t j = 0; j < lines.size(); ++j) {
                if (!sameLine(lines[j])) continue;
                const auto [s0, s1] = extent(lines[j]);
                gap = gap && !(s0 < at - kEps && s1 > at + kEps);
                if (s1 <= at + kEps && (!before || s1 > extent(lines[*before]).second)) before = j;
                if (s0 >= at - kEps && (!after || s0 < extent(lines[*after]).first)) after = j;
            }
            if (c.endsB && gap) {
                // The other road ends here: its piece nearest the end reaches the end again.
                const std::optional<std::size_t> last = c.endsB > 0 ? before : after;
                const double end = c.endsB > 0 ? PathLength(full) : 0;
                if (!last || *last != i) continue;
                const auto [s0, s1] = extent(lines[i]);
                if (std::fabs((c.endsB > 0 ? s1 : s0) - end) < kEps) continue;
                const Path longer = PathPiece(full, std::min(s0, end), std::max(s1, end));
                for (Crossing& other : crossings)
                    for (ExistingLine& l : other.otherLines)
                        if (l.id == lines[i].id) l.points = longer;
                plan.reshaped[lines[i].id] = longer;
                continue;
            }
            if (!gap || !before || !after || *before != i) continue;
            const ExistingLine gone = lines[*after];
            const Path merged = PathPiece(full, extent(lines[*before]).first, extent(gone).second);
            // Every crossing that sees these lines sees them healed.
            for (Crossing& other : crossings) {
                auto& ls = other.otherLines;
                for (ExistingLine& l : ls)
                    if (l.id == lines[*before].id) l.points = merged;
                ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const ExistingLine& l) { return l.id == gone.id; }), ls.end());
            }
            plan.reshaped[lines[i].id] = merged;
            plan.erased.push_back(gone.id);
            i = static_cast<std::size_t>(-1);  // the list changed: look again from its start
        }
    }
}

void ensureLayers(host::Database& db) {
    for (auto [name, color] : {std::pair{kCentreLayer, std::int16_t{1}}, {kRedLayer, std::int16_t{1}}, {kKerbLayer, std::int16_t{7}},
                               {kSeparatorLayer, std::int16_t{3}}, {kGreenLayer, std::int16_t{3}}})
        if (db.findRecord(host::SymbolTable::Layer, name).isNull()) db.addLayer(name, color);
}

ObjectId addLinked(host::Database& db, host::Entity e, ObjectId centre) {
    const ObjectId id = db.addEntity(std::move(e));
    ksSetIdToDict_PLAN_TEST(id, kLinksKey, {centre});
    return id;
}

// Lists a line with a road, so that it goes when the road is drawn again.
void listWith(ObjectId centre, ObjectId line) {
    std::vector<ObjectId> listed;
    ksGetIdFromDict_PLAN_TEST(centre, kLinesKey, listed);
    listed.push_back(line);
    ksSetIdToDict_PLAN_TEST(centre, kLinesKey, listed);
}

// Cuts an existing line: it keeps its first piece, the others are copies with its links.
void cutExisting(host::Database& db, ObjectId id, const Cuts& cuts) {
    const host::Entity* e = db.entity(id);
    const std::optional<Path> p = e ? PathOf(*e) : std::nullopt;
    if (!p) return;
    std::vector<ObjectId> links;
    ksGetIdFromDict_PLAN_TEST(id, kLinksKey, links);
    const std::vector<Path> pieces = OutsideCuts(*p, cuts, kMinWidth);
    host::Entity copy = *e;
    if (pieces.empty()) {
        db.erase(id);
        return;
    }
    if (host::EntityWriter w = db.openEntity(id)) w->geometry = PolylineOf(pieces.front());
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        host::Entity more(PolylineOf(pieces[i]));
        more.layer = copy.layer;
        more.color = copy.color;
        const ObjectId added = db.addEntity(std::move(more));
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
    if (result.problem = PathProblem(path); !result.problem.empty()) return result;
    const Path centreLine = centreLineOf(path, road, result.problem);
    if (!result.problem.empty()) return result;
    RoadShape shape = shapeOf(centreLine, road, separators);
    Plan plan;
    std::vector<Crossing> crossings;
    if (result.problem = crossingsOf(*db, shape, replacing, crossings); !result.problem.empty()) return result;
    if (!replacing.isNull()) healGaps(crossings, plan);
    for (Crossing& c : crossings)
        if (result.problem = treat(c, shape, plan); !result.problem.empty()) return result;

    // Everything holds: the drawing changes.
    if (!replacing.isNull()) {
        std::vector<ObjectId> old;
        ksGetIdFromDict_PLAN_TEST(replacing, kLinesKey, old);
        for (ObjectId id : old) db->erase(id);
        db->erase(replacing);
    }
    ensureLayers(*db);
    host::Entity centre(PolylineOf(shape.centre));
    centre.layer = kCentreLayer;
    result.centre = db->addEntity(std::move(centre));
    vela_dl_Set_Xdata(result.centre, road);
    for (const RoadLine& line : shape.lines)
        for (const Path& p : OutsideCuts(line.points, line.cuts, kMinWidth)) {
            host::Entity e(PolylineOf(p));
            e.layer = layerOf(line.kind);
            result.lines.push_back(addLinked(*db, std::move(e), result.centre));
        }
    for (auto& [corner, other] : plan.corners) {
        result.lines.push_back(addLinked(*db, std::move(corner), result.centre));
        listWith(other, result.lines.back());
    }
    for (const auto& [id, healed] : plan.reshaped)
        if (host::EntityWriter w = db->openEntity(id)) w->geometry = PolylineOf(healed);
    for (ObjectId id : plan.erased) db->erase(id);
    for (const auto& [id, cuts] : plan.cutsOfExisting) cutExisting(*db, id, cuts);
    int n = 0;
    for (const Point3d& at : plan.marks) {
        host::Text t;
        t.position = at;
        t.height = std::max(records::RedLineWidth(road) / 10, 0.1);
        t.value = std::wstring(road.szCornerMark) + std::to_wstring(++n);
        host::Entity e(std::move(t));
        e.layer = kCentreLayer;
        result.lines.push_back(addLinked(*db, std::move(e), result.centre));
    }
    ksSetIdToDict_PLAN_TEST(result.centre, kLinesKey, result.lines);
    result.crossings = static_cast<int>(crossings.size());
    return result;
}

}  // namespace

double LeftRedOffset(const ROADPARAM& r) { return r.dLeftWalk + r.dLeftNonMotor + r.dLeftSep + r.dLeftMotor + r.dMidSep / 2; }
double RightRedOffset(const ROADPARAM& r) { return r.dRightWalk + r.dRightNonMotor + r.dRightSep + r.dRightMotor + r.dMidSep / 2; }
double LeftKerbOffset(const ROADPARAM& r) { return LeftRedOffset(r) - r.dLeftWalk; }
double RightKerbOffset(const ROADPARAM& r) { return RightRedOffset(r) - r.dRightWalk; }

Points OffsetRoadPath(const Points& path, double offset) { return PathPoints(OffsetPath(StraightPath(path), offset)); }

std::wstring PathProblem(const Points& path) {
    if (path.size() < 2) return L"道路中线至少需要两个点";
    for (std::size_t i = 1; i < path.size(); ++i)
        if (norm(path[i] - path[i - 1]) < kMinWidth) return L"道路中线有长度为零的线段";
    for (std::size_t i = 1; i < path.size(); ++i)
        for (std::size_t j = i + 2; j < path.size(); ++j) {
            const Vec d1 = path[i] - path[i - 1], d2 = path[j] - path[j - 1], w = path[j - 1] - path[i - 1];
            const double den = cross(d1, d2);
            if (std::fabs(den) < kEps) continue;
            const double s = cross(w, d2) / den, t = cross(w, d1) / den;
            if (s >= -kEps && s <= 1 + kEps && t >= -kEps && t <= 1 + kEps) return L"道路中线自相交";
        }
    return {};
}

double TableCrossRadius(double width1, double width2) {
    std::wstring path;
    if (!CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路交叉口参数.ini", CVelaDataSet::VGetStandardName(), 1))
        path = KS_PATH::VGetCommonKESTAPath() + L"config\\jckdata.ss";
    CKsRoadJckData table;
    double metres = CKsRoadJckData::DefaultRadius(toMetres(width1), toMetres(width2));
    if (fileutil::FileExist(path) && table.ReadFromFile(path)) table.GetRadius(toMetres(width1), toMetres(width2), metres);
    return metres / GetSysVarDimlfac();
}

DrawResult DrawRoadPlan(const Points& path, const ROADPARAM& road, bool separators) { return draw(path, road, separators, {}); }

DrawResult RegenerateRoad(ObjectId centre, const ROADPARAM& road, bool separators) {
    const host::Database* db = host::workingDatabase();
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
