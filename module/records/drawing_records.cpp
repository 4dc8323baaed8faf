#include "module/records/drawing_records.h"

namespace records {

int LoadRoadParam(ROADPARAM* record, RoadParamForm form) {
    if (!record) return 0;
    resbuf* chain = nullptr;
    if (!vela::dat::ReadNamedObjDict(kRecordDictionary, kRoadParamKey, chain)) return 0;
    const bool read = readRoadParam(*chain, *record, form, GetSysVarDimlfac());
    acutRelRb(chain);
    return read ? 1 : 0;
}

int StoreRoadParam(const ROADPARAM* record, RoadParamForm form) {
    if (!record) return 0;
    const host::ValueChain chain = writeRoadParam(*record, form, GetSysVarDimlfac());
    return vela::dat::AddNamedObjDict(kRecordDictionary, kRoadParamKey, &chain);
}

bool IsRepairOnly() {
    resbuf* chain = nullptr;
    const bool on = vela::dat::ReadNamedObjDict(kRoadDataDictionary, kRepairKey, chain) != 0;
    acutRelRb(chain);
    return on;
}

int SetRepairOnly(bool on) {
    if (!on) {
        vela::dat::DeleteNamedObjDict(kRoadDataDictionary, kRepairKey);
        return IsRepairOnly() ? 0 : 1;
    }
    const host::ValueChain flag{{1000, std::wstring(L"是")}};
    return vela::dat::AddNamedObjDict(kRoadDataDictionary, kRepairKey, &flag);
}

}  // namespace records
