#pragma once
// The dialogs' records in the current drawing, each read and written by its table: lengths are
// converted by the drawing's DIMLFAC at the moment of reading or writing. These are what the
// dialogs' static GetDataFromDb / SetDataToDb do; the road data dialog's "REPAIR" switch is on while
// its key exists.

#include "addon/records/record_table.h"
#include "addon/records/repair_flag.h"
#include "addon/roadbase/road_base.h"
#include "addon/velabase/dat.h"

namespace records {

// 1 when the drawing holds the record in one of its forms and it was read, taking at most `upTo`
// values (0: all the table has); otherwise 0 and the record untouched.
template <class R>
int LoadFromDrawing(const RecordTable<R>& table, R* record, std::size_t upTo = 0) {
    if (!record) return 0;
    resbuf* chain = nullptr;
    if (!vela::dat::ReadNamedObjDict(table.dictionary(), table.key(), chain)) return 0;
    const bool read = static_cast<bool>(table.read(*chain, *record, GetSysVarDimlfac(), upTo));
    acutRelRb(chain);
    return read ? 1 : 0;
}

// 1 when the drawing then holds exactly the first `values` stored values (0: all) under the key.
template <class R>
int StoreInDrawing(const RecordTable<R>& table, const R* record, std::size_t values = 0) {
    if (!record) return 0;
    const host::ValueChain chain = table.write(*record, GetSysVarDimlfac(), values);
    return vela::dat::AddNamedObjDict(table.dictionary(), table.key(), &chain);
}

bool IsRepairOnly();
int SetRepairOnly(bool on);

}  // namespace records
