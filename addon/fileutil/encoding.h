#pragma once
// Text encodings of the add-on's files. Files written on the Windows side may be GBK (code page 936)
// or UTF-16 with a byte-order mark; files we write ourselves are UTF-8. Reading detects the encoding so
// that a file can be written back in the encoding it came in.

#include <filesystem>
#include <string>
#include <string_view>

namespace fileutil {

enum class Encoding { Utf8, Utf8Bom, Utf16LE, Utf16BE, Gbk };

struct DecodedText {
    std::wstring text;
    Encoding encoding = Encoding::Utf8;
    // False when some bytes could not be decoded and were replaced by U+FFFD: writing such a text
    // back would change the file beyond the edit, so writers refuse it.
    bool exact = true;
};

// A byte-order mark decides; without one, text that is valid UTF-8 is UTF-8 (also when a few stray
// bytes among many well-formed sequences break it), anything else GBK.
DecodedText DecodeText(std::string_view bytes);

// The text in the encoding (with its byte-order mark where it has one). False when a character has
// no code in that encoding (GBK covers Chinese and the usual symbols, not every character).
bool EncodeText(std::wstring_view text, Encoding encoding, std::string& out);

// UTF-8 at the boundary of the program: paths, the console. Invalid input becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view bytes);

// The one place where the add-on's "\\"-separated paths meet the platform: every backslash becomes
// the platform's separator, and the text is encoded as the file system expects (UTF-8).
std::filesystem::path NativePath(std::wstring_view path);
// A path as the add-on's texts hold it.
std::wstring PathText(const std::filesystem::path& path);

std::wstring_view EncodingName(Encoding encoding);

}  // namespace fileutil
