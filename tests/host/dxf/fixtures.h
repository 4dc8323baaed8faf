#pragma once
// Test drawings written compactly, one tag a line ("0 LINE", "10 1.5", "1 " for an empty value), and
// expanded into DXF text in the layout another program might use: codes not padded, CR LF line ends.

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host::dxf::testing {

struct Fixture {
    std::string text;
    std::uint32_t marked = 0;  // the code line of the tag written with a leading "!"
};

// Lines of "code value"; a line starting with "!" marks its tag; "#" starts a comment line.
inline Fixture expand(std::string_view compact, std::string_view eol = "\r\n") {
    Fixture f;
    std::uint32_t line = 1;
    std::istringstream in{std::string(compact)};
    std::string row;
    while (std::getline(in, row)) {
        std::size_t start = row.find_first_not_of(" \t");
        if (start == std::string::npos || row[start] == '#') continue;
        row = row.substr(start);
        if (row[0] == '!') {
            f.marked = line;
            row.erase(0, 1);
        }
        const std::size_t space = row.find(' ');
        const std::string code = row.substr(0, space);
        const std::string value = space == std::string::npos ? std::string() : row.substr(space + 1);
        f.text += code;
        f.text += eol;
        f.text += value;
        f.text += eol;
        line += 2;
    }
    return f;
}

// The tags of a DXF text, codes as numbers and values without line ends.
inline std::vector<std::pair<int, std::string>> tagsOf(std::string_view text) {
    std::vector<std::pair<int, std::string>> tags;
    std::size_t pos = 0;
    auto line = [&]() {
        const std::size_t end = text.find('\n', pos);
        std::string s(text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos));
        pos = end == std::string_view::npos ? text.size() : end + 1;
        if (!s.empty() && s.back() == '\r') s.pop_back();
        return s;
    };
    while (pos < text.size()) {
        const std::string code = line();
        const std::string value = line();
        tags.emplace_back(std::stoi(code), value);
    }
    return tags;
}

// The tags of the object (entity, table record, object) whose handle is `handle`, from its code 0 up to
// the next code 0.
inline std::vector<std::pair<int, std::string>> objectTags(std::string_view text, std::string_view handle) {
    const auto tags = tagsOf(text);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        if ((tags[i].first != 5 && tags[i].first != 105) || tags[i].second != handle) continue;
        std::size_t begin = i;
        while (begin > 0 && tags[begin].first != 0) --begin;
        std::size_t end = i + 1;
        while (end < tags.size() && tags[end].first != 0) ++end;
        return {tags.begin() + static_cast<std::ptrdiff_t>(begin), tags.begin() + static_cast<std::ptrdiff_t>(end)};
    }
    return {};
}

inline bool hasTag(const std::vector<std::pair<int, std::string>>& tags, int code, std::string_view value) {
    for (const auto& [c, v] : tags)
        if (c == code && v == value) return true;
    return false;
}

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rdui-dxf-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace host::dxf::testing
