#include "addon/records/road_around_param.h"

#include "addon/records/dictionaries.h"

namespace records {

const RecordTable<ROADAROUNDPARAM2>& roadAroundParamTable() {
    using A = ROADAROUNDPARAM2;
    static const RecordTable<A> table(
        L"ROADAROUNDPARAM2", kRecordDictionary, L"ROADAROUNDPARAMXREC",
        {
            field<&A::dInnerRadius>(L"dInnerRadius").stored(1, 40).length().byDefault(40.0),
            field<&A::dRoadWidth>(L"dRoadWidth").stored(2, 40).length().byDefault(30.0),
            field<&A::dOuterWalkWidth>(L"dOuterWalkWidth").stored(5, 40).length().byDefault(5.0).missingAs(0.0),
            field<&A::dInnerWalkWidth>(L"dInnerWalkWidth").stored(4, 40).length().byDefault(0.0).missingAs(5.0),
            field<&A::dFilletRadius>(L"dFilletRadius").stored(3, 40).length().byDefault(20.0),
            field<&A::nRoundCutType>(L"nRoundCutType").stored(6, 90).byDefault(0).missingAs(0),
        },
        {{3, L"the earlier form (R, W, r)"}, {6, L"the full form"}});
    return table;
}

}  // namespace records
