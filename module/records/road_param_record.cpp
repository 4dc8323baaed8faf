#include "module/records/road_param_record.h"

namespace records {

namespace {

using R = ROADPARAM;
constexpr Scale L = Scale::Length;

// The stored order differs from the record's: non-motor before motor widths, the turn radius basis
// before the corner type.
constexpr StoredField<R> kFields[] = {
    field<&R::nTerm>(70),           field<&R::nRoadType>(70),         field<&R::nGrade>(70),
    field<&R::nBoard>(70),          field<&R::dLeftNonMotor>(40, L),  field<&R::dRightNonMotor>(40, L),
    field<&R::dLeftMotor>(40, L),   field<&R::dRightMotor>(40, L),    field<&R::dLeftWalk>(40, L),
    field<&R::dRightWalk>(40, L),   field<&R::dLeftSep>(40, L),       field<&R::dMidSep>(40, L),
    field<&R::dRightSep>(40, L),    field<&R::dLeftRedExt>(40, L),    field<&R::dRightRedExt>(40, L),
    field<&R::nTurnRadiusType>(70), field<&R::nCornerType>(70),       field<&R::dTurnRadius>(40, L),
    field<&R::nCrossType>(70),      field<&R::nCrossRadiusType>(70),  field<&R::dCrossRadius>(40, L),
    field<&R::bMarkCurve>(70),      field<&R::bMarkCorner>(70),       field<&R::szCornerMark>(1),
    field<&R::strRoadName>(1),      field<&R::dLeftGreen>(40, L),     field<&R::dRightGreen>(40, L),
    field<&R::nDrawMode>(70),
};
static_assert(std::size(kFields) == 28);

}  // namespace

std::span<const StoredField<ROADPARAM>> roadParamFields() { return kFields; }

host::ValueChain writeRoadParam(const ROADPARAM& record, RoadParamForm form, double dimlfac) {
    const auto fields = form == RoadParamForm::Short ? roadParamFields().first(kRoadParamShortForm) : roadParamFields();
    return writeRecord(fields, record, dimlfac);
}

bool readRoadParam(const host::ValueChain& chain, ROADPARAM& record, RoadParamForm form, double dimlfac) {
    ROADPARAM copy = record;
    if (!readRecord(roadParamFields().first(kRoadParamShortForm), std::span(chain), copy, dimlfac)) return false;
    if (form == RoadParamForm::Full && chain.size() > kRoadParamShortForm &&
        !readRecord(roadParamFields().subspan(kRoadParamShortForm), std::span(chain).subspan(kRoadParamShortForm), copy,
                    dimlfac))
        return false;
    record = std::move(copy);
    return true;
}

}  // namespace records
