#include "addon/strutil/strutil.h"

#include <charconv>
#include <cmath>
#include <cwctype>

namespace strutil {

namespace {

std::wstring_view trimView(std::wstring_view s) {
    while (!s.empty() && std::iswspace(static_cast<wint_t>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::iswspace(static_cast<wint_t>(s.back()))) s.remove_suffix(1);
    return s;
}

// The ASCII characters of a number text; nothing when another character comes first.
std::string narrowPrefix(std::wstring_view s) {
    std::string out;
    for (wchar_t c : s) {
        if (c <= 0 || c > 0x7F) break;
        out.push_back(static_cast<char>(c));
    }
    return out;
}

std::wstring widen(std::string_view s) { return std::wstring(s.begin(), s.end()); }

}  // namespace

void Str2StrArr(const std::wstring& text, std::vector<std::wstring>& parts, const std::wstring& separator) {
    parts.clear();
    if (text.empty()) return;
    if (separator.empty()) {
        parts.push_back(text);
        return;
    }
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::wstring::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    if (start < text.size()) parts.push_back(text.substr(start));
}

std::vector<std::wstring> SplitKeepingLast(const std::wstring& text, const std::wstring& separator) {
    std::vector<std::wstring> parts;
    Str2StrArr(text, parts, separator);
    if (!separator.empty() && text.ends_with(separator)) parts.emplace_back();
    return parts;
}

bool StrArrFindStr(const std::vector<std::wstring>& list, const std::wstring& text, int& index) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == text) {
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

std::wstring StrTrim0(const std::wstring& text) {
    std::wstring t(trimView(text));
    const std::size_t point = t.find(L'.');
    if (point == std::wstring::npos) return t;
    // Only plain decimals: an optional sign, digits, one point, digits.
    std::size_t i = (t[0] == L'-' || t[0] == L'+') ? 1 : 0;
    bool digits = false;
    for (; i < t.size(); ++i) {
        if (i == point) continue;
        if (t[i] < L'0' || t[i] > L'9') return t;
        digits = true;
    }
    if (!digits) return t;
    while (t.back() == L'0') t.pop_back();
    if (t.back() == L'.') t.pop_back();
    if (t.empty() || t == L"-" || t == L"+") return L"0";
    if (t == L"-0" || t == L"+0") return L"0";
    return t;
}

std::wstring Trim(std::wstring_view text) { return std::wstring(trimView(text)); }

bool EqualNoCase(std::wstring_view a, std::wstring_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::towupper(static_cast<wint_t>(a[i])) != std::towupper(static_cast<wint_t>(b[i]))) return false;
    return true;
}

bool StartsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::optional<double> LeadingNumber(std::wstring_view text) {
    const std::string s = narrowPrefix(trimView(text));
    const char* first = s.data();
    const char* last = s.data() + s.size();
    if (first != last && *first == '+') ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || end == first) return std::nullopt;
    return value;
}

double SumDigitRuns(std::wstring_view text) {
    double sum = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto isNumberChar = [&](std::size_t i) { return (text[i] >= L'0' && text[i] <= L'9') || text[i] == L'.'; };
        if (!isNumberChar(at)) {
            ++at;
            continue;
        }
        const std::size_t start = at;
        while (at < text.size() && isNumberChar(at)) ++at;
        if (const auto v = LeadingNumber(text.substr(start, at - start)); v && std::isfinite(*v)) sum += *v;
    }
    return sum;
}

std::optional<double> ParseNumber(std::wstring_view text) {
    const std::wstring_view t = trimView(text);
    const std::string s = narrowPrefix(t);
    if (s.size() != t.size() || s.empty()) return std::nullopt;
    const char* first = s.data();
    if (*first == '+') ++first;
    double value = 0;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<long long> ParseInteger(std::wstring_view text) {
    const std::wstring_view t = trimView(text);
    const std::string s = narrowPrefix(t);
    if (s.size() != t.size() || s.empty()) return std::nullopt;
    const char* first = s.data();
    if (*first == '+') ++first;
    long long value = 0;
    const auto [end, ec] = std::from_chars(first, s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::wstring FormatFixed(double value, int decimals) {
    char buffer[400];
    if (!std::isfinite(value)) value = 0;
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    std::string s(buffer, r.ptr);
    // "-0.0" reads as a negative width to a person; the value is zero.
    if (s.front() == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return widen(s);
}

std::wstring FormatExact(double value) {
    // Plain decimals for the magnitudes of lengths and counts ("100000", not "1e+05"); exponents
    // only where a plain decimal would run long.
    const double magnitude = std::fabs(value);
    const bool plain = value == 0 || (magnitude >= 1e-5 && magnitude < 1e16);
    char buffer[400];
    const auto r = plain ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed)
                         : std::to_chars(buffer, buffer + sizeof buffer, value);
    std::wstring text = widen(std::string_view(buffer, static_cast<std::size_t>(r.ptr - buffer)));
    return text == L"-0" ? L"0" : text;
}

}  // namespace strutil
