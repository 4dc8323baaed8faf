#pragma once
// Drawings as DXF text files, read and written losslessly.
//
// Reading builds a fresh drawing; on failure nothing but the message comes back, so a drawing that is
// open elsewhere is never touched. What the drawing does not model (sections, tables, entities,
// objects, group codes) stays with it, attached as passthrough data, and is written back unchanged;
// handles are kept. Drawings built in memory are written as R2010 (AC1024) in UTF-8.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "host/db/database.h"

namespace host::dxf {

struct ReadResult {
    std::unique_ptr<Database> database;  // null on failure
    std::string error;                   // "<file>: line 12: <what>"; empty on success
    std::uint32_t line = 0;              // the line the error names (0: none)

    explicit operator bool() const { return database != nullptr; }
};

ReadResult readDrawing(const std::filesystem::path& path);
ReadResult readDrawingFromMemory(std::string_view text);
ReadResult readDrawingFromBuffer(std::string&& bytes);  // keeps the buffer instead of copying it

struct WriteResult {
    std::string text;   // the file's bytes
    std::string error;  // empty on success

    explicit operator bool() const { return error.empty(); }
};

// The file saveDrawing would write, as bytes in the drawing's encoding.
WriteResult writeDrawingToString(const Database& db);

struct SaveResult {
    std::string error;  // empty on success

    explicit operator bool() const { return error.empty(); }
};

// Writes the drawing to a temporary file beside `path` and renames it over `path`; the file that was
// there before is kept as the backup (`path` with the extension ".bak"). On failure the old file,
// the backup and the drawing stay as they were.
SaveResult saveDrawing(const Database& db, const std::filesystem::path& path);

std::filesystem::path backupPathOf(const std::filesystem::path& path);

}  // namespace host::dxf
