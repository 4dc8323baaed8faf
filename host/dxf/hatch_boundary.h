#pragma once
// The boundary loops of a hatch. The drawing keeps a HATCH whole as the tags it was read as; a view
// that outlines it reads its loops back from those tags: polyline loops with their bulges, and edge
// loops of lines, arcs, elliptic arcs and splines (a spline by its control points).

#include <vector>

#include "host/db/database.h"

namespace host::dxf {

struct HatchLoop {
    std::vector<Point3d> points;  // in drawing units, closed: the last point is the first again
};

// The loops of e when it is a HATCH read from a text file into db and not changed since; empty
// otherwise, or when its tags are damaged. Curves become chords of at most maxAngle radians.
std::vector<HatchLoop> hatchBoundary(const Database& db, const Entity& e, double maxAngle = 0.1);

}  // namespace host::dxf
