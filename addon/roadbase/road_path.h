#pragma once
// The path of a road line: a polyline of straight segments and circular arcs (bulges, as the
// drawing's polylines hold them), measured by arc length from its start. Road lines are offsets of
// their centre line: straight segments move sideways, arcs stay concentric.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/db/entity.h"
#include "host/db/geometry.h"

namespace roadbase {

struct PathVertex {
    host::Point3d point;
    double bulge = 0;  // of the segment that starts here: tan of a quarter of its turn, + counter-clockwise
};
using Path = std::vector<PathVertex>;
using Cuts = std::vector<std::pair<double, double>>;  // intervals of arc length

Path StraightPath(const std::vector<host::Point3d>& points);
std::vector<host::Point3d> PathPoints(const Path& path);

bool IsArc(const Path& path, std::size_t segment);  // the segment from vertex i to i + 1
double PathLength(const Path& path);
// The arc length of the point of the path nearest q.
double StationOf(const Path& path, const host::Point3d& q);
host::Point3d PointAt(const Path& path, double station);
// The part of the path between two stations, arcs cut into shorter arcs.
Path PathPiece(const Path& path, double from, double to);
// What is left of the path outside the cuts; pieces shorter than `shortest` are dropped.
std::vector<Path> OutsideCuts(const Path& path, Cuts cuts, double shortest);

// The path moved sideways by `offset` (positive: left of the direction of travel): arcs concentric,
// sharp corners mitred; repeated points are passed over. Needs two distinct points.
Path OffsetPath(const Path& path, double offset);

// The legs through the points joined at each bend by an arc tangent to both: of radius `leftRadius`
// where the path turns left, `rightRadius` where it turns right. Empty when an arc does not fit
// between its neighbours on a leg, with the reason in `problem`.
Path FilletPath(const std::vector<host::Point3d>& points, double leftRadius, double rightRadius, std::wstring& problem);
// The points of the legs back from a filleted path: each arc gives the meeting point of its tangents.
std::vector<host::Point3d> CornerPoints(const Path& path);

// A road line as a polyline entity, and back (lines and open or closed polylines; none for others).
host::Geometry PolylineOf(const Path& path);
std::optional<Path> PathOf(const host::Entity& entity);

}  // namespace roadbase
