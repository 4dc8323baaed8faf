#include "host/dxf/tags.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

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

}  // namespace

bool Tag::is(int c, std::string_view v) const { return code == c && trim(value) == v; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (isBlank(s.front()) || s.front() == '\n')) s.remove_prefix(1);
    while (!s.empty() && (isBlank(s.back()) || s.back() == '\n')) s.remove_suffix(1);
    return s;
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
    // Whole numbers of up to five digits (zero coordinates, heights) are common and print as
    // themselves: the shortest-digits search is for the rest.
    if (std::abs(value) < 1e5 && value == std::trunc(value) && !(value == 0 && std::signbit(value))) {
        appendInt(out, static_cast<long long>(value));
        out += ".0";
        return;
    }
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;  // 32 characters hold any double
    out.append(buf, static_cast<std::size_t>(end - buf));
    if (std::none_of(buf, end, [](char c) { return c == '.' || c == 'e'; })) out += ".0";
}

void appendInt(std::string& out, long long value) {
    char buf[24];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    out.append(buf, static_cast<std::size_t>(end - buf));
}

void appendHandle(std::string& out, std::uint64_t handle) {
    char buf[20];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, handle, 16);
    (void)ec;
    for (char* c = buf; c != end; ++c)
        if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    out.append(buf, static_cast<std::size_t>(end - buf));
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
