#include "addon/veladwglib/dwglib.h"

#include <algorithm>

#include "addon/fileutil/encoding.h"
#include "host/dxf/dxf.h"

namespace vela::dwglib {

namespace {

DrawingReader& reader() {
    static DrawingReader r;
    return r;
}

BlockChooser& chooser() {
    static BlockChooser c;
    return c;
}

}  // namespace

void SetDrawingReader(DrawingReader r) { reader() = std::move(r); }
void SetBlockChooser(BlockChooser c) { chooser() = std::move(c); }

std::unique_ptr<host::Database> ReadDwg(const std::wstring& file) {
    if (file.empty()) return nullptr;
    const std::filesystem::path path = fileutil::NativePath(file);
    return reader() ? reader()(path) : host::dxf::readDrawing(path).database;
}

int ListDwgBlockNames(const std::wstring& file, std::vector<std::wstring>& names) {
    names.clear();
    const std::unique_ptr<host::Database> db = ReadDwg(file);
    if (!db) return 0;
    for (host::ObjectId id : db->records(host::SymbolTable::BlockRecord)) {
        const auto* block = db->get<host::BlockRecord>(id);
        if (!block || block->isLayout() || block->name.empty() || block->name.front() == L'*') continue;
        names.push_back(block->name);
    }
    return 1;
}

}  // namespace vela::dwglib

std::wstring VSelDwgBlkName(const std::wstring& file, const std::wstring& current, int preview, int /*reserved*/) {
    using namespace vela::dwglib;
    std::vector<std::wstring> names;
    if (!ListDwgBlockNames(file, names) || names.empty() || !chooser()) return {};
    const std::wstring chosen = chooser()(file, names, current, preview != 0);
    // Only a block the drawing defines is an answer.
    return std::find(names.begin(), names.end(), chosen) != names.end() ? chosen : std::wstring();
}
