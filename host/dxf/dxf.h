#pragma once
// Drawings as DXF files (text or binary), read and written losslessly.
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
#include <vector>

#include "host/db/database.h"

namespace host::dxf {

struct ReadOptions {
    // Repairs what can be made sense of in a damaged drawing instead of refusing it (ReadResult::repairs
    // lists each repair). The drawing read is the repaired one; the damaged file is never written.
    bool recover = false;
    // The code page of an older drawing (before R2007) that declares none; empty: defaultCodePage().
    std::string codePage;
};

struct ReadResult {
    std::unique_ptr<Database> database;  // null on failure
    std::string error;                   // "<file>: line 12: <what>"; empty on success
    std::uint32_t line = 0;              // the line the error names (0: none)
    // What the reader decided on its own and the user should hear once on opening: text read in
    // another encoding than the drawing declares, a version chosen for a drawing without a header.
    std::vector<std::string> notes;
    std::vector<std::string> repairs;  // a recover open: each repair, naming its line

    explicit operator bool() const { return database != nullptr; }
};

ReadResult readDrawing(const std::filesystem::path& path, const ReadOptions& options = {});
ReadResult readDrawingFromMemory(std::string_view text, const ReadOptions& options = {});
// Keeps the buffer instead of copying it.
ReadResult readDrawingFromBuffer(std::string&& bytes, const ReadOptions& options = {});

// The host setting for the code page of older drawings that declare none ($DWGCODEPAGE names:
// "ANSI_936", "ANSI_1252", ...). "ANSI_936" (GBK) unless set: the planners' own code page.
void setDefaultCodePage(std::string dwgcodepage);
std::string defaultCodePage();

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
