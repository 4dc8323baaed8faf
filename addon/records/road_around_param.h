#pragma once
// ROADAROUNDPARAM2: a roundabout: the island's kerb radius, the ring's carriageway and sidewalks, the
// fillet where approach roads meet the ring, and the corner treatment. Lengths are drawing units.

#include <cstdint>

#include "addon/records/record_table.h"

struct ROADAROUNDPARAM2 {
    double dInnerRadius = 0;      // R: kerb line around the central island
    double dRoadWidth = 0;        // W: total carriageway width of the ring
    double dOuterWalkWidth = 0;   // W1: outer sidewalk
    double dInnerWalkWidth = 0;   // W2: inner sidewalk, next to the island
    double dFilletRadius = 0;     // r: where an approach road meets the ring
    std::int32_t nRoundCutType = 0;  // 0 "内圆外圆", 1 "内圆外切", 2 "内切外切"
};

namespace records {

// Stored as "ROADAROUNDPARAMXREC": R, W, r, W2, W1 in metres, then the corner treatment. The earlier
// form of three values (R, W, r) reads with an inner sidewalk of 5 m and no outer one, the reverse of
// the defaults.
const RecordTable<ROADAROUNDPARAM2>& roadAroundParamTable();

}  // namespace records
