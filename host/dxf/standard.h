#pragma once
// What a drawing built in memory lacks and the writer supplies so that a major CAD program opens it:
// the active viewport, the standard dimension style, and in OBJECTS the group, layout, multiline style
// and plot style dictionaries with their objects. Internal to host/dxf.

#include <cstdint>
#include <map>
#include <string>

#include "host/db/database.h"
#include "host/dxf/output.h"

namespace host::dxf::detail {

// Handles of what a drawing built in memory lacks and the writer supplies.
struct Skeleton {
    std::map<std::string, std::uint64_t> tables;  // table objects by name
    std::uint64_t vport = 0, standardStyle = 0, standardDimstyle = 0;
    std::uint64_t group = 0, layoutDict = 0, modelLayout = 0, paperLayout = 0;
    std::uint64_t mlineDict = 0, mlineStyle = 0, plotStyles = 0, plotStyleNormal = 0;
};

void writeActiveViewport(Out& out, std::uint64_t handle, std::uint64_t table, const Variables& vars, bool r12, bool handles);
void writeStandardDimstyle(Out& out, std::uint64_t handle, std::uint64_t table, std::uint64_t textStyle, bool r12, bool handles);
void writeStandardObjects(Out& out, const Skeleton& sk, ObjectId root, ObjectId modelSpace, ObjectId paperSpace);

}  // namespace host::dxf::detail
