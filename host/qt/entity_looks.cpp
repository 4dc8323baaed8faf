#include "host/qt/entity_looks.h"

#include "host/db/database.h"

namespace host::qt {

bool EntityLooks::staleFor(const Database& db) const { return db_ != &db || revision_ != db.revision(); }

void EntityLooks::reset(const Database& db) {
    db_ = &db;
    revision_ = db.revision();
    rgb_.assign(db.handseed(), kNone);
}

}  // namespace host::qt
