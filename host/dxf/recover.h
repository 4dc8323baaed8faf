#pragma once
// The recover open: a damaged file's tags are put in order before the drawing is read from them.
// Internal to host/dxf.

#include <string>
#include <string_view>
#include <vector>

namespace host::dxf::detail {

// The file's tags with what can be made sense of repaired: lines that are no group code and values
// that are no number dropped, header variables found after the header moved into it (a second one
// of a name dropped), sections, tables and blocks cut short closed, blocks and block records without
// a name named (after their record where it has one), duplicate and empty handles replaced by new
// ones, a missing EOF added and whatever follows EOF dropped. Each repair is added to `repairs`,
// naming the line; when there is none, the text is returned unchanged.
std::string recoverText(std::string_view bytes, std::vector<std::string>& repairs);

}  // namespace host::dxf::detail
