#pragma once
// Plane vectors for the road base library's geometry: points of the drawing moved by vectors.

#include <cmath>

#include "host/db/geometry.h"

namespace roadbase::plane {

using host::Point3d;

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator-(const Point3d& a, const Point3d& b) { return {a.x - b.x, a.y - b.y}; }
inline Point3d operator+(const Point3d& p, const Vec& v) { return {p.x + v.x, p.y + v.y, p.z}; }
inline Vec operator*(double k, const Vec& v) { return {k * v.x, k * v.y}; }
inline Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y}; }
inline double dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y; }
inline double cross(const Vec& a, const Vec& b) { return a.x * b.y - a.y * b.x; }
// sqrt rather than hypot: exact to the last bit everywhere, so the same numbers give the same file.
inline double norm(const Vec& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
inline Vec unit(const Vec& v) { return (1 / norm(v)) * v; }
inline Vec leftNormal(const Vec& u) { return {-u.y, u.x}; }
inline double sign(double v) { return v < 0 ? -1 : 1; }

}  // namespace roadbase::plane
