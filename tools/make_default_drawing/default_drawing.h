#pragma once
// The default drawing of roadui: a small site plan in metres (DIMLFAC 1) with road centre lines that
// carry road data (one to four boards, a highway, section letters in "QS_HDMBH", green lines in
// "QD_DLLX"), their red and kerb lines, road names, and an older road drawn by hand out of plain
// lines and arcs on its own layers for the upgrade wizard. It holds no stored records, so every
// dialog starts from its defaults.

#include <string>

namespace sitedrawing {

inline constexpr char kFileName[] = "site-plan.dxf";

// The drawing file's bytes (DXF text); empty when the drawing could not be written.
std::string DefaultDrawing();

}  // namespace sitedrawing
