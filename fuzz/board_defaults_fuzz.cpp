// The board-defaults INI file (RoadBoard.ini) and the section strings of the board sub-dialogs: every
// key and value of every section through the readers of the board texts, and the input itself as
// one section string.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/ini_file.h"
#include "module/road/board/board_text.h"
#include "scratch.h"

namespace {

void readSectionString(std::wstring_view text) {
    (void)board::FoldedValue(text);
    (void)board::FoldedText(text);
    const board::EntryText entry = board::ParseEntryText(text);
    const board::NamedSection named = board::ParseNamedSection(text);
    for (const std::wstring& widths : {board::WidthList(text), entry.widths, named.widths, named.extra})
        for (const std::wstring& w : board::SplitWidths(widths)) (void)board::NumberText(board::FoldedValue(w));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readSectionString(fileutil::FromUtf8(bytes));
    const fileutil::CIniFile ini(fileutil::PathText(fuzz::WriteInput(data, size, "RoadBoard.ini")), false);
    for (const std::wstring& section : ini.GetSectionNames()) {
        std::vector<std::wstring> keys, values;
        ini.GetValue(section, keys, values);
        for (const std::wstring& k : keys) readSectionString(k);
        for (const std::wstring& v : values) readSectionString(v);
        readSectionString(ini.GetValue(section, L"DEFAULT"));
    }
    return 0;
}
