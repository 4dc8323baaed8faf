#include "host/dxf/codec.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <cwctype>
#include <vector>

namespace host::dxf {

Iconv::Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}

Iconv::~Iconv() {
    if (valid()) iconv_close(cd_);
}

namespace {

// The code pages of "\M+nXXXX": n names one of these.
constexpr std::array<const char*, 5> kMifCodePages = {"CP932", "CP950", "CP949", "JOHAB", "GBK"};

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

bool needsUnescape(std::wstring_view s) {
    for (wchar_t c : s)
        if (c == L'\\' || c == L'^') return true;
    return false;
}

int hexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    return -1;
}

// Four hex digits at s[at], or -1.
int hex4(std::wstring_view s, std::size_t at) {
    if (at + 4 > s.size()) return -1;
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int d = hexValue(s[at + i]);
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Converts all of `in` with `cd`; false on an invalid or incomplete sequence.
bool convertAll(iconv_t cd, const char* in, std::size_t inBytes, std::vector<char>& buf, std::size_t& produced) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    buf.resize(inBytes * 4 + 16);
    char* inPtr = const_cast<char*>(in);
    char* outPtr = buf.data();
    std::size_t inLeft = inBytes, outLeft = buf.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) continue;
        if (errno != E2BIG) return false;
        const std::size_t used = static_cast<std::size_t>(outPtr - buf.data());
        buf.resize(buf.size() * 2);
        outPtr = buf.data() + used;
        outLeft = buf.size() - used;
    }
    produced = static_cast<std::size_t>(outPtr - buf.data());
    return true;
}

void appendEscape(std::string& out, unsigned code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
}

// "\U+XXXX" for a character the target encoding lacks; characters beyond the basic plane as a
// surrogate pair, as the 16-bit escapes cannot hold them otherwise.
void appendUnicodeEscape(std::string& out, wchar_t c) {
    const auto cp = static_cast<std::uint32_t>(c);
    if (cp > 0xFFFF && cp <= 0x10FFFF) {
        const std::uint32_t v = cp - 0x10000;
        appendEscape(out, 0xD800 + (v >> 10));
        appendEscape(out, 0xDC00 + (v & 0x3FF));
    } else {
        appendEscape(out, cp & 0xFFFF);
    }
}

}  // namespace

struct Codec::Converters {
    Iconv decoder;
    Iconv encoder;
    mutable std::array<std::unique_ptr<Iconv>, kMifCodePages.size()> mif;
    mutable std::vector<char> buf;

    explicit Converters(const std::string& name) : decoder("WCHAR_T", name.c_str()), encoder(name.c_str(), "WCHAR_T") {}

    // A "\M+nXXXX" character: the two bytes XXXX in code page n; 0 when they are not one character.
    wchar_t mifChar(int n, int bytes) const {
        auto& conv = mif[static_cast<std::size_t>(n - 1)];
        if (!conv) conv = std::make_unique<Iconv>("WCHAR_T", kMifCodePages[static_cast<std::size_t>(n - 1)]);
        if (!conv->valid()) return 0;
        const char in[2] = {static_cast<char>(bytes >> 8), static_cast<char>(bytes & 0xFF)};
        std::size_t produced = 0;
        if (!convertAll(conv->get(), in, 2, buf, produced) || produced != sizeof(wchar_t)) return 0;
        wchar_t c;
        std::copy_n(buf.data(), sizeof c, reinterpret_cast<char*>(&c));
        return c;
    }
};

Codec::~Codec() = default;
Codec::Codec(Codec&&) noexcept = default;
Codec& Codec::operator=(Codec&&) noexcept = default;

std::string iconvNameOfCodePage(std::string_view dwgcodepage) {
    std::string up;
    for (char c : dwgcodepage)
        if (c != ' ' && c != '\t' && c != '\r') up += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    struct Name {
        const char* dxf;
        const char* iconv;
    };
    static constexpr Name kNames[] = {
        {"ANSI_874", "CP874"},     {"ANSI_932", "CP932"},     {"ANSI_936", "GBK"},        {"ANSI_949", "CP949"},
        {"ANSI_950", "CP950"},     {"ANSI_1250", "CP1250"},   {"ANSI_1251", "CP1251"},    {"ANSI_1252", "CP1252"},
        {"ANSI_1253", "CP1253"},   {"ANSI_1254", "CP1254"},   {"ANSI_1255", "CP1255"},    {"ANSI_1256", "CP1256"},
        {"ANSI_1257", "CP1257"},   {"ANSI_1258", "CP1258"},   {"ANSI_1361", "JOHAB"},     {"DOS437", "CP437"},
        {"DOS850", "CP850"},       {"DOS852", "CP852"},       {"DOS855", "CP855"},        {"DOS857", "CP857"},
        {"DOS860", "CP860"},       {"DOS861", "CP861"},       {"DOS863", "CP863"},        {"DOS864", "CP864"},
        {"DOS865", "CP865"},       {"DOS866", "CP866"},       {"DOS869", "CP869"},        {"DOS932", "CP932"},
        {"MACINTOSH", "MACINTOSH"}, {"BIG5", "BIG5"},         {"KSC5601", "CP949"},       {"JOHAB", "JOHAB"},
        {"GB2312", "GBK"},         {"ISO8859-1", "ISO-8859-1"}, {"ISO8859-2", "ISO-8859-2"}, {"ISO8859-5", "ISO-8859-5"},
        {"ISO8859-7", "ISO-8859-7"}, {"ISO8859-9", "ISO-8859-9"}, {"ISO8859-15", "ISO-8859-15"}, {"UTF8", "UTF-8"},
        {"ANSI_65001", "UTF-8"},
    };
    for (const Name& n : kNames)
        if (up == n.dxf) return n.iconv;
    return {};
}

bool isUtf8Version(std::string_view acadver) {
    acadver = acadver.substr(0, acadver.find_first_of(" \t\r"));
    if (acadver.size() < 3 || (acadver[0] != 'A' && acadver[0] != 'a') || (acadver[1] != 'C' && acadver[1] != 'c'))
        return false;
    int number = 0;
    const auto [end, ec] = std::from_chars(acadver.data() + 2, acadver.data() + acadver.size(), number);
    return ec == std::errc{} && number >= 1021;
}

namespace {

struct ByteStats {
    std::size_t high = 0;        // bytes of 0x80 and above
    bool utf8 = true;            // every high byte is part of a valid UTF-8 sequence
    std::size_t utf8Multi = 0;   // sequences of two bytes or more
    bool gbk = true;             // every high byte is part of a valid GBK pair
    std::size_t gbZone = 0;      // pairs of the common GB2312 characters (both bytes 0xA1 and above)
};

ByteStats scanBytes(std::string_view s) {
    ByteStats st;
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time: most of a drawing is.
        if (i + 8 <= n) {
            std::uint64_t w;
            std::memcpy(&w, p + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // A run of high bytes with what follows it: judged as UTF-8 and as GBK on its own.
        std::size_t end = i;
        while (end < n && p[end] >= 0x80) ++end;
        st.high += end - i;
        // UTF-8 over the run.
        for (std::size_t k = i; k < end && st.utf8;) {
            const unsigned char b = p[k];
            int len = b >= 0xF0 && b <= 0xF4 ? 4 : b >= 0xE0 ? 3 : b >= 0xC2 && b <= 0xDF ? 2 : 0;
            if (b >= 0xF5) len = 0;
            if (len == 0 || k + static_cast<std::size_t>(len) > end) {
                st.utf8 = false;
                break;
            }
            for (int m = 1; m < len; ++m)
                if ((p[k + static_cast<std::size_t>(m)] & 0xC0) != 0x80) st.utf8 = false;
            ++st.utf8Multi;
            k += static_cast<std::size_t>(len);
        }
        // GBK over the run, whose last lead byte may take an ASCII trail byte (0x40-0x7E).
        std::size_t k = i;
        while (k < end) {
            const unsigned char lead = p[k];
            const unsigned char trail = k + 1 < n ? p[k + 1] : 0;
            if (lead == 0x80 || lead == 0xFF || trail < 0x40 || trail == 0x7F || trail == 0xFF) {
                st.gbk = false;
                break;
            }
            if (lead >= 0xA1 && lead <= 0xF7 && trail >= 0xA1) ++st.gbZone;
            k += 2;
        }
        if (k > end) {
            end = k;  // the ASCII trail byte belonged to the pair
        }
        i = std::max(end, i + 1);
    }
    return st;
}

bool isLatinCodePage(std::string_view iconvName) {
    static constexpr std::string_view kLatin[] = {"CP1250", "CP1252", "CP1254", "CP1257", "CP1258", "ISO-8859-1",
                                                  "ISO-8859-2", "ISO-8859-9", "ISO-8859-15", "CP437", "CP850", "CP852",
                                                  "CP857", "CP860", "CP861", "CP863", "CP865", "MACINTOSH"};
    return std::find(std::begin(kLatin), std::end(kLatin), iconvName) != std::end(kLatin);
}

// Whether every line holding high bytes converts from the code page.
bool validIn(const std::string& iconvName, std::string_view s) {
    Iconv conv("WCHAR_T", iconvName.c_str());
    if (!conv.valid()) return true;
    std::vector<char> buf;
    std::size_t pos = 0;
    while (pos < s.size()) {
        std::size_t end = s.find('\n', pos);
        if (end == std::string_view::npos) end = s.size();
        const std::string_view line = s.substr(pos, end - pos);
        if (!isAscii(line)) {
            std::size_t produced = 0;
            if (!convertAll(conv.get(), line.data(), line.size(), buf, produced)) return false;
        }
        pos = end + 1;
    }
    return true;
}

}  // namespace

std::string actualCodePage(std::string_view bytes, std::string_view codePage, bool declared) {
    const std::string name = iconvNameOfCodePage(codePage);
    if (name.empty()) return {};
    const ByteStats st = scanBytes(bytes);
    if (st.high == 0) return {};
    static constexpr std::string_view kMultiByte[] = {"GBK", "CP932", "CP949", "CP950", "BIG5", "JOHAB", "UTF-8"};
    if (std::find(std::begin(kMultiByte), std::end(kMultiByte), name) != std::end(kMultiByte)) {
        // The pairs' shape is checked here; whether iconv maps every one, by iconv.
        const bool fits = name == "UTF-8" ? st.utf8 : (name != "GBK" || st.gbk) && validIn(name, bytes);
        if (fits) return {};
        if (st.utf8 && name != "UTF-8") return "UTF8";
        if (st.gbk && name != "GBK" && validIn("GBK", bytes)) return "ANSI_936";
        return declared ? std::string() : std::string("ANSI_1252");
    }
    if (st.utf8 && st.utf8Multi > 0) return "UTF8";
    if (isLatinCodePage(name) && st.gbk && st.gbZone > 0 && st.gbZone * 2 * 10 >= st.high * 9 && validIn("GBK", bytes))
        return "ANSI_936";
    return {};
}

std::optional<Codec> Codec::forFile(std::string_view acadver, std::string_view dwgcodepage) {
    if (isUtf8Version(acadver)) return utf8();
    const std::string name = iconvNameOfCodePage(dwgcodepage.empty() ? std::string_view("ANSI_1252") : dwgcodepage);
    if (name.empty()) return std::nullopt;
    Codec c;
    c.utf8_ = name == "UTF-8";
    c.name_ = name;
    c.conv_ = std::make_unique<Converters>(name);
    if (!c.conv_->decoder.valid() || !c.conv_->encoder.valid()) return std::nullopt;
    return c;
}

Codec Codec::utf8() {
    Codec c;
    c.utf8_ = true;
    c.name_ = "UTF-8";
    c.conv_ = std::make_unique<Converters>("UTF-8");
    return c;
}

bool Codec::decode(std::string_view bytes, std::wstring& out) const {
    if (isAscii(bytes)) {
        out.assign(bytes.begin(), bytes.end());
    } else {
        std::size_t produced = 0;
        if (!convertAll(conv_->decoder.get(), bytes.data(), bytes.size(), conv_->buf, produced)) return false;
        out.resize(produced / sizeof(wchar_t));
        std::copy_n(conv_->buf.data(), produced, reinterpret_cast<char*>(out.data()));
    }
    if (!needsUnescape(out)) return true;

    std::wstring s;
    s.reserve(out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const wchar_t c = out[i];
        if (c == L'^' && i + 1 < out.size()) {
            const wchar_t n = out[i + 1];
            if (n == L' ') {
                s += L'^';
                ++i;
                continue;
            }
            if (n >= 0x40 && n <= 0x5F) {
                s += static_cast<wchar_t>(n - 0x40);
                ++i;
                continue;
            }
        }
        if (c == L'\\' && i + 7 <= out.size() && (out[i + 1] == L'U' || out[i + 1] == L'u') && out[i + 2] == L'+') {
            const int v = hex4(out, i + 3);
            if (v >= 0) {
                // A surrogate pair written as two escapes is one character.
                if (v >= 0xD800 && v <= 0xDBFF && i + 14 <= out.size() && out[i + 7] == L'\\' &&
                    (out[i + 8] == L'U' || out[i + 8] == L'u') && out[i + 9] == L'+') {
                    const int lo = hex4(out, i + 10);
                    if (lo >= 0xDC00 && lo <= 0xDFFF) {
                        s += static_cast<wchar_t>(0x10000 + ((v - 0xD800) << 10) + (lo - 0xDC00));
                        i += 13;
                        continue;
                    }
                }
                s += static_cast<wchar_t>(v);
                i += 6;
                continue;
            }
        }
        if (c == L'\\' && i + 8 <= out.size() && (out[i + 1] == L'M' || out[i + 1] == L'm') && out[i + 2] == L'+') {
            const wchar_t n = out[i + 3];
            const int bytes2 = hex4(out, i + 4);
            if (n >= L'1' && n <= L'5' && bytes2 >= 0) {
                if (const wchar_t m = conv_->mifChar(n - L'0', bytes2)) {
                    s += m;
                    i += 7;
                    continue;
                }
            }
        }
        s += c;
    }
    out = std::move(s);
    return true;
}

void Codec::encode(std::wstring_view text, std::string& out) const {
    bool plain = true;
    for (wchar_t c : text)
        if (c >= 0x80 || c < 0x20 || c == L'^') {
            plain = false;
            break;
        }
    if (plain) {
        for (wchar_t c : text) out += static_cast<char>(c);
        return;
    }

    // Caret form for control characters, and for a caret that would otherwise read as one.
    std::wstring escaped;
    escaped.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= 0 && c < 0x20) {
            escaped += L'^';
            escaped += static_cast<wchar_t>(c + 0x40);
        } else if (c == L'^' && i + 1 < text.size() &&
                   (text[i + 1] == L' ' || (text[i + 1] >= 0x40 && text[i + 1] <= 0x5F) || (text[i + 1] >= 0 && text[i + 1] < 0x20))) {
            // A caret before a control character too: the control character's own caret form would
            // otherwise pair with it ("^\t" as "^^I" reads back as 0x1E and "I").
            escaped += L"^ ";
        } else {
            escaped += c;
        }
    }

    iconv_t cd = conv_->encoder.get();
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    std::vector<char>& buf = conv_->buf;
    buf.resize(escaped.size() * 4 + 16);
    char* inPtr = reinterpret_cast<char*>(escaped.data());
    std::size_t inLeft = escaped.size() * sizeof(wchar_t);
    while (inLeft > 0) {
        char* outPtr = buf.data();
        std::size_t outLeft = buf.size();
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buf.data(), outPtr);
        if (rc != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // A character this encoding cannot hold.
        wchar_t c;
        std::copy_n(inPtr, sizeof c, reinterpret_cast<char*>(&c));
        appendUnicodeEscape(out, c);
        inPtr += sizeof(wchar_t);
        inLeft -= sizeof(wchar_t);
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
}

}  // namespace host::dxf
