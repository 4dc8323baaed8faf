#pragma once
// Text encodings of drawing files. R2007 and later files are UTF-8; older ones use the code page that
// $DWGCODEPAGE names. In either, "\U+XXXX" stands for a character the encoding cannot hold and
// "\M+nXXXX" for a double-byte character of an Asian code page; control characters appear in caret
// form ("^J" a line feed, "^ " a caret). Conversions go through iconv.

#include <iconv.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host::dxf {

// One iconv conversion, closed with its owner.
class Iconv {
public:
    Iconv(const char* to, const char* from);
    ~Iconv();
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

class Codec {
public:
    // The encoding of a file of the given $ACADVER and $DWGCODEPAGE; nothing when the code page is
    // unknown or iconv cannot convert it.
    static std::optional<Codec> forFile(std::string_view acadver, std::string_view dwgcodepage);
    static Codec utf8();

    Codec(Codec&&) noexcept;
    Codec& operator=(Codec&&) noexcept;
    ~Codec();

    bool isUtf8() const { return utf8_; }
    const std::string& name() const { return name_; }  // the iconv name

    // File bytes to text, resolving the escapes; false when the bytes are no valid text of this
    // encoding (a broken multi-byte sequence).
    bool decode(std::string_view bytes, std::wstring& out) const;
    // Text to file bytes; what the encoding cannot hold is written as "\U+XXXX".
    void encode(std::wstring_view text, std::string& out) const;

private:
    Codec() = default;
    struct Converters;
    bool utf8_ = true;
    std::string name_;
    std::unique_ptr<Converters> conv_;
};

// The iconv name of a $DWGCODEPAGE value ("ANSI_936" -> "GBK"); empty when unknown.
std::string iconvNameOfCodePage(std::string_view dwgcodepage);
// Whether files of this $ACADVER are UTF-8 (AC1021, R2007, and later).
bool isUtf8Version(std::string_view acadver);

// The code page the text of an older drawing is really in, when the one it is read with cannot be
// right: `codePage` (a $DWGCODEPAGE name) is the declared one, or the host's setting when the drawing
// declares none (`declared` false). Empty when `codePage` stands; otherwise "UTF8", "ANSI_936" or, for
// a drawing declaring nothing whose bytes fit no multi-byte guess, "ANSI_1252". Only text whose bytes
// are no valid text of the code page, or implausible in it (GBK pairs under a Latin code page), is
// read otherwise: a Cyrillic or Greek code page's letters would look like GBK pairs too.
std::string actualCodePage(std::string_view bytes, std::string_view codePage, bool declared);

}  // namespace host::dxf
