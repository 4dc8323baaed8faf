/*
 * Fills the EntityLooks table for one drawing: both arrays are sized by the drawing's handseed and
 * start as kNone and null, and the table is stale when the database or its revision differs. set
 * ignores handles past the table's end.
 */
#include "host/qt/entity_looks.h"

#include "host/db/database.h"

namespace host::qt {

bool EntityLooks::staleFor(const Database& db) const { return db_ != &db || revision_ != db.revision(); }

void EntityLooks::reset(const Database& db) {
    db_ = &db;
    revision_ = db.revision();
    rgb_.assign(db.handseed(), kNone);
    entities_.assign(db.handseed(), nullptr);
    outlines_.clear();
}

void EntityLooks::set(const Entity& e, QRgb rgb) {
    const std::uint64_t h = e.id().handle();
    if (h >= rgb_.size()) return;
    rgb_[h] = rgb;
    entities_[h] = &e;
}

}  // namespace host::qt
