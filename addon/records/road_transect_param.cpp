/*
 * Builds, once and on first call, the table that maps ROADTRANSECTPARAM3 to its stored
 * "ROADTRANSECTPARAMXREC" record. The reference points, the flag, the base point, the reserved
 * values and the switches have no stored position, so they take no part in the stored chain. Each
 * stored field has a position and a default. The final list names the accepted forms by value
 * count, 21 to 24, each with a description of what that form lacks.
 */
#include "addon/records/road_transect_param.h"

#include "addon/records/dictionaries.h"

namespace records {

// Listing order and stored order differ at the end: dTreePos is listed before the green belts but
// stored at position 24, after dLeftGreen at 22 and dRightGreen at 23. So a 22-value form carries
// only the left belt, a 23-value form carries both belts, and only the 24-value form carries the
// tree position.
const RecordTable<ROADTRANSECTPARAM3>& roadTransectParamTable() {
    using T = ROADTRANSECTPARAM3;
    // A function-local static is initialised once, on the first call, and that initialisation is
    // thread-safe; every caller gets the same object by reference.
    static const RecordTable<T> table(
        L"ROADTRANSECTPARAM3", kRecordDictionary, L"ROADTRANSECTPARAMXREC",
        {
            field<&T::ptRef1>(L"ptRef1"),
            field<&T::ptRef2>(L"ptRef2"),
            field<&T::nRefFlag>(L"nRefFlag"),
            field<&T::ptBase>(L"ptBase"),
            field<&T::strSectionLabel>(L"strSectionLabel").stored(1, 1).byDefault(L"A-A"),
            field<&T::dScaleX>(L"dScaleX").stored(2, 40).byDefault(100.0),
            field<&T::dScaleY>(L"dScaleY").stored(3, 40).byDefault(100.0),
            field<&T::strSideLampBlock>(L"strSideLampBlock").stored(4, 1).byDefault(L"立面路灯1"),
            field<&T::dSideLampX>(L"dSideLampX").stored(5, 40).byDefault(60.0),
            field<&T::dSideLampY>(L"dSideLampY").stored(6, 40).byDefault(120.0),
            field<&T::strMidLampBlock>(L"strMidLampBlock").stored(7, 1).byDefault(L"立面路灯1"),
            field<&T::dMidLampX>(L"dMidLampX").stored(8, 40).byDefault(60.0),
            field<&T::dMidLampY>(L"dMidLampY").stored(9, 40).byDefault(120.0),
            field<&T::strSideTreeBlock>(L"strSideTreeBlock").stored(10, 1).byDefault(L"立面树1"),
            field<&T::dSideTreeX>(L"dSideTreeX").stored(11, 40).byDefault(60.0),
            field<&T::dSideTreeY>(L"dSideTreeY").stored(12, 40).byDefault(80.0),
            field<&T::strMidTreeBlock>(L"strMidTreeBlock").stored(13, 1).byDefault(L"立面树1"),
            field<&T::dMidTreeX>(L"dMidTreeX").stored(14, 40).byDefault(60.0),
            field<&T::dMidTreeY>(L"dMidTreeY").stored(15, 40).byDefault(60.0),
            field<&T::strWalkTree>(L"strWalkTree").stored(16, 1).byDefault(L"立面树2"),
            field<&T::strSepTree>(L"strSepTree").stored(17, 1).byDefault(L"立面树8"),
            field<&T::strMidSepTree>(L"strMidSepTree").stored(18, 1).byDefault(L"立面树1"),
            field<&T::strWalkLamp>(L"strWalkLamp").stored(19, 1).byDefault(L"立面路灯1"),
            field<&T::strSepLamp>(L"strSepLamp").stored(20, 1).byDefault(L"立面路灯1"),
            field<&T::strMidSepLamp>(L"strMidSepLamp").stored(21, 1).byDefault(L"立面路灯3"),
            field<&T::dTextHeight>(L"dTextHeight"),
            field<&T::dCurbHeight>(L"dCurbHeight"),
            field<&T::dReserved1>(L"dReserved1"),
            field<&T::dReserved2>(L"dReserved2"),
            field<&T::dReserved3>(L"dReserved3"),
            field<&T::dReserved4>(L"dReserved4"),
            field<&T::nNoDimension>(L"nNoDimension"),
            field<&T::nNoBlocks>(L"nNoBlocks"),
            field<&T::nNoNames>(L"nNoNames"),
            field<&T::nReserved>(L"nReserved"),
            field<&T::dTreePos>(L"dTreePos").stored(24, 40).byDefault(0.0).missingAs(0.0),
            field<&T::dLeftGreen>(L"dLeftGreen").stored(22, 40).byDefault(0.0).missingAs(0.0),
            field<&T::dRightGreen>(L"dRightGreen").stored(23, 40).byDefault(0.0).missingAs(0.0),
        },
        {{21, L"without the green belts and the tree position"},
         {22, L"without the right green belt and the tree position"},
         {23, L"without the tree position"},
         {24, L"the full form"}});
    return table;
}

}  // namespace records
