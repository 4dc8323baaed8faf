// Crossings of roads: corners, cuts and the gaps a road drawn again gives back.
#include "addon/roadbase/road_crossing.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"

namespace roadbase::crossing {

namespace {

using namespace plane;
using Points = std::vector<Point3d>;

constexpr double kEps = 1e-9;
constexpr double kMinSine = 0.02;  // roads closer to parallel than about 1 degree do not cross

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

}  // namespace

std::wstring treat(Crossing& c, RoadShape& road, Plan& plan) {
    const ROADPARAM& a = road.road;
    const ROADPARAM& b = c.other.road;
    const int type = a.nCrossType;
    if (type == 0) return {};
    const Vec nu = leftNormal(c.u), nv = leftNormal(c.v);
    const bool redBasis = a.nCrossRadiusType == 1 && a.dCrossRadius >= 0;
    const double base = a.dCrossRadius >= 0 ? a.dCrossRadius : TableCrossRadius(records::RedLineWidth(a), records::RedLineWidth(b));
    const bool kerbs = hasKerbs(a) && hasKerbs(b);
    const bool tangentLength = CRoadYQJRadiuOpr::IsViewTriAngle() != 0;

    // The ends of each cut along the new road's lines (by side of the other road) and the other's.
    std::map<std::pair<int, int>, Point3d> kerbA, kerbB, redA, redB;  // (side of A, side of B)
    for (int sa : {+1, -1})
        for (int sb : {+1, -1}) {
            if ((c.endsA && sb != c.joinSide) || (c.endsB && sa != c.joinSide)) continue;
            const Vec eA = (sign(dot(c.u, nv)) * sb) * c.u;
            const Vec eB = (sign(dot(c.v, nu)) * sa) * c.v;
            const double phi = std::acos(std::clamp(dot(eA, eB), -1.0, 1.0)) * 180 / host::kPi;
            const double walks = (walkOn(a, sa) + walkOn(b, sb)) / 2;
            // With the tangent-length switch on the parameter is the distance from the corner to its
            // tangent points: the radius that gives it at this corner's angle.
            const double r = tangentLength ? base * std::tan(phi * host::kPi / 360) : CRoadYQJRadiuOpr::AdjustRadius(base, phi);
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

}  // namespace roadbase::crossing
