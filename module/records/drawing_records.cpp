#include "module/records/drawing_records.h"

namespace records {

bool IsRepairOnly() {
    resbuf* chain = nullptr;
    const bool on = vela::dat::ReadNamedObjDict(repairFlagTable().dictionary(), repairFlagTable().key(), chain) != 0;
    acutRelRb(chain);
    return on;
}

int SetRepairOnly(bool on) {
    if (!on) {
        vela::dat::DeleteNamedObjDict(repairFlagTable().dictionary(), repairFlagTable().key());
        return IsRepairOnly() ? 0 : 1;
    }
    const REPAIRFLAG flag;
    return StoreInDrawing(repairFlagTable(), &flag);
}

}  // namespace records
