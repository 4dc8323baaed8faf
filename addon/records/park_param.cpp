#include "addon/records/park_param.h"

#include "addon/records/dictionaries.h"

namespace records {

namespace {

// The two sizes are lengths by the lot's length and width, counts by the number of spaces.
bool sizesAreLengths(const PARKPARAM& park) { return park.nDesignMode == 0; }

}  // namespace

const RecordTable<PARKPARAM>& parkParamTable() {
    using P = PARKPARAM;
    static const RecordTable<P> table(
        L"PARKPARAM", kRecordDictionary, L"PARKPARAMXREC",
        {
            field<&P::nDesignMode>(L"nDesignMode").stored(1, 90).byDefault(0),
            field<&P::nCarType>(L"nCarType").stored(2, 90).byDefault(0),
            field<&P::nParkWay>(L"nParkWay").stored(3, 90).byDefault(0),
            field<&P::dParkDist>(L"dParkDist").stored(4, 40).length(),
            field<&P::dWidthForPark>(L"dWidthForPark").stored(5, 40).length(),
            field<&P::dWidthForPath>(L"dWidthForPath").stored(6, 40).length(),
            field<&P::dWidthForPath2>(L"dWidthForPath2").stored(7, 40).length(),
            field<&P::dParkWidth>(L"dParkWidth").stored(8, 40).lengthWhen(&sizesAreLengths).byDefault(100.0),
            field<&P::dParkLength>(L"dParkLength").stored(9, 40).lengthWhen(&sizesAreLengths).byDefault(60.0),
        });
    return table;
}

}  // namespace records
