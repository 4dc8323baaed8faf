/*
 * Builds, once and on first call, the table mapping TURNAROUNDPARAM to "TURNAROUNDPARAMXREC", with
 * defaults taken from shape 0.
 */
#include "addon/records/turn_around_param.h"

#include "addon/records/dictionaries.h"

namespace records {

const RecordTable<TURNAROUNDPARAM>& turnAroundParamTable() {
    using T = TURNAROUNDPARAM;
    // Listing order puts L and R first, but they are stored last, at positions 6 and 7, after A to
    // D at 2 to 5; every size is a scaled length.
    static const RecordTable<T> table(L"TURNAROUNDPARAM", kRecordDictionary, L"TURNAROUNDPARAMXREC",
                                      {
                                          field<&T::nType>(L"nType").stored(1, 90).byDefault(0),
                                          field<&T::dSizeL>(L"dSizeL").stored(6, 40).length().byDefault(18.0),
                                          field<&T::dSizeR>(L"dSizeR").stored(7, 40).length().byDefault(6.0),
                                          field<&T::dSizeA>(L"dSizeA").stored(2, 40).length().byDefault(0.0),
                                          field<&T::dSizeB>(L"dSizeB").stored(3, 40).length().byDefault(0.0),
                                          field<&T::dSizeC>(L"dSizeC").stored(4, 40).length().byDefault(0.0),
                                          field<&T::dSizeD>(L"dSizeD").stored(5, 40).length().byDefault(0.0),
                                      });
    return table;
}

}  // namespace records
