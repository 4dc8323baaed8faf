#pragma once
// HARBORPARAM: a bus bay, where the road edge is set back over a length; the bus bay panel fills it.
// Unlike the other facility records its lengths are plain drawing units, never scaled by DIMLFAC.

#include "addon/records/record_table.h"

struct HARBORPARAM {
    double dLength1 = 0;  // L1: the first taper, from the normal edge to the full set-back
    double dLength2 = 0;  // L2: the section at full set-back
    double dLength3 = 0;  // L3: the second taper, back to the normal edge
    double dWidth = 0;    // W: the set-back across the road
};

namespace records {

// Stored as "HARBORPARAMXREC": the four values as they stand.
const RecordTable<HARBORPARAM>& harborParamTable();

}  // namespace records
