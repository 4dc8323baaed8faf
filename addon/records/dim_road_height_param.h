#pragma once
// DIMROADHEIGHTPARAM: what the station annotation needs of a road's point: the annotation type, the
// station point, the leader's end and the point's planned and existing elevations. It is handed to
// the annotation command and never kept in the drawing.

#include <cstdint>

#include "addon/records/record_table.h"
#include "host/db/geometry.h"

struct DIMROADHEIGHTPARAM {
    std::int32_t nDimType = 0;  // 0 or 1
    host::Point3d ptPeg;        // the station point
    host::Point3d ptLeader;     // the end of the leader line
    double dExistElev = 0;      // h, "现状标高"
    double dPlanElev = 0;       // H, "规划标高"
};

namespace records {

// The fields by name; nothing of it is stored.
const RecordTable<DIMROADHEIGHTPARAM>& dimRoadHeightParamTable();

}  // namespace records
