#include "host/dxf/binary.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "host/dxf/tags.h"

namespace host::dxf::detail {

namespace {

enum class Kind { String, Chunk, Byte, Int16, Int32, Int64, Real };

Kind kindOf(int code) {
    auto in = [code](int a, int b) { return code >= a && code <= b; };
    if (in(310, 319) || code == 1004) return Kind::Chunk;
    if (in(290, 299)) return Kind::Byte;
    if (in(60, 79) || in(170, 179) || in(270, 289) || in(370, 389) || in(400, 409) || in(1060, 1070)) return Kind::Int16;
    if (in(90, 99) || in(420, 429) || in(440, 459) || code == 1071) return Kind::Int32;
    if (in(160, 169)) return Kind::Int64;
    if (in(10, 59) || in(110, 149) || in(210, 239) || in(460, 469) || in(1010, 1059)) return Kind::Real;
    return Kind::String;
}

[[noreturn]] void cutShort(std::size_t at) {
    throw ParseError(0, "the binary file ends inside a tag at byte " + std::to_string(at) + " (truncated file?)");
}

template <class T>
T little(std::string_view b, std::size_t at) {
    if (at + sizeof(T) > b.size()) cutShort(at);
    T v;
    std::memcpy(&v, b.data() + at, sizeof v);  // DXF is little-endian, as is every machine this runs on
    return v;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

template <class T>
T integerOf(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return static_cast<T>(v);
}

}  // namespace

bool isBinaryDxf(std::string_view bytes) {
    return bytes.size() >= kBinarySignatureBytes &&
           bytes.substr(0, kBinarySignatureBytes).find(" Binary DXF\r\n\x1a") != std::string_view::npos;
}

std::string binaryToText(std::string_view b, BinaryLayout& layout) {
    layout.signature = std::string(b.substr(0, kBinarySignatureBytes));
    std::size_t at = kBinarySignatureBytes;
    // The first tag is "0 SECTION": a second zero byte means two-byte group codes.
    layout.codeBytes = at + 1 < b.size() && b[at] == 0 && b[at + 1] == 0 ? 2 : 1;
    std::string text;
    text.reserve(b.size() * 2);
    bool eof = false;
    while (at < b.size() && !eof) {
        int code;
        if (layout.codeBytes == 1) {
            const auto c = static_cast<unsigned char>(b[at]);
            if (c == 255) {
                code = little<std::int16_t>(b, at + 1);
                at += 3;
            } else {
                code = c;
                at += 1;
            }
        } else {
            code = little<std::int16_t>(b, at);
            at += 2;
        }
        appendCode(text, code);
        text += '\n';
        switch (kindOf(code)) {
        case Kind::Chunk: {
            if (at >= b.size()) cutShort(at);
            const std::size_t n = static_cast<unsigned char>(b[at++]);
            if (at + n > b.size()) cutShort(at);
            static constexpr char kHex[] = "0123456789ABCDEF";
            for (std::size_t k = 0; k < n; ++k) {
                const auto c = static_cast<unsigned char>(b[at + k]);
                text += kHex[c >> 4];
                text += kHex[c & 15];
            }
            at += n;
            break;
        }
        case Kind::Byte:
            if (at >= b.size()) cutShort(at);
            appendInt(text, static_cast<unsigned char>(b[at++]));
            break;
        case Kind::Int16: appendInt(text, little<std::int16_t>(b, at)); at += 2; break;
        case Kind::Int32: appendInt(text, little<std::int32_t>(b, at)); at += 4; break;
        case Kind::Int64: appendInt(text, little<std::int64_t>(b, at)); at += 8; break;
        case Kind::Real: {
            // A text file cannot hold what is no number, nor can the drawing: refused as text is.
            const double v = little<double>(b, at);
            if (!std::isfinite(v))
                throw ParseError(0, "the real at byte " + std::to_string(at) + " is not a number (group code " + std::to_string(code) + ")");
            appendReal(text, v);
            at += 8;
            break;
        }
        case Kind::String: {
            const std::size_t end = b.find('\0', at);
            if (end == std::string_view::npos) cutShort(at);
            const std::string_view s = b.substr(at, end - at);
            if (s.find_first_of("\r\n") != std::string_view::npos)
                throw ParseError(0, "the binary file holds a line break in a text at byte " + std::to_string(at));
            text += s;
            eof = code == 0 && s == "EOF";
            at = end + 1;
            break;
        }
        }
        text += '\n';
    }
    layout.trailer = std::string(b.substr(at));
    return text;
}

std::string textToBinary(std::string_view text, const BinaryLayout& layout) {
    std::string out = layout.signature;
    out.reserve(text.size());
    TagReader r(text);
    Tag t;
    auto put = [&out](const auto v) {
        char buf[sizeof v];
        std::memcpy(buf, &v, sizeof v);
        out.append(buf, sizeof v);
    };
    auto putCode = [&](int code) {
        if (layout.codeBytes == 2) {
            put(static_cast<std::int16_t>(code));
        } else if (code >= 255 || kindOf(code) == Kind::Chunk) {
            out += '\xFF';
            put(static_cast<std::int16_t>(code));
        } else {
            out += static_cast<char>(code);
        }
    };
    while (r.next(t)) {
        switch (kindOf(t.code)) {
        case Kind::Chunk: {
            // At most 255 bytes a tag; longer data goes on in tags of the same code.
            const std::string_view hex = trim(t.value);
            std::size_t k = 0;
            do {
                const std::size_t n = std::min<std::size_t>((hex.size() - k) / 2, 255);
                putCode(t.code);
                out += static_cast<char>(n);
                for (std::size_t m = 0; m < n; ++m, k += 2)
                    out += static_cast<char>(hexDigit(hex[k]) << 4 | hexDigit(hex[k + 1]));
            } while (k + 1 < hex.size());
            break;
        }
        case Kind::Byte: putCode(t.code); out += static_cast<char>(integerOf<int>(t.value)); break;
        case Kind::Int16: putCode(t.code); put(integerOf<std::int16_t>(t.value)); break;
        case Kind::Int32: putCode(t.code); put(integerOf<std::int32_t>(t.value)); break;
        case Kind::Int64: putCode(t.code); put(integerOf<std::int64_t>(t.value)); break;
        case Kind::Real: putCode(t.code); put(parseReal(t)); break;
        case Kind::String:
            putCode(t.code);
            out += t.value;
            out += '\0';
            break;
        }
    }
    out += layout.trailer;
    return out;
}

}  // namespace host::dxf::detail
