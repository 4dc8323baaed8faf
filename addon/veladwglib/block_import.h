#pragma once
// Bringing a block of a library drawing into a drawing: its definition with the blocks it inserts and
// the layers its entities stand on, as inserting a library block does.

#include <string_view>

#include "host/db/database.h"

namespace vela::dwglib {

// Defines the block in `into` from its definition in `from` unless `into` defines it already (the
// drawing's own definition wins). False when neither drawing defines it.
bool ImportBlock(const host::Database& from, std::wstring_view name, host::Database& into);

}  // namespace vela::dwglib
