#include "host/dxf/tags.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include <dragonbox/dragonbox.h>
#include <fast_float/fast_float.h>

namespace host::dxf {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view lineAt(std::string_view data, std::size_t pos) {
    const std::size_t end = data.find('\n', pos);
    std::string_view line = data.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

[[noreturn]] void notANumber(const Tag& tag, const char* what) {
    throw ParseError(tag.line + 1, quoteValue(tag.value) + " is not " + what + " (group code " + std::to_string(tag.code) + ")");
}

template <class T>
T parseInteger(const Tag& tag, const char* what) {
    std::string_view s = trim(tag.value);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    long long v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v < std::numeric_limits<T>::min() ||
        v > std::numeric_limits<T>::max())
        notANumber(tag, what);
    return static_cast<T>(v);
}

// The eight decimal digits of n (below 10^8, leading zeros included) as the bytes of one word, the
// first digit lowest, each 0 to 9: found all at once in the word's lanes (halves of four digits,
// quarters of two, then single ones), each split by a multiplication exact over its lane's range.
std::uint64_t eightDigits(std::uint32_t n) {
    const std::uint64_t halves = static_cast<std::uint64_t>(n % 10000) << 32 | n / 10000;
    const std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007FULL;
    const std::uint64_t quarters = (halves - 100 * hundreds) << 16 | hundreds;
    const std::uint64_t tens = ((quarters * 103) >> 10) & 0x000F000F000F000FULL;
    return (quarters - 10 * tens) << 8 | tens;
}

void storeDigits(char* at, std::uint64_t digits) {
    digits += 0x3030303030303030ULL;
    std::memcpy(at, &digits, 8);
}

// The digits of a significand below 10^17 at `out`, without leading zeros (8 bytes past them may be
// written too); how many. A drawing's full-precision coordinates have 16 or 17, and writing them is
// much of what saving a drawing built in memory costs: no division loop, eight digits at a time.
int putSignificand(char* out, std::uint64_t v) {
    constexpr std::uint64_t kEight = 100000000;
    if constexpr (std::endian::native != std::endian::little) return static_cast<int>(std::to_chars(out, out + 24, v).ptr - out);
    if (v >= kEight * kEight) {
        *out = static_cast<char>('0' + v / (kEight * kEight));
        v %= kEight * kEight;
        storeDigits(out + 1, eightDigits(static_cast<std::uint32_t>(v / kEight)));
        storeDigits(out + 9, eightDigits(static_cast<std::uint32_t>(v % kEight)));
        return 17;
    }
    const std::uint64_t high = eightDigits(static_cast<std::uint32_t>(v >= kEight ? v / kEight : v));
    const int zeros = std::countr_zero(high) / 8;  // leading zeros; high is not 0 as v is not
    storeDigits(out, high >> (8 * zeros));
    if (v < kEight) return 8 - zeros;
    storeDigits(out + 8 - zeros, eightDigits(static_cast<std::uint32_t>(v % kEight)));
    return 16 - zeros;
}

}  // namespace

bool Tag::is(int c, std::string_view v) const { return code == c && trim(value) == v; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\n')) s.remove_suffix(1);
    return s;
}

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool endsContainer(std::string_view type) {
    return type == "ENDSEC" || type == "SECTION" || type == "EOF" || type == "BLOCK" || type == "ENDBLK" || type == "TABLE" ||
           type == "ENDTAB";
}

bool equalsNoCaseAscii(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

bool TagReader::read(Tag& tag) {
    const char* const begin = data_.data();
    const char* const end = begin + data_.size();
    const char* p = begin + pos_;
    if (p >= end) return false;
    tag.offset = pos_;
    tag.line = line_;

    // The group code line: an integer, blanks around it allowed.
    const char* q = p;
    while (q < end && (*q == ' ' || *q == '\t')) ++q;
    const bool negative = q < end && *q == '-';
    if (negative) ++q;
    int code = 0, digits = 0;
    while (q < end && static_cast<unsigned>(*q - '0') < 10 && digits < 7) {
        code = code * 10 + (*q - '0');
        ++q;
        ++digits;
    }
    while (q < end && isBlank(*q)) ++q;
    if (digits == 0 || (q < end && *q != '\n'))
        throw ParseError(line_, "a group code was expected, found " + quoteValue(lineAt(data_, pos_)));
    if (negative) code = -code;
    if (code < kMinGroupCode || code > kMaxGroupCode)
        throw ParseError(line_, "group code " + std::to_string(code) + " is not a DXF group code");
    if (q + 1 >= end)
        throw ParseError(line_, "the file ends after group code " + std::to_string(code) +
                                    " without its value (truncated file?)");
    ++q;

    // The value line, kept exactly but for its line end.
    const auto* nl = static_cast<const char*>(std::memchr(q, '\n', static_cast<std::size_t>(end - q)));
    const char* valueEnd = nl ? nl : end;
    if (static_cast<std::size_t>(valueEnd - q) > kMaxLineBytes)
        throw ParseError(line_ + 1, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
    const char* trimmedEnd = valueEnd;
    if (trimmedEnd > q && trimmedEnd[-1] == '\r') --trimmedEnd;
    tag.code = code;
    tag.value = std::string_view(q, static_cast<std::size_t>(trimmedEnd - q));
    pos_ = nl ? static_cast<std::size_t>(nl + 1 - begin) : data_.size();
    line_ += 2;
    return true;
}

std::int16_t parseInt16(const Tag& tag) { return parseInteger<std::int16_t>(tag, "a 16-bit integer"); }
std::int32_t parseInt32(const Tag& tag) { return parseInteger<std::int32_t>(tag, "a 32-bit integer"); }

double parseReal(const Tag& tag) {
    std::string_view s = tag.value;
    if (s.empty() || s.front() == ' ' || s.front() == '+' || s.back() == ' ' || s.back() == '\t' || s.front() == '\t') s = trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    double v = 0;
    const auto [end, ec] = fast_float::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size() || v != v ||
        v == std::numeric_limits<double>::infinity() || v == -std::numeric_limits<double>::infinity())
        notANumber(tag, "a number");
    return v;
}

std::uint64_t parseHandle(const Tag& tag) {
    const std::string_view s = trim(tag.value);
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
    if (s.empty() || s.size() > 16 || ec != std::errc{} || end != s.data() + s.size()) notANumber(tag, "a handle");
    return v;
}

void appendReal(std::string& out, double value) {
    char text[kRealRoom];
    out.append(text, static_cast<std::size_t>(putReal(text, value) - text));
}

char* putReal(char* at, double value) {
    if (value == 0) {
        const std::string_view zero = std::signbit(value) ? "-0.0" : "0.0";
        return std::copy(zero.begin(), zero.end(), at);
    }
    // Whole numbers of up to five digits (coordinates, heights) are common and print as themselves.
    if (std::abs(value) < 1e5 && value == std::trunc(value)) {
        char* p = std::to_chars(at, at + 8, static_cast<long>(value)).ptr;
        *p++ = '.';
        *p++ = '0';
        return p;
    }
    // Beyond 2^53 a whole number is written out exactly, as the standard library does; what is not
    // finite is refused before it gets here.
    if (!std::isfinite(value) || std::abs(value) >= 9007199254740992.0) {
        char* const end = std::to_chars(at, at + 32, value).ptr;  // 32 characters hold any double
        if (std::any_of(at, end, [](char c) { return c == '.' || c == 'e'; })) return end;
        return std::copy_n(".0", 2, end);
    }
    // The shortest digits from Dragonbox (Debian's libdragonbox-dev), several times faster than the
    // standard library's search; laid out as the standard library does: fixed or scientific, whichever
    // is shorter, fixed on a tie.
    const auto decimal = jkj::dragonbox::to_decimal(value);
    char digits[48] = {};  // 17 digits at most; the rest lets copies below be of one fixed size
    const int count = putSignificand(digits, decimal.significand);
    const int exponent = decimal.exponent;               // value = digits × 10^exponent
    const int scientificExponent = exponent + count - 1;  // value = d.ddd × 10^scientificExponent
    const int scientificLength = count + (count > 1) + 2 + (std::abs(scientificExponent) >= 100 ? 3 : 2);
    const int fixedLength = exponent >= 0 ? count + exponent : count + exponent > 0 ? count + 1 : 2 - exponent;
    // Copies of a fixed size compile to a few moves; a copy of a variable size is a call, and these
    // are a few bytes each. Each copy writes past what it keeps, within the room given, and the next
    // overwrites.
    char* p = at;
    auto put = [&p](const char* from, int n) {
        std::memcpy(p, from, 24);
        p += n;
    };
    auto zeros = [&p](int n) {  // at most 4 where used: longer runs make scientific the shorter form
        std::memset(p, '0', 8);
        p += n;
    };
    if (decimal.is_negative) *p++ = '-';
    if (fixedLength <= scientificLength) {
        if (exponent >= 0) {
            put(digits, count);
            zeros(exponent);
            *p++ = '.';
            *p++ = '0';
        } else if (count + exponent > 0) {
            put(digits, count + exponent);
            *p++ = '.';
            put(digits + count + exponent, -exponent);
        } else {
            *p++ = '0';
            *p++ = '.';
            zeros(-exponent - count);
            put(digits, count);
        }
    } else {
        *p++ = digits[0];
        if (count > 1) {
            *p++ = '.';
            put(digits + 1, count - 1);
        }
        *p++ = 'e';
        *p++ = scientificExponent < 0 ? '-' : '+';
        const int magnitude = std::abs(scientificExponent);
        if (magnitude < 10) *p++ = '0';
        p = std::to_chars(p, p + 8, magnitude).ptr;
    }
    return p;
}

void appendInt(std::string& out, long long value) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, static_cast<std::size_t>(end - buf));
}

void appendHandle(std::string& out, std::uint64_t handle) {
    char buf[kHandleRoom];
    out.append(buf, static_cast<std::size_t>(putHandle(buf, handle) - buf));
}

char* putHandle(char* at, std::uint64_t handle) {
    char* const end = std::to_chars(at, at + kHandleRoom, handle, 16).ptr;  // 16 digits hold any handle
    for (char* c = at; c != end; ++c)
        if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    return end;
}

std::string handleText(std::uint64_t handle) {
    std::string s;
    appendHandle(s, handle);
    return s;
}

void appendCode(std::string& out, int code) {
    if (code >= 0 && code < 10) out += "  ";
    else if (code >= 10 && code < 100) out += ' ';
    appendInt(out, code);
}

std::string quoteValue(std::string_view value) {
    constexpr std::size_t kShown = 40;
    std::string s = "\"";
    for (char c : value.substr(0, kShown)) s += (static_cast<unsigned char>(c) < 0x20) ? '?' : c;
    if (value.size() > kShown) s += "...";
    return s + "\"";
}

}  // namespace host::dxf
