#pragma once
// The block picker over a library drawing: the blocks a drawing file defines, and the choice of one.
// Library drawings are read with the host's drawing-file reader unless another reader is set; showing
// the choice belongs to the dialog layer, which registers its chooser here (until it does, every
// choice is cancelled).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/db/database.h"

namespace vela::dwglib {

// Reads a drawing file into a database of its own; null when the file cannot be read. An empty reader
// returns to the host's (DXF text, whatever the file's extension).
using DrawingReader = std::function<std::unique_ptr<host::Database>(const std::filesystem::path&)>;
void SetDrawingReader(DrawingReader reader);

// Shows the blocks (with previews when asked) and answers the chosen name, empty when cancelled.
using BlockChooser = std::function<std::wstring(const std::wstring& file, const std::vector<std::wstring>& blocks,
                                                const std::wstring& current, bool preview)>;
void SetBlockChooser(BlockChooser chooser);

// A library drawing read with the reader in use; null when it cannot be read.
std::unique_ptr<host::Database> ReadDwg(const std::wstring& file);

// Non-zero and the names of the block definitions of a drawing (neither layouts nor anonymous "*"
// blocks), in the drawing's order.
int ListDwgBlockNames(const std::wstring& file, std::vector<std::wstring>& names);

}  // namespace vela::dwglib

// Lets the user choose a block of the library drawing, the current block chosen first. The block name
// chosen, empty when cancelled or when the drawing holds no blocks. preview: show previews; the last
// argument is reserved (pass 0).
std::wstring VSelDwgBlkName(const std::wstring& file, const std::wstring& current, int preview, int reserved);
