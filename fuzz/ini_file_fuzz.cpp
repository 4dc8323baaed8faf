// The INI reader on any bytes, in every encoding it detects. A file it calls writable keeps every
// value it had when a section is added and the file written back, in the encoding it came in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/ini_file.h"
#include "scratch.h"

namespace {

struct Section {
    std::vector<std::wstring> keys, values;
    bool found = false;
};

std::vector<Section> everySection(const fileutil::CIniFile& ini, const std::vector<std::wstring>& names) {
    std::vector<Section> sections;
    for (const std::wstring& name : names) {
        Section s;
        s.found = ini.GetValue(name, s.keys, s.values);
        sections.push_back(std::move(s));
    }
    return sections;
}

bool operator==(const Section& a, const Section& b) { return a.found == b.found && a.keys == b.keys && a.values == b.values; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring path = fileutil::PathText(fuzz::WriteInput(data, size, "fuzz.ini"));
    const std::wstring added = L"fuzz-added";
    fileutil::CIniFile ini(path, false);
    const std::vector<std::wstring> names = ini.GetSectionNames();
    const std::vector<Section> before = everySection(ini, names);
    if (!ini.IsWritable() || ini.HasSection(added)) return 0;

    if (!ini.SetValue(added, L"key", L"value") || !ini.Save()) fuzz::Fail("a writable file takes a new section");
    const fileutil::CIniFile again(path, false);
    if (again.GetEncoding() != ini.GetEncoding()) fuzz::Fail("the file keeps its encoding");
    if (!again.IsWritable()) fuzz::Fail("the file written stays writable");
    if (everySection(again, names) != before) fuzz::Fail("every section reads as before");
    if (again.GetValue(added, L"key") != L"value") fuzz::Fail("the new value reads back");
    return 0;
}
