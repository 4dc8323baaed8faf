#pragma once
// BELLMOUTHEDPARAM: a bell-mouth, the widening of a road where it flares towards a crossing; the
// bell-mouth panel fills it and the command draws from it. Lengths are drawing units.

#include "addon/records/record_table.h"

struct BELLMOUTHEDPARAM {
    double dWidenLength = 0;  // A: the widened section, from the crossing corner outwards
    double dMouthLength = 0;  // B: the taper from the normal edge to the widened edge
    double dWidenWidth = 0;   // C: the width added to the road edge
};

namespace records {

// Stored as "BELLMOUTHEDPARAMXREC": three lengths in metres.
const RecordTable<BELLMOUTHEDPARAM>& bellMouthParamTable();

}  // namespace records
