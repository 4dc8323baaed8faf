#include "addon/fileutil/ini_file.h"

#include <sys/stat.h>

#include <cwctype>
#include <string_view>

#include "addon/fileutil/files.h"

namespace fileutil {

namespace {

std::wstring_view trim(std::wstring_view s) {
    while (!s.empty() && std::iswspace(static_cast<wint_t>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::iswspace(static_cast<wint_t>(s.back()))) s.remove_suffix(1);
    return s;
}

bool equalNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
    return true;
}

bool isComment(std::wstring_view trimmed) { return !trimmed.empty() && (trimmed.front() == L';' || trimmed.front() == L'#'); }

bool sectionOf(std::wstring_view line, std::wstring_view& name) {
    const std::wstring_view t = trim(line);
    if (t.empty() || t.front() != L'[') return false;
    const std::size_t close = t.find(L']');
    if (close == std::wstring_view::npos) return false;
    name = trim(t.substr(1, close - 1));
    return true;
}

bool keyValueOf(std::wstring_view line, std::wstring_view& key, std::wstring_view& value) {
    const std::wstring_view t = trim(line);
    if (t.empty() || isComment(t) || t.front() == L'[') return false;
    const std::size_t eq = line.find(L'=');
    if (eq == std::wstring_view::npos) return false;
    key = trim(line.substr(0, eq));
    value = trim(line.substr(eq + 1));
    return true;
}

bool oneLine(std::wstring_view s) { return s.find_first_of(L"\r\n") == std::wstring_view::npos; }

bool writableKey(std::wstring_view key) {
    const std::wstring_view t = trim(key);
    return !t.empty() && oneLine(key) && key.find(L'=') == std::wstring_view::npos && t.front() != L'[' && !isComment(t);
}

}  // namespace

CIniFile::CIniFile(const std::wstring& path, bool autoSave) : path_(path), autoSave_(autoSave) { load(); }

bool CIniFile::writable() const {
    if (IsWritable()) return true;
    SetLastWriteError(problem_);
    return false;
}

CIniFile::Stamp CIniFile::stampOf() const {
    struct stat st {};
    if (::stat(NativePath(path_).c_str(), &st) != 0) return {};
    return {static_cast<std::uint64_t>(st.st_size), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec, true};
}

void CIniFile::load() {
    lines_.clear();
    encoding_ = Encoding::Utf8;
    crlf_ = false;
    finalNewline_ = true;
    exact_ = true;
    dirty_ = false;
    stamp_ = stampOf();
    exists_ = stamp_.exists;
    loaded_ = false;
    problem_.clear();
    if (!exists_) return;
    std::string bytes;
    if (!ReadFileBytes(NativePath(path_), bytes)) {
        problem_ = PathText(NativePath(path_)) + L": cannot be read (not a regular file, unreadable or too large); it is kept as it is";
        return;
    }
    loaded_ = true;
    DecodedText decoded = DecodeText(bytes);
    encoding_ = decoded.encoding;
    // A NUL byte decodes, but no text file holds one: it is binary data.
    exact_ = decoded.exact && decoded.text.find(L'\0') == std::wstring::npos;
    const std::wstring& text = decoded.text;
    const std::size_t firstNewline = text.find(L'\n');
    crlf_ = firstNewline != std::wstring::npos && firstNewline > 0 && text[firstNewline - 1] == L'\r';
    finalNewline_ = !text.empty() && text.back() == L'\n';
    // Each line keeps its own ending, so that a line left alone is written back byte for byte even
    // where a file mixes endings ("\r\n" here, "\n" or "\r\r\n" there). The parsing trims it off.
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        end = end == std::wstring::npos ? text.size() : end + 1;
        lines_.push_back(text.substr(start, end - start));
        start = end;
    }
    if (text.empty()) finalNewline_ = true;
    if (!exact_) problem_ = notTextProblem();
}

std::wstring CIniFile::notTextProblem() const {
    std::wstring numbers;
    int count = 0;
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].find_first_of(std::wstring_view(L"\uFFFD\0", 2)) != std::wstring::npos)
            numbers += (count++ ? L", " : L"") + std::to_wstring(i + 1);
    return PathText(NativePath(path_)) + L": " + (count == 1 ? L"line " : L"lines ") + numbers + (count == 1 ? L" holds" : L" hold") +
           L" bytes that are not " + std::wstring(EncodingName(encoding_)) + L" text; the file is kept as it is";
}

void CIniFile::refresh() const {
    if (dirty_ || stampOf() == stamp_) return;
    const_cast<CIniFile*>(this)->load();
}

std::optional<int> CIniFile::findSection(const std::wstring& section) const {
    if (trim(section).empty()) return -1;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::wstring_view name;
        if (sectionOf(lines_[i], name) && equalNoCase(name, trim(section))) return static_cast<int>(i);
    }
    return std::nullopt;
}

int CIniFile::sectionEnd(int header) const {
    for (std::size_t i = static_cast<std::size_t>(header + 1); i < lines_.size(); ++i) {
        std::wstring_view name;
        if (sectionOf(lines_[i], name)) return static_cast<int>(i);
    }
    return static_cast<int>(lines_.size());
}

int CIniFile::findKey(int header, const std::wstring& key) const {
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        std::wstring_view k, v;
        if (keyValueOf(lines_[static_cast<std::size_t>(i)], k, v) && equalNoCase(k, trim(key))) return i;
    }
    return -1;
}

std::wstring CIniFile::GetValue(const std::wstring& section, const std::wstring& key) const {
    refresh();
    const auto header = findSection(section);
    if (!header) return {};
    const int line = findKey(*header, key);
    if (line < 0) return {};
    std::wstring_view k, v;
    keyValueOf(lines_[static_cast<std::size_t>(line)], k, v);
    return std::wstring(v);
}

bool CIniFile::GetValue(const std::wstring& section, std::vector<std::wstring>& keys, std::vector<std::wstring>& values) const {
    keys.clear();
    values.clear();
    refresh();
    const auto header = findSection(section);
    if (!header) return false;
    const int end = sectionEnd(*header);
    for (int i = *header + 1; i < end; ++i) {
        std::wstring_view k, v;
        if (!keyValueOf(lines_[static_cast<std::size_t>(i)], k, v)) continue;
        keys.emplace_back(k);
        values.emplace_back(v);
    }
    return true;
}

std::vector<std::wstring> CIniFile::GetSectionNames() const {
    refresh();
    std::vector<std::wstring> names;
    for (const std::wstring& line : lines_) {
        std::wstring_view name;
        if (sectionOf(line, name)) names.emplace_back(name);
    }
    return names;
}

bool CIniFile::HasSection(const std::wstring& section) const {
    refresh();
    return findSection(section).has_value();
}

bool CIniFile::SetValue(const std::wstring& section, const std::wstring& key, const std::wstring& value, bool create) {
    refresh();
    if (!writable() || !writableKey(key) || !oneLine(value) || !oneLine(section) ||
        section.find(L']') != std::wstring::npos)
        return false;
    const std::wstring_view newValue = trim(value);
    auto header = findSection(section);
    if (!header) {
        if (!create) return false;
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back(L"[" + std::wstring(trim(section)) + L"]");
        header = static_cast<int>(lines_.size()) - 1;
    }
    const int line = findKey(*header, key);
    if (line >= 0) {
        std::wstring& raw = lines_[static_cast<std::size_t>(line)];
        std::wstring_view k, old;
        keyValueOf(raw, k, old);
        if (old == newValue && !dirty_) return true;
        // Keep the key as written and the spacing after "="; the line takes the file's ending.
        std::size_t valueStart = raw.find(L'=') + 1;
        while (valueStart < raw.size() && (raw[valueStart] == L' ' || raw[valueStart] == L'\t')) ++valueStart;
        raw = raw.substr(0, valueStart) + std::wstring(newValue);
    } else {
        if (!create) return false;
        // After the section's last key, so that comments introducing the next section stay with it.
        int at = *header + 1;
        const int end = sectionEnd(*header);
        for (int i = *header + 1; i < end; ++i) {
            std::wstring_view k, v;
            if (keyValueOf(lines_[static_cast<std::size_t>(i)], k, v)) at = i + 1;
        }
        lines_.insert(lines_.begin() + at, std::wstring(trim(key)) + L"=" + std::wstring(newValue));
    }
    dirty_ = true;
    return commit();
}

bool CIniFile::SetSection(const std::wstring& section, const std::vector<std::wstring>& keys,
                          const std::vector<std::wstring>& values) {
    refresh();
    if (!writable() || keys.size() != values.size() || !oneLine(section) || section.find(L']') != std::wstring::npos ||
        trim(section).empty())
        return false;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (!writableKey(keys[i]) || !oneLine(values[i])) return false;
    auto header = findSection(section);
    if (!header) {
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.emplace_back();
        lines_.push_back(L"[" + std::wstring(trim(section)) + L"]");
        header = static_cast<int>(lines_.size()) - 1;
    }
    int at = *header + 1;
    const int end = sectionEnd(*header);
    while (at < end && isComment(trim(lines_[static_cast<std::size_t>(at)]))) ++at;
    // Blank lines before the next section stay, so the file keeps its spacing.
    int tail = end;
    while (tail > at && trim(lines_[static_cast<std::size_t>(tail - 1)]).empty()) --tail;
    lines_.erase(lines_.begin() + at, lines_.begin() + tail);
    std::vector<std::wstring> fresh;
    for (std::size_t i = 0; i < keys.size(); ++i) fresh.push_back(std::wstring(trim(keys[i])) + L"=" + std::wstring(trim(values[i])));
    lines_.insert(lines_.begin() + at, fresh.begin(), fresh.end());
    dirty_ = true;
    return commit();
}

bool CIniFile::DeleteKey(const std::wstring& section, const std::wstring& key) {
    refresh();
    if (!writable()) return false;
    const auto header = findSection(section);
    if (!header) return false;
    const int line = findKey(*header, key);
    if (line < 0) return false;
    lines_.erase(lines_.begin() + line);
    dirty_ = true;
    return commit();
}

bool CIniFile::DeleteSection(const std::wstring& section) {
    refresh();
    if (!writable()) return false;
    const auto header = findSection(section);
    if (!header || *header < 0) return false;
    lines_.erase(lines_.begin() + *header, lines_.begin() + sectionEnd(*header));
    dirty_ = true;
    return commit();
}

bool CIniFile::commit() {
    if (!autoSave_) return true;
    if (Save()) return true;
    dirty_ = false;
    load();
    return false;
}

bool CIniFile::Save() {
    if (!dirty_) return true;
    if (!writable()) return false;
    const wchar_t* eol = crlf_ ? L"\r\n" : L"\n";
    std::wstring text;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        text += lines_[i];
        // A line read keeps its ending; a new or changed one has none and takes the file's.
        if (lines_[i].ends_with(L'\n')) continue;
        if (i + 1 < lines_.size() || finalNewline_) text += eol;
    }
    std::string bytes;
    if (!EncodeText(text, encoding_, bytes)) {
        // A character GBK has no code for: rather than lose it, the file becomes UTF-8 (with a mark, so
        // that the next reader cannot take it for GBK).
        if (!EncodeText(text, Encoding::Utf8Bom, bytes)) {
            SetLastWriteError(NativePath(path_), "a text cannot be written");
            return false;
        }
        encoding_ = Encoding::Utf8Bom;
    }
    if (!WriteFileAtomic(NativePath(path_), bytes)) return false;
    dirty_ = false;
    exists_ = true;
    loaded_ = true;
    stamp_ = stampOf();
    return true;
}

}  // namespace fileutil
