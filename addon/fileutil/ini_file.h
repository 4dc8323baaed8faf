#pragma once
// INI files as the add-on's Windows past wrote them: "[section]" headers, "key=value" lines, comments
// starting with ";" or "#". Sections and keys are found without regard to case. Writing keeps every
// line that was not changed exactly as it was (order, comments, blank lines, spacing around "=", its
// own line ending), gives new and changed lines the ending of the file's first line, keeps the
// encoding the file was read in, and replaces the file atomically.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "addon/fileutil/encoding.h"

namespace fileutil {

class CIniFile {
public:
    // autoSave: every successful SetValue or Delete writes the file at once (the add-on's callers all
    // work so); without it changes stay in memory until Save.
    explicit CIniFile(const std::wstring& path, bool autoSave = true);

    const std::wstring& GetPath() const { return path_; }
    // The file existed and was read.
    bool IsLoaded() const { return loaded_; }
    // Changes can be written: the file is missing (it will be created) or was read without loss. A file
    // that could not be read, or held bytes that its encoding cannot represent, is never overwritten.
    bool IsWritable() const { return !exists_ || (loaded_ && exact_); }
    Encoding GetEncoding() const { return encoding_; }
    // What kept an existing file from being read as text, and where ("<file>: line 3 holds bytes that
    // are not GBK text; ..."); empty when it read cleanly or does not exist. Such a file is never written.
    const std::wstring& Problem() const { return problem_; }

    // The value of the first matching key of the first matching section, trimmed; empty when missing.
    std::wstring GetValue(const std::wstring& section, const std::wstring& key) const;
    // All keys and values of the section, in file order (duplicates included). False, with both lists
    // empty, when there is no such section.
    bool GetValue(const std::wstring& section, std::vector<std::wstring>& keys, std::vector<std::wstring>& values) const;
    std::vector<std::wstring> GetSectionNames() const;
    bool HasSection(const std::wstring& section) const;

    // Replaces the value of an existing key, or (with create) adds the key, and the section when
    // missing. False when the key is missing and create is off, when section, key or value cannot be
    // written as one line, when the file is not writable, or when saving fails (the change is then
    // dropped and the file on disk is as it was).
    bool SetValue(const std::wstring& section, const std::wstring& key, const std::wstring& value, bool create = true);
    // Makes the section hold exactly these keys, in this order (creating it when missing); comment
    // lines just under its header stay, the other lines of the section go.
    bool SetSection(const std::wstring& section, const std::vector<std::wstring>& keys, const std::vector<std::wstring>& values);
    bool DeleteKey(const std::wstring& section, const std::wstring& key);
    bool DeleteSection(const std::wstring& section);

    // Writes pending changes. True when there was nothing to write.
    bool Save();

private:
    struct Stamp {
        std::uint64_t size = 0, inode = 0;
        std::int64_t mtimeNs = 0;
        bool exists = false;
        friend bool operator==(const Stamp&, const Stamp&) = default;
    };

    void load();
    bool writable() const;  // IsWritable; when not, says why (LastWriteError)
    std::wstring notTextProblem() const;  // the lines that did not decode
    // Another writer may have changed the file since it was read (another dialog's instance of the
    // same file): read it again before looking or changing, unless changes of our own are pending.
    void refresh() const;
    Stamp stampOf() const;
    bool commit();  // saves when autoSave; on failure reloads

    // Header line index of the first matching section; -1 stands for the lines before the first header
    // (section ""). Nothing when missing.
    std::optional<int> findSection(const std::wstring& section) const;
    int sectionEnd(int header) const;                     // first line after the section
    int findKey(int header, const std::wstring& key) const;

    std::wstring path_;
    bool autoSave_;
    // The lines as read, each with its own ending; a line added or changed here has none.
    mutable std::vector<std::wstring> lines_;
    mutable Encoding encoding_ = Encoding::Utf8;
    mutable bool crlf_ = false;
    mutable bool finalNewline_ = true;
    mutable bool exists_ = false;
    mutable bool loaded_ = false;
    mutable bool exact_ = true;
    mutable bool dirty_ = false;
    mutable Stamp stamp_;
    mutable std::wstring problem_;
};

}  // namespace fileutil
