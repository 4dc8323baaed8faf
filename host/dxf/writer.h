#pragma once
// The writer behind writeDrawingToString and saveDrawing. Internal to host/dxf.

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/db/database.h"

namespace host::dxf::detail {

// A drawing that cannot be written (a coordinate that is no number, objects an R12 file cannot hold)
// or output that could not be stored.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Writes the drawing; `sink` receives the bytes in pieces (when empty, everything lands in `out`).
void writeDrawing(const Database& db, std::string& out, const std::function<void(std::string_view)>& sink);

}  // namespace host::dxf::detail
