#pragma once
// A text file read or written line by line, whatever its encoding: reading detects UTF-8, UTF-16 with a
// byte-order mark and GBK (see encoding.h); writing collects the text and replaces the file atomically
// when the file is closed, in the encoding chosen (by default the one the file had, else UTF-8).

#include <cstddef>
#include <string>
#include <vector>

#include "addon/fileutil/encoding.h"

namespace fileutil {

class CVStdioFile {
public:
    enum OpenFlags : unsigned { modeRead = 0x0000, modeWrite = 0x0001, modeCreate = 0x1000, typeText = 0x4000 };

    CVStdioFile() = default;
    CVStdioFile(const CVStdioFile&) = delete;
    CVStdioFile& operator=(const CVStdioFile&) = delete;
    ~CVStdioFile();  // closes; pending written text is committed

    // modeRead: false when the file is missing or unreadable. modeWrite: the file is replaced at Close
    // (with modeCreate it may be missing; without it, it must exist).
    bool Open(const std::wstring& path, unsigned flags);
    bool IsOpen() const { return open_; }

    // The next line without its line ending; false at the end of the file.
    bool ReadString(std::wstring& line);
    // Appends text; "\n" ends a line (written as the file's line ending).
    void WriteString(const std::wstring& text);
    // Ends reading, or commits the written text. False when the write failed (the old file is then
    // untouched).
    bool Close();

    Encoding GetEncoding() const { return encoding_; }
    void SetEncoding(Encoding encoding) { encoding_ = encoding; }
    // False when reading met bytes its encoding does not define (they read as U+FFFD).
    bool IsExact() const { return exact_; }

    // Every line of a text file; false when it cannot be read.
    static bool ReadAllLines(const std::wstring& path, std::vector<std::wstring>& lines, Encoding* encoding = nullptr);

private:
    std::wstring path_;
    bool open_ = false;
    bool writing_ = false;
    bool exact_ = true;
    bool crlf_ = false;
    Encoding encoding_ = Encoding::Utf8;
    std::wstring text_;
    std::size_t pos_ = 0;
};

}  // namespace fileutil
