#pragma once
// Plane geometry the host needs for its queries: points, boxes, bulge arcs, closest points and
// window crossing. Everything works in the XY plane of world coordinates; z is carried along.

#include <optional>
#include <span>

namespace host {

inline constexpr double kPi = 3.14159265358979323846;

struct Point3d {
    double x = 0, y = 0, z = 0;
    friend constexpr bool operator==(const Point3d&, const Point3d&) = default;
};

double distance2d(const Point3d& a, const Point3d& b);

// An axis-aligned box in the XY plane. A default box is empty and grows with include().
struct Box2d {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;

    static Box2d of(const Point3d& a, const Point3d& b);
    bool isEmpty() const { return minX > maxX || minY > maxY; }
    void include(const Point3d& p);
    void include(const Box2d& b);
    bool contains(const Point3d& p) const;
    bool intersects(const Box2d& b) const;
    double distanceTo(const Point3d& p) const;  // 0 inside
};

// A circular arc, counter-clockwise from startAngle to endAngle (radians, either may exceed 2π).
struct ArcSpan {
    Point3d center;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;

    Point3d pointAt(double angle) const;
    Point3d startPoint() const { return pointAt(startAngle); }
    Point3d endPoint() const { return pointAt(endAngle); }
    bool containsAngle(double angle) const;  // on the swept part of the circle
    Box2d bounds() const;
};

// The arc of a polyline segment from a to b with the given bulge (tan of a quarter of the included
// angle, positive counter-clockwise); nothing when the bulge is 0 or the segment has no length.
std::optional<ArcSpan> bulgeArc(const Point3d& a, const Point3d& b, double bulge);
// The extents of that segment, straight or curved.
Box2d bulgeBounds(const Point3d& a, const Point3d& b, double bulge);

Point3d closestPointOnSegment(const Point3d& a, const Point3d& b, const Point3d& p);
Point3d closestPointOnArc(const ArcSpan& arc, const Point3d& p);
Point3d closestPointOnCircle(const Point3d& center, double radius, const Point3d& p);

// Whether a curve passes through or lies inside the window (the crossing selection rule).
bool segmentCrossesBox(const Point3d& a, const Point3d& b, const Box2d& box);
bool arcCrossesBox(const ArcSpan& arc, const Box2d& box);
bool circleCrossesBox(const Point3d& center, double radius, const Box2d& box);

double normalizeAngle(double angle);  // into [0, 2π)

}  // namespace host
