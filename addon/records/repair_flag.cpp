#include "addon/records/repair_flag.h"

#include "addon/records/dictionaries.h"

namespace records {

const RecordTable<REPAIRFLAG>& repairFlagTable() {
    static const RecordTable<REPAIRFLAG> table(L"REPAIR", kRoadDataDictionary, L"REPAIR",
                                               {field<&REPAIRFLAG::strMark>(L"strMark").stored(1, 1000).byDefault(L"是")});
    return table;
}

}  // namespace records
