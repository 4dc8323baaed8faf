#pragma once
// The elevation block libraries of the cross-sections: "立面树.dwg" (trees 立面树1 to 立面树8) and
// "立面灯.dwg" (street lamps 立面路灯1 to 立面路灯3), drawn in metres with the base point at the foot,
// as DXF text (the host's drawing format, whatever the file's extension).

#include <string>
#include <utility>
#include <vector>

namespace blocklib {

// Each library with its file name (UTF-8) and the file's bytes.
std::vector<std::pair<std::string, std::string>> AllLibraries();

}  // namespace blocklib
