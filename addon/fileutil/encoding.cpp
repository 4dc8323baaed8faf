#include "addon/fileutil/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <optional>
#include <vector>

namespace fileutil {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;

bool isScalar(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// One UTF-8 sequence at `at`: the code point and its length, or nothing when the bytes there are not
// a well-formed sequence (overlong forms, surrogates and values above U+10FFFF included).
std::optional<std::pair<char32_t, std::size_t>> utf8At(std::string_view s, std::size_t at) {
    const auto b0 = static_cast<unsigned char>(s[at]);
    if (b0 < 0x80) return std::pair{char32_t(b0), std::size_t(1)};
    std::size_t len = 0;
    char32_t c = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) len = 2, c = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) len = 3, c = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) len = 4, c = b0 & 0x07, min = 0x10000;
    else return std::nullopt;
    if (at + len > s.size()) return std::nullopt;
    for (std::size_t i = 1; i < len; ++i) {
        const auto b = static_cast<unsigned char>(s[at + i]);
        if ((b & 0xC0) != 0x80) return std::nullopt;
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || !isScalar(c)) return std::nullopt;
    return std::pair{c, len};
}

// Well-formed multi-byte sequences and bytes that start none, for telling UTF-8 from GBK.
struct Utf8Census {
    std::size_t multiByte = 0, invalid = 0;
};

Utf8Census utf8Census(std::string_view s) {
    Utf8Census c;
    for (std::size_t i = 0; i < s.size();) {
        const auto seq = utf8At(s, i);
        if (!seq) {
            ++c.invalid;
            ++i;
            continue;
        }
        if (seq->second > 1) ++c.multiByte;
        i += seq->second;
    }
    return c;
}

std::wstring decodeUtf8(std::string_view s, bool& exact) {
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (const auto seq = utf8At(s, i)) {
            out.push_back(static_cast<wchar_t>(seq->first));
            i += seq->second;
        } else {
            out.push_back(kReplacement);
            exact = false;
            ++i;
        }
    }
    return out;
}

bool appendUtf8(std::string& out, char32_t c) {
    if (!isScalar(c)) return false;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return true;
}

std::wstring decodeUtf16(std::string_view s, bool bigEndian, bool& exact) {
    std::wstring out;
    out.reserve(s.size() / 2);
    auto unit = [&](std::size_t i) -> char32_t {
        const auto a = static_cast<unsigned char>(s[i]);
        const auto b = static_cast<unsigned char>(s[i + 1]);
        return bigEndian ? char32_t((a << 8) | b) : char32_t((b << 8) | a);
    };
    std::size_t i = 0;
    for (; i + 1 < s.size(); i += 2) {
        const char32_t u = unit(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < s.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)));
                i += 2;
                continue;
            }
        }
        if (u >= 0xD800 && u <= 0xDFFF) {
            out.push_back(kReplacement);
            exact = false;
        } else {
            out.push_back(static_cast<wchar_t>(u));
        }
    }
    if (i < s.size()) {  // an odd byte at the end
        out.push_back(kReplacement);
        exact = false;
    }
    return out;
}

bool encodeUtf16(std::wstring_view text, bool bigEndian, std::string& out) {
    auto put = [&](char32_t u) {
        const char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
        if (bigEndian) out.push_back(hi), out.push_back(lo);
        else out.push_back(lo), out.push_back(hi);
    };
    for (wchar_t w : text) {
        const auto c = static_cast<char32_t>(w);
        if (!isScalar(c)) return false;
        if (c < 0x10000) {
            put(c);
        } else {
            put(0xD800 + ((c - 0x10000) >> 10));
            put(0xDC00 + ((c - 0x10000) & 0x3FF));
        }
    }
    return true;
}

// glibc's converter, opened per call: a conversion descriptor holds state and is not to be shared.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

std::wstring decodeGbk(std::string_view s, bool& exact) {
    std::wstring out;
    Iconv cv("WCHAR_T", "GBK");
    if (!cv.ok()) {  // no converter installed: keep ASCII, mark the rest
        for (char c : s) out.push_back(static_cast<unsigned char>(c) < 0x80 ? wchar_t(c) : kReplacement);
        exact = false;
        return out;
    }
    std::vector<wchar_t> buffer(s.size() + 1);
    char* in = const_cast<char*>(s.data());
    std::size_t inLeft = s.size();
    while (inLeft > 0) {
        char* outPtr = reinterpret_cast<char*>(buffer.data());
        std::size_t outLeft = buffer.size() * sizeof(wchar_t);
        const std::size_t r = iconv(cv.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<std::size_t>(reinterpret_cast<wchar_t*>(outPtr) - buffer.data()));
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid or truncated sequence: one byte becomes U+FFFD and decoding goes on after it.
        out.push_back(kReplacement);
        exact = false;
        ++in;
        --inLeft;
        iconv(cv.get(), nullptr, nullptr, nullptr, nullptr);
    }
    return out;
}

bool encodeGbk(std::wstring_view text, std::string& out) {
    Iconv cv("GBK", "WCHAR_T");
    if (!cv.ok()) return false;
    std::string buffer(text.size() * 2 + 16, '\0');
    char* in = reinterpret_cast<char*>(const_cast<wchar_t*>(text.data()));
    std::size_t inLeft = text.size() * sizeof(wchar_t);
    while (true) {
        char* outPtr = buffer.data();
        std::size_t outLeft = buffer.size();
        const std::size_t r = iconv(cv.get(), &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer.data(), static_cast<std::size_t>(outPtr - buffer.data()));
        if (r != static_cast<std::size_t>(-1)) {
            // glibc counts characters converted irreversibly in r; GBK has none we accept.
            return r == 0;
        }
        if (errno != E2BIG) return false;
    }
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

DecodedText DecodeText(std::string_view bytes) {
    DecodedText d;
    if (startsWith(bytes, "\xEF\xBB\xBF")) {
        d.encoding = Encoding::Utf8Bom;
        d.text = decodeUtf8(bytes.substr(3), d.exact);
    } else if (startsWith(bytes, "\xFF\xFE")) {
        d.encoding = Encoding::Utf16LE;
        d.text = decodeUtf16(bytes.substr(2), false, d.exact);
    } else if (startsWith(bytes, "\xFE\xFF")) {
        d.encoding = Encoding::Utf16BE;
        d.text = decodeUtf16(bytes.substr(2), true, d.exact);
    } else if (const Utf8Census c = utf8Census(bytes); c.invalid == 0 || c.invalid * 8 <= c.multiByte) {
        // GBK text forms a well-formed UTF-8 sequence only now and then; UTF-8 text with a stray byte
        // is still mostly well-formed sequences. The stray bytes read as U+FFFD.
        d.encoding = Encoding::Utf8;
        d.text = decodeUtf8(bytes, d.exact);
    } else {
        d.encoding = Encoding::Gbk;
        d.text = decodeGbk(bytes, d.exact);
    }
    return d;
}

bool EncodeText(std::wstring_view text, Encoding encoding, std::string& out) {
    out.clear();
    switch (encoding) {
    case Encoding::Utf8Bom: out = "\xEF\xBB\xBF"; [[fallthrough]];
    case Encoding::Utf8:
        for (wchar_t w : text)
            if (!appendUtf8(out, static_cast<char32_t>(w))) return false;
        return true;
    case Encoding::Utf16LE: out = "\xFF\xFE"; return encodeUtf16(text, false, out);
    case Encoding::Utf16BE: out = "\xFE\xFF"; return encodeUtf16(text, true, out);
    case Encoding::Gbk: return encodeGbk(text, out);
    }
    return false;
}

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t w : text)
        if (!appendUtf8(out, static_cast<char32_t>(w))) appendUtf8(out, kReplacement);
    return out;
}

std::wstring FromUtf8(std::string_view bytes) {
    bool exact = true;
    return decodeUtf8(bytes, exact);
}

std::filesystem::path NativePath(std::wstring_view path) {
    std::wstring text(path);
    for (wchar_t& c : text)
        if (c == L'\\') c = L'/';
    return std::filesystem::path(ToUtf8(text));
}

std::wstring PathText(const std::filesystem::path& path) { return FromUtf8(path.native()); }

std::wstring_view EncodingName(Encoding encoding) {
    switch (encoding) {
    case Encoding::Utf8: return L"UTF-8";
    case Encoding::Utf8Bom: return L"UTF-8 with byte-order mark";
    case Encoding::Utf16LE: return L"UTF-16LE";
    case Encoding::Utf16BE: return L"UTF-16BE";
    case Encoding::Gbk: return L"GBK";
    }
    return L"";
}

}  // namespace fileutil
