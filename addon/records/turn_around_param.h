#pragma once
// TURNAROUNDPARAM: a turnaround at the end of a dead-end road: one of eight shapes and its
// dimensions. Lengths are drawing units; A is always 0.

#include <cstdint>

#include "addon/records/record_table.h"

struct TURNAROUNDPARAM {
    std::int32_t nType = 0;  // shape 0 to 7
    double dSizeL = 0;
    double dSizeR = 0;
    double dSizeA = 0;
    double dSizeB = 0;
    double dSizeC = 0;
    double dSizeD = 0;
};

namespace records {

// Stored as "TURNAROUNDPARAMXREC": the shape, then A, B, C, D, L, R in metres. The defaults are shape
// 0's; the turnaround panel has the other shapes' defaults.
const RecordTable<TURNAROUNDPARAM>& turnAroundParamTable();

}  // namespace records
