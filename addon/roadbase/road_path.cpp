// Road paths: arc length along straight segments and bulge arcs, pieces, offsets and fillets.
#include "addon/roadbase/road_path.h"

#include <algorithm>
#include <cmath>

#include "addon/roadbase/plane.h"

namespace roadbase {

namespace {

using namespace plane;

// Tolerance for coincident points, zero-length segments and bulges small enough to count as
// straight.
constexpr double kEps = 1e-9;
constexpr double kNoTurn = 1e-7;  // radians: legs this close to a straight line need no arc

// Counter-clockwise rotation by the standard rotation matrix; for example, (1,0) turned by π/2
// gives (0,1).
Vec rotated(const Vec& v, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// One segment of a path: a chord and, for an arc, its signed turn.
struct Segment {
    Point3d a, b;
    double turn = 0;  // radians, + counter-clockwise; 0 for a straight segment

    bool arc() const { return turn != 0; }
    double chord() const { return norm(b - a); }
    // The radius is half the chord over sin(|turn|/2). For example, a half turn (π) over a chord
    // of 10 gives 10 / (2·1) = 5. A straight segment would divide by zero, so every use in this
    // file sits behind an arc() check.
    double radius() const { return chord() / (2 * std::sin(std::fabs(turn) / 2)); }
    double length() const { return arc() ? radius() * std::fabs(turn) : chord(); }
    // The tangent at an arc's end leans off the chord by half the turn: back at the start, forward
    // at the end. For a straight segment both tangents are the chord direction.
    Vec startTangent() const { return rotated(unit(b - a), -turn / 2); }
    Vec endTangent() const { return rotated(unit(b - a), turn / 2); }
    // The centre lies one radius along the left normal of the start tangent for a
    // counter-clockwise arc, and along the right normal for a clockwise one.
    Point3d centre() const { return a + ((turn > 0 ? radius() : -radius()) * leftNormal(startTangent())); }
    // The point at a fraction of the length.
    Point3d at(double f) const {
        if (!arc()) return a + (f * (b - a));
        const Point3d c = centre();
        // Rotates the start point about the centre by that share of the turn, so f = 0 gives a and
        // f = 1 lands on b.
        return c + rotated(a - c, f * turn);
    }
    // The fraction of the length of the point nearest q.
    double fractionOf(const Point3d& q) const {
        if (!arc()) {
            const double l2 = dot(b - a, b - a);
            // This is the projection onto the chord, clamped to the segment. A chord of (near)
            // zero length answers 0 rather than divide by zero.
            return l2 < kEps ? 0 : std::clamp(dot(q - a, b - a) / l2, 0.0, 1.0);
        }
        const Point3d c = centre();
        // phi is the signed angle from a to q as seen from the centre. Dividing it by the turn
        // gives the fraction when q lies inside the arc's sweep.
        const double phi = std::atan2(cross(a - c, q - c), dot(a - c, q - c));
        const double f = phi / turn;
        if (f >= 0 && f <= 1) return f;
        // Outside the sweep, the nearer end stands for the nearest point.
        return norm(q - a) <= norm(q - b) ? 0 : 1;
    }
};

Segment segmentOf(const Path& p, std::size_t i) {
    // A bulge is tan(turn / 4), so turn = 4·atan(bulge); for example, bulge 1 is a half turn. This
    // needs i + 1 < p.size().
    return {p[i].point, p[i + 1].point, std::fabs(p[i].bulge) > kEps ? 4 * std::atan(p[i].bulge) : 0};
}

}  // namespace

Path StraightPath(const std::vector<Point3d>& points) {
    Path p;
    for (const Point3d& at : points) p.push_back({at, 0});
    return p;
}

std::vector<Point3d> PathPoints(const Path& path) {
    std::vector<Point3d> points;
    for (const PathVertex& v : path) points.push_back(v.point);
    return points;
}

bool IsArc(const Path& path, std::size_t segment) { return std::fabs(path[segment].bulge) > kEps; }

double PathLength(const Path& p) {
    double l = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) l += segmentOf(p, i).length();
    return l;
}

// Every segment is tried, and the station of the nearest foot point is kept. On equal distances
// the earlier segment wins through the strict comparison. A path with fewer than two vertices
// gives 0.
double StationOf(const Path& p, const Point3d& q) {
    double best = 1e300, station = 0, run = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Segment s = segmentOf(p, i);
        const double f = s.fractionOf(q), dist = norm(q - s.at(f)), len = s.length();
        if (dist < best) best = dist, station = run + f * len;
        run += len;
    }
    return station;
}

Point3d PointAt(const Path& p, double station) {
    double run = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Segment s = segmentOf(p, i);
        const double len = s.length();
        // The last segment takes any station beyond the end, clamped to its end point. Negative
        // stations clamp to the first vertex, and a zero-length segment answers its start.
        if (station <= run + len || i + 2 == p.size()) return s.at(len < kEps ? 0 : std::clamp((station - run) / len, 0.0, 1.0));
        run += len;
    }
    return p.back().point;
}

Path PathPiece(const Path& p, double from, double to) {
    Path out;
    double run = 0;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const Segment s = segmentOf(p, i);
        const double len = s.length();
        // Each segment contributes the overlap of [from, to] with its own span [run, run + len].
        const double f1 = std::max(from, run), f2 = std::min(to, run + len);
        if (f2 > f1 + kEps && len > kEps) {
            const double a = (f1 - run) / len, b = (f2 - run) / len;
            // The sub-arc stays on the same circle, with its turn the fraction (b − a) of the
            // whole. For example, half of a half-turn arc gets the bulge tan(π/8) ≈ 0.414, and
            // straight segments get 0.
            out.push_back({s.at(a), std::tan((b - a) * s.turn / 4)});
            out.push_back({s.at(b), 0});
        }
        run += len;
    }
    // Neighbouring segments meet: one vertex each.
    Path joined;
    for (const PathVertex& v : out)
        if (joined.empty() || norm(v.point - joined.back().point) > kEps) joined.push_back(v);
        else joined.back().bulge = v.bulge;
    // When the range is shorter than kEps or lies off the path, a straight two-point path between
    // the clamped positions is returned, so callers always get two vertices.
    if (joined.size() < 2) return {{PointAt(p, from), 0}, {PointAt(p, to), 0}};
    return joined;
}

std::vector<Path> OutsideCuts(const Path& p, Cuts cuts, double shortest) {
    // Sorting by start allows one forward pass, with `at` the furthest cut end reached, so
    // overlapping or nested cuts merge. For example, length 100, cuts (15,30),(10,20) and shortest
    // 1 give the pieces [0,10] and [30,100].
    std::sort(cuts.begin(), cuts.end());
    std::vector<Path> pieces;
    double at = 0;
    const double total = PathLength(p);
    for (auto [a, b] : cuts) {
        // The part before a cut is kept only if it is longer than `shortest`. The min clips cuts
        // that start past the end.
        if (a > at + shortest) pieces.push_back(PathPiece(p, at, std::min(a, total)));
        at = std::max(at, b);
    }
    if (total > at + shortest) pieces.push_back(PathPiece(p, at, total));
    return pieces;
}

Path OffsetPath(const Path& path, double offset) {
    Path points;
    // Repeated points collapse first, the later bulge winning, so no tangent is taken of a zero
    // vector.
    for (const PathVertex& v : path)
        if (points.empty() || norm(v.point - points.back().point) > kEps) points.push_back(v);
        else points.back().bulge = v.bulge;
    if (points.size() < 2) return points;
    Path out;
    out.reserve(points.size());
    const std::size_t last = points.size() - 1;
    for (std::size_t i = 0; i <= last; ++i) {
        // The directions before and after the point; a corner takes the mitre of both, and where an
        // arc meets its tangent the two are one.
        const Vec after = i < last ? segmentOf(points, i).startTangent() : segmentOf(points, i - 1).endTangent();
        const Vec before = i > 0 ? segmentOf(points, i - 1).endTangent() : after;
        // n bisects the two left normals. At a full reversal they cancel out, and the normal
        // before the point is used.
        Vec n = leftNormal(before) + leftNormal(after);
        n = norm(n) < kEps ? leftNormal(before) : unit(n);
        // The mitre is longer than the offset by 1 / cos(half the turn).
        const double cosHalf = dot(n, leftNormal(before));
        // For example, a 90° corner offset by 1 has cosHalf = cos 45° ≈ 0.707, so the vertex moves
        // 1.414 along the bisector. The bulges are kept, because a concentric arc turns by the
        // same angle.
        out.push_back({points[i].point + ((std::fabs(cosHalf) < kEps ? offset : offset / cosHalf) * n), i < last ? points[i].bulge : 0});
    }
    return out;
}

Path FilletPath(const std::vector<Point3d>& points, double leftRadius, double rightRadius, std::wstring& problem) {
    problem.clear();
    const std::size_t n = points.size();
    // Fewer than three points have no bend to fillet.
    if (n < 3) return StraightPath(points);
    // The tangent length at each bend, and its arc's turn.
    std::vector<double> tangent(n, 0), turn(n, 0);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Vec d1 = unit(points[i] - points[i - 1]), d2 = unit(points[i + 1] - points[i]);
        // The signed turn from the leg in to the leg out, positive to the left.
        const double angle = std::atan2(cross(d1, d2), dot(d1, d2));
        if (std::fabs(angle) < kNoTurn) continue;
        const double r = angle > 0 ? leftRadius : rightRadius;
        // A reversal near ±π would need an endless tangent length. It fails with the bend's index
        // in `problem`.
        if (std::fabs(angle) > host::kPi - 1e-6) {
            problem = L"道路中线在第" + std::to_wstring(i) + L"个转角处折返";
            return {};
        }
        turn[i] = angle;
        // The distance from the corner to each tangent point. For example, r = 10 at a right-angle
        // bend gives 10.
        tangent[i] = r * std::tan(std::fabs(angle) / 2);
    }
    // Each leg must hold the tangent lengths of the bends at both its ends (the end points have
    // 0). Otherwise the leg's index goes into `problem`.
    for (std::size_t i = 1; i < n; ++i)
        if (tangent[i - 1] + tangent[i] > norm(points[i] - points[i - 1]) + 1e-6) {
            problem = L"转角曲线超出了第" + std::to_wstring(i) + L"段直线的长度";
            return {};
        }
    Path out{{points[0], 0}};
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (turn[i] == 0) {
            out.push_back({points[i], 0});
            continue;
        }
        const Point3d in = points[i] + (-tangent[i] * unit(points[i] - points[i - 1]));
        const Point3d outPoint = points[i] + (tangent[i] * unit(points[i + 1] - points[i]));
        // When the previous arc ends exactly where this one starts, that vertex is reused and
        // takes this arc's bulge.
        if (norm(in - out.back().point) > kEps) out.push_back({in, 0});
        out.back().bulge = std::tan(turn[i] / 4);
        out.push_back({outPoint, 0});
    }
    if (norm(points.back() - out.back().point) > kEps) out.push_back({points.back(), 0});
    return out;
}

std::vector<Point3d> CornerPoints(const Path& p) {
    std::vector<Point3d> points;
    auto add = [&](const Point3d& at) {
        if (points.empty() || norm(at - points.back()) > kEps) points.push_back(at);
    };
    if (!p.empty()) add(p.front().point);
    // A straight segment followed by an arc adds nothing, because its end is a tangent point and
    // the arc adds the corner instead.
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // For example, a quarter turn of radius 10 has a chord of 14.14, so the corner lies 7.07 /
        // cos 45° = 10 from either end, which is the fillet's tangent length.
        const Segment s = segmentOf(p, i);
        // The tangents meet half a chord over the cosine of half the turn from either end; the
        // tangent points themselves are no points of the legs.
        if (s.arc()) add(s.a + ((s.chord() / (2 * std::cos(s.turn / 2))) * s.startTangent()));
        else if (i + 2 == p.size() || !IsArc(p, i + 1)) add(s.b);
    }
    if (!p.empty()) add(p.back().point);
    return points;
}

host::Geometry PolylineOf(const Path& path) {
    host::Polyline pl;
    for (const PathVertex& v : path) pl.vertices.push_back({v.point, v.bulge});
    // The last vertex starts no segment, so its bulge is cleared.
    if (!pl.vertices.empty()) pl.vertices.back().bulge = 0;
    return pl;
}

std::optional<Path> PathOf(const host::Entity& e) {
    if (const auto* l = e.geometry.getIf<host::Line>()) return Path{{l->start, 0}, {l->end, 0}};
    if (const auto* pl = e.geometry.getIf<host::Polyline>()) {
        Path p;
        for (const auto& v : pl->vertices) p.push_back({v.point, v.bulge});
        // A closed polyline is opened by repeating its first point. The last original vertex keeps
        // its bulge for the closing segment to that repeated point.
        if (pl->closed && !p.empty()) p.push_back({p.front().point, 0});
        else if (!p.empty()) p.back().bulge = 0;
        return p;
    }
    return std::nullopt;
}

}  // namespace roadbase
