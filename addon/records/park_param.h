#pragma once
// PARKPARAM: a parking lot by design car class, parking way and design mode; the parking lot panel
// fills it. Lengths are drawing units; in mode 1 the two size fields are counts.

#include <cstdint>

#include "addon/records/record_table.h"

struct PARKPARAM {
    std::int32_t nDesignMode = 0;  // 0 "按停车场长宽" (by length and width), 1 "按停车场车位数" (by spaces)
    std::int32_t nCarType = 0;     // 0 to 3: "小型车类I", "小型车类II", "大型车类I", "大型车类II"
    std::int32_t nParkWay = 0;     // index into the way list of the car class's group
    double dParkDist = 0;          // B: stall spacing along the aisle
    double dWidthForPark = 0;      // L: stall band width
    double dWidthForPath = 0;      // S (S1 where there is a departure aisle): aisle width
    double dWidthForPath2 = 0;     // S2: departure aisle width, 0 where the way has none
    double dParkWidth = 0;         // mode 0: lot width; mode 1: spaces per row
    double dParkLength = 0;        // mode 0: lot length; mode 1: spaces in all
};

namespace records {

// Stored as "PARKPARAMXREC": three integers and six reals; the two sizes are metres only in mode 0.
// The defaults of the stall geometry (B, L, S, S2) come from the panel's stall table.
const RecordTable<PARKPARAM>& parkParamTable();

}  // namespace records
