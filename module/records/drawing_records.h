#pragma once
// The dialogs' records in the current drawing: each under its key in "KESTA_ROADDESIGN_2008", with
// lengths converted by the drawing's DIMLFAC at the moment of reading or writing; and the road data
// dialog's "ROAD_DATA"/"REPAIR" switch, which is on while the key exists.

#include <span>

#include "addon/roadbase/road_base.h"
#include "addon/velabase/dat.h"
#include "module/records/road_param_record.h"
#include "module/records/stored_record.h"

namespace records {

inline constexpr wchar_t kRoadDataDictionary[] = L"ROAD_DATA";
inline constexpr wchar_t kRepairKey[] = L"REPAIR";

// 1 when the drawing holds the record and it was read; otherwise 0 and the record untouched.
template <class Record>
int LoadFromDrawing(const wchar_t* key, std::span<const StoredField<Record>> fields, Record* record) {
    if (!record) return 0;
    resbuf* chain = nullptr;
    if (!vela::dat::ReadNamedObjDict(kRecordDictionary, key, chain)) return 0;
    const bool read = readRecord(fields, std::span(*chain), *record, GetSysVarDimlfac());
    acutRelRb(chain);
    return read ? 1 : 0;
}

// 1 when the drawing then holds exactly this record under the key.
template <class Record>
int StoreInDrawing(const wchar_t* key, std::span<const StoredField<Record>> fields, const Record* record) {
    if (!record) return 0;
    const host::ValueChain chain = writeRecord(fields, *record, GetSysVarDimlfac());
    return vela::dat::AddNamedObjDict(kRecordDictionary, key, &chain);
}

int LoadRoadParam(ROADPARAM* record, RoadParamForm form);
int StoreRoadParam(const ROADPARAM* record, RoadParamForm form);

bool IsRepairOnly();
int SetRepairOnly(bool on);

}  // namespace records
