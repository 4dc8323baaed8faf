#pragma once
// A block of a library drawing as lines to draw it with: what a preview paints.

#include <string_view>
#include <vector>

#include "host/db/database.h"

namespace vela::dwglib {

// The block's lines, arcs, circles and polylines (arcs as short chords), and those of the blocks it
// places, as open or closed paths in the block's own coordinates; empty when the drawing has no
// such block. Nesting deeper than a few levels (or a block placing itself) is left out.
std::vector<std::vector<host::Point3d>> BlockOutline(const host::Database& db, std::wstring_view block);

}  // namespace vela::dwglib
