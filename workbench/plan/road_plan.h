#pragma once
// Roads drawn in plan, as the command module draws them from a ROADPARAM: the centre line carrying
// the road record, the two red lines, the two kerb lines of the carriageways and, where the record
// has green belts, the two green lines. The red and kerb lines are linked to their centre line
// ("DLZX_BX"), so that a pick on any of them finds the road. Works on the current drawing.

#include <string>
#include <vector>

#include "addon/records/road_param.h"
#include "addon/roadbase/road_draw.h"
#include "host/db/geometry.h"
#include "host/db/object_id.h"

namespace roadui::plan {

// Layers of the drawn road lines: the road base library's.
using roadbase::kCentreLayer;
using roadbase::kGreenLayer;
using roadbase::kKerbLayer;
using roadbase::kRedLayer;

struct DrawnRoad {
    host::ObjectId centre;
    host::ObjectId leftRed, rightRed;
    host::ObjectId leftKerb, rightKerb;    // null for a road without carriageway width
    host::ObjectId leftGreen, rightGreen;  // null without green belts
};

// The polyline through the points moved sideways by `offset` (positive: to the left of the
// direction of travel), corners mitred: the road base library's offset. Needs at least two distinct
// points.
std::vector<host::Point3d> OffsetPath(const std::vector<host::Point3d>& path, double offset);

// Draws the road along the centre-line path (straight segments, drawing units) into the current
// drawing. Red-line-only roads (nDrawMode 0) get no kerb lines. Throws std::invalid_argument for a
// path of fewer than two points and std::runtime_error when no drawing is open.
DrawnRoad DrawRoad(const std::vector<host::Point3d>& path, const ROADPARAM& road);

}  // namespace roadui::plan
