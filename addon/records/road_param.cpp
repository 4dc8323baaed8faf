#include "addon/records/road_param.h"

#include "addon/records/dictionaries.h"

namespace records {

// Declaration order is the order of the road entity's data and of the road data text; the stored
// order differs (non-motor before motor widths, the turn radius basis before the corner type). The
// 32-bit flags are stored as 16-bit values. Only the crossing radius has a -1 that stands for
// "none": it is taken from the crossing radius table then.
const RecordTable<ROADPARAM>& roadParamTable() {
    using R = ROADPARAM;
    static const RecordTable<R> table(
        L"ROADPARAM", kRecordDictionary, L"ROADPARAM",
        {
            field<&R::nTerm>(L"nTerm").stored(1, 70),
            field<&R::nRoadType>(L"nRoadType").stored(2, 70),
            field<&R::nGrade>(L"nGrade").stored(3, 70),
            field<&R::nBoard>(L"nBoard").stored(4, 70),
            field<&R::strSection>(L"strSection"),
            field<&R::dLeftMotor>(L"dLeftMotor").stored(7, 40).length(),
            field<&R::dRightMotor>(L"dRightMotor").stored(8, 40).length(),
            field<&R::dLeftNonMotor>(L"dLeftNonMotor").stored(5, 40).length(),
            field<&R::dRightNonMotor>(L"dRightNonMotor").stored(6, 40).length(),
            field<&R::dLeftWalk>(L"dLeftWalk").stored(9, 40).length(),
            field<&R::dRightWalk>(L"dRightWalk").stored(10, 40).length(),
            field<&R::dLeftSep>(L"dLeftSep").stored(11, 40).length(),
            field<&R::dMidSep>(L"dMidSep").stored(12, 40).length(),
            field<&R::dRightSep>(L"dRightSep").stored(13, 40).length(),
            field<&R::dLeftRedExt>(L"dLeftRedExt").stored(14, 40).length(),
            field<&R::dRightRedExt>(L"dRightRedExt").stored(15, 40).length(),
            field<&R::dLeftGreen>(L"dLeftGreen").stored(26, 40).length(),
            field<&R::dRightGreen>(L"dRightGreen").stored(27, 40).length(),
            field<&R::nCornerType>(L"nCornerType").stored(17, 70),
            field<&R::nTurnRadiusType>(L"nTurnRadiusType").stored(16, 70),
            field<&R::dTurnRadius>(L"dTurnRadius").stored(18, 40).length(),
            field<&R::nCrossType>(L"nCrossType").stored(19, 70),
            field<&R::nCrossRadiusType>(L"nCrossRadiusType").stored(20, 70),
            field<&R::dCrossRadius>(L"dCrossRadius").stored(21, 40).lengthOrNone(L"taken from the crossing radius table"),
            field<&R::bMarkCurve>(L"bMarkCurve").stored(22, 70),
            field<&R::bMarkCorner>(L"bMarkCorner").stored(23, 70),
            field<&R::szCornerMark>(L"szCornerMark").stored(24, 1),
            field<&R::strRoadName>(L"strRoadName").stored(25, 1),
            field<&R::nDrawMode>(L"nDrawMode").stored(28, 70),
            field<&R::strDirection>(L"strDirection"),
            field<&R::strSectionDesc>(L"strSectionDesc"),
            field<&R::vecAttrName>(L"vecAttrName"),
            field<&R::vecAttrDesc>(L"vecAttrDesc"),
            field<&R::vecAttrValue>(L"vecAttrValue"),
        },
        {{kRoadDesignFormValues, L"the road design dialog's form"}, {28, L"the road drawing dialog's form"}});
    return table;
}

}  // namespace records
