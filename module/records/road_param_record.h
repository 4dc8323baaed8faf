#pragma once
// "ROADPARAM" in the drawing: 28 values, of which the road design dialog keeps the first 25 and the
// road drawing dialog all 28.

#include <span>

#include "addon/roadbase/road_param.h"
#include "module/records/stored_record.h"

namespace records {

inline constexpr const wchar_t* kRoadParamKey = keys::kRoadParam;
inline constexpr std::size_t kRoadParamShortForm = 25;

std::span<const StoredField<ROADPARAM>> roadParamFields();  // all 28, in stored order

enum class RoadParamForm {
    Short,  // values 1 to 25
    Full,   // values 1 to 28; values 26 to 28 are read only when the chain goes on after 25
};

host::ValueChain writeRoadParam(const ROADPARAM& record, RoadParamForm form, double dimlfac);
bool readRoadParam(const host::ValueChain& chain, ROADPARAM& record, RoadParamForm form, double dimlfac);

}  // namespace records
