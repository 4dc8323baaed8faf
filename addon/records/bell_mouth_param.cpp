#include "addon/records/bell_mouth_param.h"

#include "addon/records/dictionaries.h"

namespace records {

const RecordTable<BELLMOUTHEDPARAM>& bellMouthParamTable() {
    using B = BELLMOUTHEDPARAM;
    static const RecordTable<B> table(L"BELLMOUTHEDPARAM", kRecordDictionary, L"BELLMOUTHEDPARAMXREC",
                                      {
                                          field<&B::dWidenLength>(L"dWidenLength").stored(1, 40).length().byDefault(60.0),
                                          field<&B::dMouthLength>(L"dMouthLength").stored(2, 40).length().byDefault(40.0),
                                          field<&B::dWidenWidth>(L"dWidenWidth").stored(3, 40).length().byDefault(3.5),
                                      });
    return table;
}

}  // namespace records
