#include "host/db/geometry.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace host {

double distance2d(const Point3d& a, const Point3d& b) { return std::hypot(a.x - b.x, a.y - b.y); }

Box2d Box2d::of(const Point3d& a, const Point3d& b) {
    Box2d box;
    box.include(a);
    box.include(b);
    return box;
}

void Box2d::include(const Point3d& p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
}

void Box2d::include(const Box2d& b) {
    if (b.isEmpty()) return;
    include(Point3d{b.minX, b.minY, 0});
    include(Point3d{b.maxX, b.maxY, 0});
}

bool Box2d::contains(const Point3d& p) const {
    return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
}

bool Box2d::intersects(const Box2d& b) const {
    return !isEmpty() && !b.isEmpty() && minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY;
}

double Box2d::distanceTo(const Point3d& p) const {
    const double dx = std::max({minX - p.x, 0.0, p.x - maxX});
    const double dy = std::max({minY - p.y, 0.0, p.y - maxY});
    return std::hypot(dx, dy);
}

double normalizeAngle(double angle) {
    // Angles read from drawings are nearly always within a turn either way, where fmod would return
    // the angle itself.
    double a = angle > -2 * kPi && angle < 2 * kPi ? angle : std::fmod(angle, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return a;
}

namespace {

// Grows the box by the points where a counter-clockwise arc around c, from `start` (in [0, 2π)) over
// `sweep`, reaches furthest along the axes; those points lie exactly a radius from the centre.
void includeAxisPoints(Box2d& box, const Point3d& c, double r, double start, double sweep) {
    const Point3d axisPoints[4] = {{c.x + r, c.y, 0}, {c.x, c.y + r, 0}, {c.x - r, c.y, 0}, {c.x, c.y - r, 0}};
    for (int k = 0; k < 4; ++k) {
        double fromStart = k * (kPi / 2) - start;
        if (fromStart < 0) fromStart += 2 * kPi;
        if (fromStart <= sweep + 1e-12) box.include(axisPoints[k]);
    }
}

}  // namespace

Point3d ArcSpan::pointAt(double angle) const {
    return {center.x + radius * std::cos(angle), center.y + radius * std::sin(angle), center.z};
}

bool ArcSpan::containsAngle(double angle) const {
    const double sweep = normalizeAngle(endAngle - startAngle);
    if (sweep == 0 && endAngle != startAngle) return true;  // a full turn
    return normalizeAngle(angle - startAngle) <= sweep + 1e-12;
}

Box2d ArcSpan::bounds() const {
    double sweep = normalizeAngle(endAngle - startAngle);
    if (sweep == 0 && endAngle != startAngle) sweep = 2 * kPi;  // a full turn
    Box2d box;
    box.include(startPoint());
    box.include(endPoint());
    includeAxisPoints(box, center, radius, normalizeAngle(startAngle), sweep);
    return box;
}

Box2d bulgeBounds(const Point3d& a, const Point3d& b, double bulge) {
    Box2d box = Box2d::of(a, b);
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (bulge == 0 || (dx == 0 && dy == 0)) return box;
    // With the bulge b = tan(θ/4), the centre lies (1 - b²) / 4b chord lengths to the left of the
    // chord's midpoint, and the radius is (1 + b²) / 4|b| chord lengths: no trigonometry but one angle.
    const double toCentre = (1 - bulge * bulge) / (4 * bulge);
    const Point3d c{(a.x + b.x) / 2 - dy * toCentre, (a.y + b.y) / 2 + dx * toCentre, a.z};
    const double r = std::hypot(dx, dy) * (1 + bulge * bulge) / (4 * std::abs(bulge));
    const Point3d& from = bulge > 0 ? a : b;  // where the arc starts, counter-clockwise
    includeAxisPoints(box, c, r, normalizeAngle(std::atan2(from.y - c.y, from.x - c.x)), 4 * std::atan(std::abs(bulge)));
    return box;
}

std::optional<ArcSpan> bulgeArc(const Point3d& a, const Point3d& b, double bulge) {
    const double chord = distance2d(a, b);
    if (bulge == 0 || chord == 0) return std::nullopt;
    const double included = 4 * std::atan(bulge);  // signed: positive turns counter-clockwise
    const double radius = chord / (2 * std::sin(std::abs(included) / 2));
    // The centre lies on the perpendicular bisector, at the sagitta's complement from the chord.
    const double mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
    const double ux = (b.x - a.x) / chord, uy = (b.y - a.y) / chord;
    const double offset = radius * std::cos(included / 2) * (included > 0 ? 1 : -1);
    const double cx = mx - uy * offset, cy = my + ux * offset;
    ArcSpan arc;
    arc.center = {cx, cy, a.z};
    arc.radius = radius;
    const double angleA = std::atan2(a.y - cy, a.x - cx);
    const double angleB = std::atan2(b.y - cy, b.x - cx);
    arc.startAngle = included > 0 ? angleA : angleB;
    arc.endAngle = included > 0 ? angleB : angleA;
    return arc;
}

Point3d closestPointOnSegment(const Point3d& a, const Point3d& b, const Point3d& p) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (lengthSquared == 0) return a;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    return {a.x + t * dx, a.y + t * dy, a.z + t * (b.z - a.z)};
}

Point3d closestPointOnCircle(const Point3d& center, double radius, const Point3d& p) {
    const double d = distance2d(center, p);
    if (d == 0) return {center.x + radius, center.y, center.z};
    return {center.x + (p.x - center.x) * radius / d, center.y + (p.y - center.y) * radius / d, center.z};
}

Point3d closestPointOnArc(const ArcSpan& arc, const Point3d& p) {
    if (distance2d(arc.center, p) > 0 && arc.containsAngle(std::atan2(p.y - arc.center.y, p.x - arc.center.x)))
        return closestPointOnCircle(arc.center, arc.radius, p);
    const Point3d s = arc.startPoint(), e = arc.endPoint();
    return distance2d(s, p) <= distance2d(e, p) ? s : e;
}

bool segmentCrossesBox(const Point3d& a, const Point3d& b, const Box2d& box) {
    // Liang-Barsky clipping: the segment crosses the box when some parameter range survives.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const std::array<double, 4> p{-dx, dx, -dy, dy};
    const std::array<double, 4> q{a.x - box.minX, box.maxX - a.x, a.y - box.minY, box.maxY - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    return true;
}

namespace {

// Angles at which the full circle meets the line through a and b, within the segment.
void circleSegmentAngles(const Point3d& c, double r, const Point3d& a, const Point3d& b, double out[2], int& count) {
    count = 0;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double fx = a.x - c.x, fy = a.y - c.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (qa == 0 || disc < 0) return;
    const double root = std::sqrt(disc);
    for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
        if (t < 0 || t > 1) continue;
        out[count++] = std::atan2(fy + t * dy, fx + t * dx);
    }
}

}  // namespace

bool arcCrossesBox(const ArcSpan& arc, const Box2d& box) {
    if (box.contains(arc.startPoint()) || box.contains(arc.endPoint())) return true;
    if (!arc.bounds().intersects(box)) return false;
    const std::array<Point3d, 4> corners{Point3d{box.minX, box.minY, 0}, Point3d{box.maxX, box.minY, 0},
                                         Point3d{box.maxX, box.maxY, 0}, Point3d{box.minX, box.maxY, 0}};
    for (int i = 0; i < 4; ++i) {
        double angles[2];
        int count = 0;
        circleSegmentAngles(arc.center, arc.radius, corners[i], corners[(i + 1) % 4], angles, count);
        for (int k = 0; k < count; ++k)
            if (arc.containsAngle(angles[k])) return true;
    }
    return false;
}

bool circleCrossesBox(const Point3d& center, double radius, const Box2d& box) {
    // The curve meets the window unless the window lies wholly inside or wholly outside the circle.
    if (box.distanceTo(center) > radius) return false;
    const double farX = std::max(std::abs(center.x - box.minX), std::abs(center.x - box.maxX));
    const double farY = std::max(std::abs(center.y - box.minY), std::abs(center.y - box.maxY));
    return std::hypot(farX, farY) >= radius;
}

}  // namespace host
