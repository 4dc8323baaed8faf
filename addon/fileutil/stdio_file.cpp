#include "addon/fileutil/stdio_file.h"

#include "addon/fileutil/files.h"

namespace fileutil {

CVStdioFile::~CVStdioFile() { Close(); }

bool CVStdioFile::Open(const std::wstring& path, unsigned flags) {
    Close();
    path_ = path;
    writing_ = (flags & modeWrite) != 0;
    exact_ = true;
    text_.clear();
    pos_ = 0;
    std::string bytes;
    const bool read = ReadFileBytes(NativePath(path), bytes);
    if (read) {
        DecodedText decoded = DecodeText(bytes);
        encoding_ = decoded.encoding;
        exact_ = decoded.exact;
        const std::size_t nl = decoded.text.find(L'\n');
        crlf_ = nl != std::wstring::npos && nl > 0 && decoded.text[nl - 1] == L'\r';
        if (!writing_) text_ = std::move(decoded.text);
    } else {
        encoding_ = Encoding::Utf8;
        crlf_ = false;
        if (!writing_ || !(flags & modeCreate)) return false;
    }
    open_ = true;
    return true;
}

bool CVStdioFile::ReadString(std::wstring& line) {
    line.clear();
    if (!open_ || writing_ || pos_ >= text_.size()) return false;
    std::size_t end = text_.find(L'\n', pos_);
    if (end == std::wstring::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    pos_ = end + 1;
    return true;
}

void CVStdioFile::WriteString(const std::wstring& text) {
    if (!open_ || !writing_) return;
    for (wchar_t c : text) {
        if (c == L'\n' && crlf_) text_ += L'\r';
        text_ += c;
    }
}

bool CVStdioFile::Close() {
    if (!open_) return true;
    open_ = false;
    bool ok = true;
    if (writing_) {
        std::string bytes;
        if (!EncodeText(text_, encoding_, bytes)) {
            encoding_ = Encoding::Utf8Bom;  // as CIniFile: never drop a character GBK cannot hold
            ok = EncodeText(text_, encoding_, bytes);
        }
        ok = ok && WriteFileAtomic(NativePath(path_), bytes);
    }
    text_.clear();
    pos_ = 0;
    return ok;
}

bool CVStdioFile::ReadAllLines(const std::wstring& path, std::vector<std::wstring>& lines, Encoding* encoding) {
    lines.clear();
    CVStdioFile file;
    if (!file.Open(path, modeRead)) return false;
    std::wstring line;
    while (file.ReadString(line)) lines.push_back(line);
    if (encoding) *encoding = file.GetEncoding();
    return true;
}

}  // namespace fileutil
