#include "addon/records/harbor_param.h"

#include "addon/records/dictionaries.h"

namespace records {

const RecordTable<HARBORPARAM>& harborParamTable() {
    using H = HARBORPARAM;
    static const RecordTable<H> table(L"HARBORPARAM", kRecordDictionary, L"HARBORPARAMXREC",
                                      {
                                          field<&H::dLength1>(L"dLength1").stored(1, 40).byDefault(5.0),
                                          field<&H::dLength2>(L"dLength2").stored(2, 40).byDefault(10.0),
                                          field<&H::dLength3>(L"dLength3").stored(3, 40).byDefault(5.0),
                                          field<&H::dWidth>(L"dWidth").stored(4, 40).byDefault(3.0),
                                      });
    return table;
}

}  // namespace records
