#pragma once
// Roads drawn in plan by the road base library. A road is drawn along its centre line (the legs as
// picked, drawing units; joined by arcs at the bends when its corner treatment rounds the centre
// line) from its ROADPARAM: the centre line carrying the record, the red lines, the kerb lines at the
// carriageway's edges, the green lines outside the red lines at the green belts' widths and, when
// asked, the edges of the separators, all concentric with the centre
// line's arcs. Where the new road crosses a road already drawn on a straight leg (a crossing on an
// arc is refused), both roads' lines are cut inside the other road and the
// corners joined as the new road's crossing treatment says: "仅交叉处理" sharp, "内圆外圆" kerb and
// red-line arcs, "内圆外切" kerb arcs and red-line chamfers, "内切外切" chamfers both. The kerb radius
// is the record's (a red-line radius grows by the sidewalks), or, for -1, the crossing radius table's
// for the two red-line widths; with the radius-by-angle switch on it follows each corner's angle,
// with the tangent-length switch on it is the distance from the corner to its tangent points.
//
// A road ending on another (on its centre line or within its red lines) joins it with the two
// corners on its side only.
//
// Every line of a road is linked to its centre line ("DLZX_BX"), so that a pick on any of them finds
// the road, and the centre line keeps the list of its lines ("DLZX_LINES") for regeneration.
// Nothing is drawn when the input cannot make a road: the caller gets the reason as a message.

#include <string>
#include <vector>

#include "addon/records/road_param.h"
#include "host/db/geometry.h"
#include "host/db/object_id.h"

namespace roadbase {

inline constexpr wchar_t kCentreLayer[] = L"道路中线";
inline constexpr wchar_t kRedLayer[] = L"道路红线";
inline constexpr wchar_t kKerbLayer[] = L"道路边线";
inline constexpr wchar_t kSeparatorLayer[] = L"车行道";
inline constexpr wchar_t kGreenLayer[] = L"道路绿线";

// Distances from the centre line to the left and right red line, and to the kerbs.
double LeftRedOffset(const ROADPARAM& road);
double RightRedOffset(const ROADPARAM& road);
double LeftKerbOffset(const ROADPARAM& road);
double RightKerbOffset(const ROADPARAM& road);

// The polyline through the points moved sideways by `offset` (positive: left of the direction of
// travel), corners mitred; repeated points are passed over. Needs two distinct points.
std::vector<host::Point3d> OffsetRoadPath(const std::vector<host::Point3d>& path, double offset);

// Why a path cannot carry a road (a message for the command line), or empty when it can.
std::wstring PathProblem(const std::vector<host::Point3d>& path);

struct DrawResult {
    host::ObjectId centre;           // null when nothing was drawn
    std::vector<host::ObjectId> lines;  // the road's other lines and corner arcs
    int crossings = 0;               // roads crossed and treated
    std::wstring problem;            // why nothing was drawn
};

// Draws the road into the current drawing, treating its crossings with the roads drawn before.
DrawResult DrawRoadPlan(const std::vector<host::Point3d>& path, const ROADPARAM& road, bool separators);

// Draws a road again along its centre line's legs with a changed record: its old lines go, the lines
// of the roads it crosses get back what its old crossings cut, the new ones are drawn and its
// crossings treated anew. Nothing changes when the new road cannot be drawn.
DrawResult RegenerateRoad(host::ObjectId centre, const ROADPARAM& road, bool separators);

// The kerb radius of a crossing of two roads of these red-line widths (drawing units) from the
// crossing radius table of the current standard (else config/jckdata.ss, else the table's default
// rule), in drawing units.
double TableCrossRadius(double width1, double width2);

}  // namespace roadbase
