#pragma once
// The crossings of a road with the roads drawn before it: where the centre lines cross (or one ends
// on the other), the corners of each crossing and the cuts of both roads' lines. Worked out without
// touching the drawing; the caller writes the plan.

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "addon/records/road_param.h"
#include "addon/roadbase/plane.h"
#include "addon/roadbase/road_draw.h"
#include "addon/roadbase/road_path.h"
#include "host/db/database.h"

namespace roadbase::crossing {

using host::ObjectId;
using host::Point3d;
using plane::Vec;

inline constexpr double kMinWidth = 0.001;
inline constexpr wchar_t kLinksKey[] = L"DLZX_BX";   // on each line: its centre line
inline constexpr wchar_t kLinesKey[] = L"DLZX_LINES";  // on a centre line: the lines it owns

// The lines of a road beside its centre line.
enum class Kind { Red, Kerb, Separator, Green };

struct RoadLine {
    Kind kind;
    int side;       // +1 left, -1 right
    double offset;  // from the centre line, positive to the left
    Path points;
    Cuts cuts;
};

struct RoadShape {
    ROADPARAM road;
    Path centre;
    std::vector<RoadLine> lines;
};

inline double walkOn(const ROADPARAM& r, int side) { return side > 0 ? r.dLeftWalk : r.dRightWalk; }
inline double kerbOn(const ROADPARAM& r, int side) { return side > 0 ? LeftKerbOffset(r) : RightKerbOffset(r); }
inline double redOn(const ROADPARAM& r, int side) { return side > 0 ? LeftRedOffset(r) : RightRedOffset(r); }
inline bool hasKerbs(const ROADPARAM& r) { return r.nDrawMode != 0; }

const wchar_t* layerOf(Kind kind);  // the layer the lines of a kind are drawn on

// The other road's line that the crossing cuts: an entity of the drawing.
struct ExistingLine {
    ObjectId id;
    Kind kind;
    int side;
    double offset;  // from the other road's centre line at the crossing
    Path points;
};

struct Crossing {
    Point3d at;
    Vec u, v;  // the new road's and the other road's directions there
    double sMin, sMax, tMin, tMax;  // the two segments' extents along u and v from the crossing
    ObjectId otherId;
    RoadShape other;
    std::vector<ExistingLine> otherLines;
    // A T-junction: the road that ends here (its end point), and the side of the through road it
    // joins from: only the two corners on that side are made.
    int endsA = 0, endsB = 0;  // +1 the new / other road ends here with its last point, -1 its first
    Point3d endPoint;
    int joinSide = 0;  // of the through road
};

struct Plan {
    // Arcs and chamfers with the other road of their crossing: linked to the new road, listed with both.
    std::vector<std::pair<host::Entity, ObjectId>> corners;
    std::map<ObjectId, Cuts> cutsOfExisting;
    // Lines of other roads given back what a road drawn again had cut from them.
    std::map<ObjectId, Path> reshaped;
    std::vector<ObjectId> erased;
    std::vector<Point3d> marks;
};

// Works out one crossing: the corners and the cuts of both roads' lines. Empty when it can be
// done, else the reason.
std::wstring treat(Crossing& c, RoadShape& road, Plan& plan);

// The other roads' centre lines that the new centre line crosses, with their lines about the
// crossing. Roads cross on straight legs: a crossing on an arc of either road is refused (the
// reason is returned).
std::wstring crossingsOf(const host::Database& db, const RoadShape& road, ObjectId self, std::vector<Crossing>& found);

// A road drawn again may be narrower than before. Each line of a road it crosses gets back the gap
// its old crossing cut (the two pieces about the crossing become one again; a road ending there gets
// its lines back to its end), so that the crossing is cut anew from both roads' current records.
void healGaps(std::vector<Crossing>& crossings, Plan& plan);

}  // namespace roadbase::crossing
