#pragma once
// Binary DXF: the same tags as a text file, each a group code (one byte in R12 and older files, 0xFF
// and two bytes for the codes above 254; two bytes in later ones) and a value of the kind its code
// decides (a zero-terminated string, a little-endian integer or double, a length-prefixed chunk of
// bytes). A binary file is read through its text form, and the text the writer makes is turned back
// into binary: each value goes to text and back exactly (reals as the shortest text that reads back
// as the same double), so an unchanged drawing is written back byte for byte. Internal to host/dxf.

#include <string>
#include <string_view>

namespace host::dxf::detail {

// The 22-byte signature: a product name, " Binary DXF", CR LF, SUB, NUL.
inline constexpr std::size_t kBinarySignatureBytes = 22;
bool isBinaryDxf(std::string_view bytes);

struct BinaryLayout {
    int codeBytes = 2;     // 1: one-byte group codes (R12 and older)
    std::string signature;  // the file's own 22 bytes
    std::string trailer;    // whatever follows the EOF tag
};

// The text form of a binary file (LF line ends, codes as written by the writer); throws ParseError
// naming the byte offset when the file is cut short or holds a value text cannot carry.
std::string binaryToText(std::string_view bytes, BinaryLayout& layout);
// The binary form of text the writer made.
std::string textToBinary(std::string_view text, const BinaryLayout& layout);

}  // namespace host::dxf::detail
