/*
 * Flattens the boundary loops of a HATCH, which the drawing keeps only as file tags, into closed
 * point lists. hatchBoundary finds the entity's span in a text source and scans to the 91 loop
 * count inside AcDbHatch. It then hands the same tag reader to LoopReader, which demands each
 * loop's tags in a fixed order and expands arcs and bulges into points at most maxAngle apart. A
 * tag out of place ends the reading with the loops finished so far. A ParseError yields no loops
 * at all.
 */
#include "host/dxf/hatch_boundary.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/dxf/source.h"
#include "host/dxf/tags.h"

namespace host::dxf {

namespace {

constexpr double kDegree = std::numbers::pi / 180;

// Points of the ellipse with centre c, major axis (mx, my) and minor/major ratio, from parameter t0
// to t1 (counter-clockwise, or clockwise when !ccw), after the first.
void appendElliptic(std::vector<Point3d>& out, Point3d c, double mx, double my, double ratio, double t0, double t1,
                    bool ccw, double maxAngle) {
    if (!ccw) {
        // Clockwise edges give their angles as seen from below.
        t0 = -t0;
        t1 = -t1;
    }
    // Whole turns are added or taken so the sweep runs the chosen way and is never zero:
    // counter-clockwise 350° to 10° becomes 350° to 370°, and equal angles give a full turn.
    if (ccw) {
        while (t1 <= t0) t1 += 2 * std::numbers::pi;
    } else {
        while (t1 >= t0) t1 -= 2 * std::numbers::pi;
    }
    // A 95° sweep with maxAngle 10° gives 9 + 1 = 10 steps. The loop pushes 11 points, including
    // the one at t0.
    const int steps = std::clamp(static_cast<int>(std::abs(t1 - t0) / maxAngle) + 1, 2, 1024);
    // For a circular arc the caller passes (r, 0) with ratio 1, so (nx, ny) is (0, r) and each
    // point is c + r(cos t, sin t).
    const double nx = -my * ratio, ny = mx * ratio;  // the minor axis
    for (int i = 0; i <= steps; ++i) {
        const double t = t0 + (t1 - t0) * i / steps;
        out.push_back({c.x + mx * std::cos(t) + nx * std::sin(t), c.y + my * std::cos(t) + ny * std::sin(t), 0});
    }
}

// Bulge is the tangent of a quarter of the arc's angle. For example, bulge 1 on (0,0)→(2,0) gives
// r = 1, offset 0, centre (1,0), start π and sweep π, passing (1,-1). Point a is never pushed
// here, only the points after it.
void appendBulge(std::vector<Point3d>& out, Point3d a, Point3d b, double bulge, double maxAngle) {
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    if (std::abs(bulge) < 1e-9 || chord < 1e-12) {
        out.push_back(b);
        return;
    }
    const double r = chord * (1 + bulge * bulge) / (4 * std::abs(bulge));
    const double offset = chord * (1 - bulge * bulge) / (4 * bulge);
    const double cx = (a.x + b.x) / 2 - (b.y - a.y) / chord * offset, cy = (a.y + b.y) / 2 + (b.x - a.x) / chord * offset;
    const double start = std::atan2(a.y - cy, a.x - cx);
    const double sweep = 4 * std::atan(bulge);  // counter-clockwise when positive
    const int steps = std::clamp(static_cast<int>(std::abs(sweep) / maxAngle) + 1, 2, 1024);
    for (int i = 1; i < steps; ++i) {
        const double t = start + sweep * i / steps;
        out.push_back({cx + r * std::cos(t), cy + r * std::sin(t), 0});
    }
    out.push_back(b);
}

// Reads the loops from the tags after the hatch's loop count (91).
class LoopReader {
public:
    LoopReader(TagReader& tags, double maxAngle) : tags_(tags), maxAngle_(maxAngle) {}

    // Each loop opens with 92 flags, and bit 2 selects the polyline form. A failing loop stops all
    // later ones. Loops of fewer than two points are dropped.
    std::vector<HatchLoop> read(int count) {
        std::vector<HatchLoop> loops;
        for (int i = 0; i < count && expect(92); ++i) {
            const int flags = parseInt32(tag_);
            HatchLoop loop;
            if (!((flags & 2) ? polyline(loop) : edges(loop)) || !skipSources()) break;
            if (loop.points.size() > 1) {
                if (loop.points.front().x != loop.points.back().x || loop.points.front().y != loop.points.back().y)
                    loop.points.push_back(loop.points.front());
                loops.push_back(std::move(loop));
            }
        }
        return loops;
    }

private:
    bool expect(int code) { return tags_.next(tag_) && tag_.code == code; }
    bool real(int code, double& v) {
        if (!expect(code)) return false;
        v = parseReal(tag_);
        return true;
    }
    bool point(int code, Point3d& p) { return real(code, p.x) && real(code + 10, p.y); }

    // The loop's source objects: a count (97) and as many handles (330).
    bool skipSources() {
        if (!expect(97)) return false;
        const int n = parseInt32(tag_);
        for (int k = 0; k < n; ++k)
            if (!expect(330)) return false;
        return true;
    }

    // 72 says whether 42 bulges may follow vertices; 73 must be present but its value is unused,
    // and 93 is the vertex count. Segments wrap from the last vertex to the first, so 3 vertices
    // give 0→1, 1→2 and 2→0.
    bool polyline(HatchLoop& loop) {
        if (!expect(72)) return false;
        const bool bulges = parseInt16(tag_) != 0;
        if (!expect(73) || !expect(93)) return false;
        const int n = parseInt32(tag_);
        std::vector<std::pair<Point3d, double>> v;
        for (int k = 0; k < n; ++k) {
            Point3d p;
            double bulge = 0;
            if (!point(10, p)) return false;
            if (bulges) {
                Tag peek;
                if (tags_.next(peek) && peek.code == 42) bulge = parseReal(peek);
                else tags_.unread(peek);
            }
            v.emplace_back(p, bulge);
        }
        if (v.empty()) return true;
        loop.points.push_back(v[0].first);
        for (std::size_t k = 0; k < v.size(); ++k) appendBulge(loop.points, v[k].first, v[(k + 1) % v.size()].first, v[k].second, maxAngle_);
        return true;
    }

    // Each of the 93 edges starts with a 72 type. Arcs take degrees in 50/51 and a 73
    // counter-clockwise flag, and an elliptic arc's 11 is its major axis relative to the centre.
    bool edges(HatchLoop& loop) {
        if (!expect(93)) return false;
        const int n = parseInt32(tag_);
        for (int k = 0; k < n; ++k) {
            if (!expect(72)) return false;
            switch (parseInt16(tag_)) {
            case 1: {  // a line
                Point3d a, b;
                if (!point(10, a) || !point(11, b)) return false;
                if (loop.points.empty()) loop.points.push_back(a);
                loop.points.push_back(b);
                break;
            }
            case 2: {  // a circular arc
                Point3d c;
                double r, a0, a1;
                if (!point(10, c) || !real(40, r) || !real(50, a0) || !real(51, a1) || !expect(73)) return false;
                appendElliptic(loop.points, c, r, 0, 1, a0 * kDegree, a1 * kDegree, parseInt16(tag_) != 0, maxAngle_);
                break;
            }
            case 3: {  // an elliptic arc
                Point3d c, m;
                double ratio, a0, a1;
                if (!point(10, c) || !point(11, m) || !real(40, ratio) || !real(50, a0) || !real(51, a1) || !expect(73))
                    return false;
                appendElliptic(loop.points, c, m.x, m.y, ratio, a0 * kDegree, a1 * kDegree, parseInt16(tag_) != 0, maxAngle_);
                break;
            }
            // Other spline codes are passed over; only control points become boundary points.
            case 4:  // a spline: its control points (10/20) until the next edge or the loop's end (97)
                for (Tag t; tags_.next(t);) {
                    if (t.code == 72 || t.code == 97) {
                        tags_.unread(t);
                        break;
                    }
                    if (t.code == 10) {
                        Tag y;
                        if (!tags_.next(y) || y.code != 20) return false;
                        loop.points.push_back({parseReal(t), parseReal(y), 0});
                    }
                }
                break;
            default: return false;
            }
        }
        return true;
    }

    TagReader& tags_;
    double maxAngle_;
    Tag tag_;
};

}  // namespace

std::vector<HatchLoop> hatchBoundary(const Database& db, const Entity& e, double maxAngle) {
    const auto* other = e.geometry.getIf<OtherEntity>();
    if (!other || other->dxfType != L"HATCH") return {};
    const detail::DrawingSource* file = detail::sourceOf(db);
    if (!file || file->binary) return {};
    const detail::ObjectSource* src = detail::sourceOf(e, file);
    if (!src) return {};
    try {
        TagReader tags(file->text(src->span()));
        bool inHatch = false;
        for (Tag t; tags.next(t);) {
            if (t.code == 100) inHatch = trim(t.value) == "AcDbHatch";
            else if (inHatch && t.code == 91) return LoopReader(tags, std::max(maxAngle, 1e-3)).read(parseInt32(t));
        }
    } catch (const ParseError&) {
    }
    return {};
}

}  // namespace host::dxf
