#pragma once
// The road data dialog's switch "only repair the road's data": on while the drawing holds the key
// "REPAIR" in "ROAD_DATA", whatever the value; written with the one text "是".

#include <string>

#include "addon/records/record_table.h"

struct REPAIRFLAG {
    std::wstring strMark = L"是";
};

namespace records {

const RecordTable<REPAIRFLAG>& repairFlagTable();

}  // namespace records
