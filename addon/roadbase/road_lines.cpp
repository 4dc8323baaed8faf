/*
 * Turns lines, arcs and polylines into bulge paths, measures them, and puts hand-drawn pieces
 * together into chains. JoinPieces indexes every open piece's two ends and links two ends only
 * when each is the other's single neighbour within the gap. It then walks those links from free
 * ends, and after that round loops, giving chains that ChainPath flattens into one path.
 * EdgeFinder splits candidate edges into segments in a spatial index; measure then looks across a
 * centre line at five stations and keeps, for each kind and side, the edge found at most stations
 * together with its median distance.
 */
#include "addon/roadbase/road_lines.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

#include "host/db/geometry.h"
#include "host/db/spatial_index.h"

namespace roadbase {

using host::Point3d;

namespace {

constexpr double kPi = std::numbers::pi;
// Stations looked across per centre line: enough to outvote a crossing or a gap, few enough that
// the cost stays with the number of lines.
constexpr int kStations = 5;

// Plan vectors: z is dropped, since everything here is measured in plan.
struct Vec {
    double x, y;
};
Vec operator-(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y}; }
// Positive when b lies to the left of a.
double cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double norm(Vec a) { return std::hypot(a.x, a.y); }
// A zero vector gives a zero vector instead of a division by zero.
Vec unit(Vec a) {
    const double n = norm(a);
    return n > 0 ? Vec{a.x / n, a.y / n} : Vec{0, 0};
}

double segmentLength(const Point3d& a, const Point3d& b, double bulge) {
    const auto arc = host::bulgeArc(a, b, bulge);
    // An arc's sweep is 4·atan(bulge), and its length is the radius times that sweep. Example:
    // bulge 1 is a half circle, so radius 5 gives 5π ≈ 15.71. Without an arc the chord length is
    // used.
    return arc ? arc->radius * std::abs(4 * std::atan(bulge)) : host::distance2d(a, b);
}

// The point at a fraction of a segment and the direction of travel there.
std::pair<Point3d, Vec> alongSegment(const Point3d& a, const Point3d& b, double bulge, double f) {
    const auto arc = host::bulgeArc(a, b, bulge);
    if (!arc) return {{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z}, unit(b - a)};
    // Arc points turn from a's angle about the centre by f of the sweep. The tangent is the radius
    // direction turned a quarter, to the left for a positive bulge.
    const double angle = std::atan2(a.y - arc->center.y, a.x - arc->center.x) + f * 4 * std::atan(bulge);
    const double turn = bulge > 0 ? 1 : -1;
    return {{arc->center.x + arc->radius * std::cos(angle), arc->center.y + arc->radius * std::sin(angle), a.z},
            {-std::sin(angle) * turn, std::cos(angle) * turn}};
}

Path reversedPath(const Path& path) {
    Path out(path.rbegin(), path.rend());
    // Each segment's bulge moves to its new start vertex with its sign flipped, since the arc is
    // run the other way. Example: bulges [b0, b1, 0] become [-b1, -b0, 0].
    for (std::size_t i = 0; i + 1 < out.size(); ++i) out[i].bulge = -path[path.size() - 2 - i].bulge;
    if (!out.empty()) out.back().bulge = 0;
    return out;
}

}  // namespace

std::optional<Path> PathOf(const host::Geometry& geometry) {
    if (const auto* line = geometry.getIf<host::Line>()) return Path{{line->start, 0}, {line->end, 0}};
    if (const auto* arc = geometry.getIf<host::Arc>()) {
        double sweep = host::normalizeAngle(arc->endAngle - arc->startAngle);
        // A zero sweep is taken as a full circle.
        if (sweep == 0) sweep = 2 * kPi;
        // Sweeps beyond π are split into two equal parts so no bulge exceeds 1. Example: 270°
        // gives two 135° parts with bulge tan(33.75°) ≈ 0.668; a full circle gives two half
        // circles with bulge 1.
        const int parts = sweep > kPi ? 2 : 1;
        const double step = sweep / parts;
        const double bulge = std::tan(step / 4);
        host::ArcSpan span{arc->center, arc->radius, arc->startAngle, arc->endAngle};
        Path path;
        for (int i = 0; i <= parts; ++i) path.push_back({span.pointAt(arc->startAngle + step * i), i < parts ? bulge : 0});
        return path;
    }
    if (const auto* poly = geometry.getIf<host::Polyline>()) {
        // A polyline with fewer than two vertices gives no path.
        if (poly->vertices.size() < 2) return std::nullopt;
        Path path;
        for (const host::PolylineVertex& v : poly->vertices) path.push_back({{v.point.x, v.point.y, poly->elevation}, v.bulge});
        // A closed polyline repeats its first vertex at the end, so the closing segment keeps its
        // bulge on the last original vertex.
        if (poly->closed) path.push_back(path.front());
        // No segment leaves the last vertex, so its bulge is cleared.
        path.back().bulge = 0;
        return path;
    }
    return std::nullopt;
}

double PathLength(const Path& path) {
    double total = 0;
    for (std::size_t i = 0; i + 1 < path.size(); ++i) total += segmentLength(path[i].point, path[i + 1].point, path[i].bulge);
    return total;
}

// ---- joining ------------------------------------------------------------------------------------

std::vector<Chain> JoinPieces(const std::vector<Path>& pieces, double maxGap) {
    const std::size_t n = pieces.size();
    // End 2i is the start of piece i, 2i+1 its end.
    auto endPoint = [&](std::size_t e) -> const Point3d& { return e % 2 ? pieces[e / 2].back().point : pieces[e / 2].front().point; };
    // A piece counts as closed only with more than two vertices and ends that coincide exactly.
    // Closed pieces are not indexed, so they never link and become chains of their own.
    auto isClosed = [&](std::size_t i) { return pieces[i].size() > 2 && host::distance2d(pieces[i].front().point, pieces[i].back().point) == 0; };

    // The index holds ends, not pieces: each end is a point box keyed by its end number.
    host::SpatialIndex index([&](std::uint64_t e) {
        const Point3d& p = endPoint(e);
        return host::Box2d::of(p, p);
    });
    for (std::size_t i = 0; i < n; ++i)
        if (!pieces[i].empty() && !isClosed(i)) {
            index.insert(2 * i);
            index.insert(2 * i + 1);
        }

    // The one end each end may join: none when there is none within the gap or more than one.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> partner(2 * n, kNone);
    // An end gets a partner only when exactly one end of another piece lies within maxGap. With
    // two candidates, as where three pieces meet, it stays free.
    for (std::size_t e = 0; e < 2 * n; ++e) {
        if (pieces[e / 2].empty() || isClosed(e / 2)) continue;
        const Point3d& p = endPoint(e);
        std::size_t found = kNone;
        int count = 0;
        index.query(host::Box2d::of({p.x - maxGap, p.y - maxGap, 0}, {p.x + maxGap, p.y + maxGap, 0}), [&](std::uint64_t f) {
            if (f / 2 == e / 2 || host::distance2d(endPoint(f), p) > maxGap) return;
            ++count;
            found = f;
        });
        if (count == 1) partner[e] = found;
    }
    std::vector<std::size_t> link(2 * n, kNone);
    // A link needs both ends to pick each other, so links are symmetric and each end joins at most
    // one other.
    for (std::size_t e = 0; e < 2 * n; ++e)
        if (partner[e] != kNone && partner[partner[e]] == e) link[e] = partner[e];

    std::vector<char> taken(n, 0);
    std::vector<Chain> chains;
    // Walks from piece i entered at end `in` until a free end or back at the first piece.
    auto walk = [&](std::size_t first, bool firstReversed) {
        Chain chain;
        std::size_t piece = first;
        bool reversed = firstReversed;
        for (;;) {
            taken[piece] = 1;
            chain.pieces.emplace_back(piece, reversed);
            // The chain leaves through the end it walks toward: the piece's end when going
            // forward, its start when reversed.
            const std::size_t out = 2 * piece + (reversed ? 0 : 1);
            const std::size_t next = link[out];
            if (next == kNone) break;
            // Coming back to the first piece closes the loop.
            if (next / 2 == first) {
                chain.closed = true;
                break;
            }
            // A link into a piece already in a chain ends this chain instead of taking the piece
            // twice.
            if (taken[next / 2]) break;
            piece = next / 2;
            reversed = next % 2 == 1;  // entered at its end: walked backwards
        }
        chains.push_back(std::move(chain));
    };
    // Chains start at a piece with a free end and are walked away from it, so open runs come out
    // whole and are not split in the middle.
    for (std::size_t i = 0; i < n; ++i) {
        if (taken[i]) continue;
        if (isClosed(i)) {
            taken[i] = 1;
            chains.push_back({{{i, false}}, true});
        } else if (link[2 * i] == kNone) {
            walk(i, false);
        } else if (link[2 * i + 1] == kNone) {
            walk(i, true);
        }
    }
    // What is left runs round in loops.
    for (std::size_t i = 0; i < n; ++i)
        if (!taken[i]) walk(i, false);
    return chains;
}

Path ChainPath(const std::vector<Path>& pieces, const Chain& chain) {
    Path out;
    for (const auto& [index, reversed] : chain.pieces) {
        const Path piece = reversed ? reversedPath(pieces[index]) : pieces[index];
        if (piece.empty()) continue;
        if (out.empty()) {
            out = piece;
        } else if (host::distance2d(out.back().point, piece.front().point) == 0) {
            out.back().bulge = piece.front().bulge;
            out.insert(out.end(), piece.begin() + 1, piece.end());
        } else {
            out.back().bulge = 0;  // the gap is bridged straight
            out.insert(out.end(), piece.begin(), piece.end());
        }
    }
    return out;
}

// ---- edges beside a centre line ------------------------------------------------------------------

bool RoadEdges::any() const {
    for (const auto& kind : hits)
        for (const auto& hit : kind)
            if (hit) return true;
    return false;
}

struct EdgeFinder::Segment {
    std::size_t edge;
    Point3d a, b;
    double bulge;
};

// The tree reads bounds from the segments by index, so the segments vector must outlive the index
// and stay unchanged while it is used.
struct EdgeFinder::Index {
    host::SpatialIndex tree;
    explicit Index(const std::vector<Segment>& segments)
        : tree([&segments](std::uint64_t s) {
              const Segment& seg = segments[s];
              return host::bulgeBounds(seg.a, seg.b, seg.bulge);
          }) {}
};

// Zero-length segments are left out.
EdgeFinder::EdgeFinder(std::vector<Edge> edges, double parallelTolerance) : edges_(std::move(edges)), tolerance_(parallelTolerance) {
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        const Path& p = edges_[e].path;
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            if (host::distance2d(p[i].point, p[i + 1].point) > 0) segments_.push_back({e, p[i].point, p[i + 1].point, p[i].bulge});
    }
    // The index is built only after every segment has been collected, since it reads the vector by
    // reference.
    index_ = std::make_unique<Index>(segments_);
    for (std::size_t s = 0; s < segments_.size(); ++s) index_->tree.insert(s);
}

EdgeFinder::~EdgeFinder() = default;

RoadEdges EdgeFinder::measure(const Path& centre, double maxHalfWidth) const {
    RoadEdges result;
    const double length = PathLength(centre);
    if (length <= 0) return result;
    std::array<std::array<std::vector<EdgeHit>, 2>, 2> seen;  // [kind][side], one per station at most

    std::size_t segment = 0;
    double before = 0;  // length of the segments before `segment`
    for (int k = 0; k < kStations; ++k) {
        // Stations sit at the middle of five equal parts; for a length of 100 they fall at 10, 30,
        // 50, 70 and 90.
        const double at = length * (k + 0.5) / kStations;
        double segLength = segmentLength(centre[segment].point, centre[segment + 1].point, centre[segment].bulge);
        // Stations only move forward, so segments are walked forward once. The last segment takes
        // any rounding remainder.
        while (before + segLength < at && segment + 2 < centre.size()) {
            before += segLength;
            ++segment;
            segLength = segmentLength(centre[segment].point, centre[segment + 1].point, centre[segment].bulge);
        }
        // A station on a zero-length segment is skipped and gives no hits.
        if (segLength <= 0) continue;
        // The station and the centre line's direction there (named, not bound: the lambdas below take them).
        const std::pair<Point3d, Vec> station = alongSegment(centre[segment].point, centre[segment + 1].point, centre[segment].bulge,
                                                             std::clamp((at - before) / segLength, 0.0, 1.0));
        const Point3d& p = station.first;
        const Vec& t = station.second;

        std::array<std::array<std::optional<EdgeHit>, 2>, 2> best;
        auto consider = [&](std::uint64_t s) {
            const Segment& seg = segments_[s];
            Point3d q;
            Vec along;
            if (const auto arc = host::bulgeArc(seg.a, seg.b, seg.bulge)) {
                q = host::closestPointOnArc(*arc, p);
                // The direction is the radius turned left. Its sign does not matter, since only
                // the absolute cross and dot products are tested.
                along = unit(Vec{-(q.y - arc->center.y), q.x - arc->center.x});
            } else {
                q = host::closestPointOnSegment(seg.a, seg.b, p);
                along = unit(seg.b - seg.a);
            }
            const Vec across = q - p;
            const double d = norm(across);
            // An edge runs beside the station: parallel to the centre line, straight across from it.
            if (d <= 0 || d > maxHalfWidth || std::abs(cross(t, along)) > tolerance_ || std::abs(dot(unit(across), t)) > tolerance_) return;
            const Side side = cross(t, across) > 0 ? kLeft : kRight;
            // Kind indexes the first dimension, so an edge's kind must be 0 or 1.
            auto& slot = best[static_cast<int>(edges_[seg.edge].kind)][side];
            if (!slot || d < slot->distance) slot = EdgeHit{d, seg.edge};
        };
        // Windows growing around the station: an edge found within the window's reach is the nearest
        // of its kind and side, since any nearer one lies in the window too.
        for (double reach = maxHalfWidth / 8;; reach *= 2) {
            reach = std::min(reach, maxHalfWidth);
            best = {};
            index_->tree.query(host::Box2d::of({p.x - reach, p.y - reach, 0}, {p.x + reach, p.y + reach, 0}), consider);
            bool settled = true;
            for (auto& kind : best)
                for (auto& hit : kind) {
                    // A hit beyond the reach lies in a corner of the square window, where a nearer
                    // one just outside the window could beat it, so it is dropped.
                    if (hit && hit->distance > reach) hit.reset();
                    settled = settled && hit;
                }
            // The search stops when all four kind and side slots hold a hit within reach, or when
            // the full width has been searched.
            if (settled || reach >= maxHalfWidth) break;
        }
        for (int kind = 0; kind < 2; ++kind)
            for (int side = 0; side < 2; ++side)
                if (best[kind][side]) seen[kind][side].push_back(*best[kind][side]);
    }

    // An edge counts where it was found at half the stations or more: at its median distance, the
    // line found most often.
    for (int kind = 0; kind < 2; ++kind)
        for (int side = 0; side < 2; ++side) {
            std::vector<EdgeHit>& hits = seen[kind][side];
            // At least three of the five stations are needed, since two hits give 4 < 5.
            if (2 * hits.size() < static_cast<std::size_t>(kStations)) continue;
            std::map<std::size_t, int> votes;
            for (const EdgeHit& h : hits) ++votes[h.edge];
            // The edge with the most votes wins, and a tie goes to the lowest edge index, since
            // max_element keeps the first maximum in map order.
            const std::size_t edge = std::max_element(votes.begin(), votes.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
            // The median is taken over all hits of that kind and side, whichever edge they came
            // from. With three hits it is the second smallest distance.
            std::nth_element(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(hits.size() / 2), hits.end(),
                             [](const EdgeHit& a, const EdgeHit& b) { return a.distance < b.distance; });
            result.hits[kind][side] = EdgeHit{hits[hits.size() / 2].distance, edge};
            // Every edge that got a vote is listed, in edge index order.
            for (const auto& [line, count] : votes) result.lines[kind][side].push_back(line);
        }
    return result;
}

}  // namespace roadbase
