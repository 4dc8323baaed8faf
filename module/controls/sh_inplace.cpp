#include "module/controls/sh_inplace.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cwctype>
#include <string>
#include <system_error>

#include "addon/strutil/strutil.h"

std::optional<float> CSHInPlaceEdit::ScanNumber(const std::wstring& text) {
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i]))) ++i;
    std::string narrow;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] > 0x7F) return std::nullopt;
        narrow.push_back(static_cast<char>(text[k]));
    }
    const char* first = narrow.data();
    const char* last = narrow.data() + narrow.size();
    // The scan takes one sign; from_chars takes only the minus.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && (*first == '+' || *first == '-')) return std::nullopt;
    }
    float value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (end == first) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // The scan answers an infinity for a number beyond a float, and 0 for one below it.
        const std::optional<double> wide = strutil::LeadingNumber(std::wstring(text.begin() + static_cast<std::ptrdiff_t>(i), text.end()));
        value = wide && std::fabs(*wide) > 1 ? std::copysign(std::numeric_limits<float>::infinity(), *wide) : 0.0f;
    } else if (ec != std::errc{}) {
        return std::nullopt;
    }
    // "%f%s": anything but blanks after the number is a second item.
    for (const char* p = end; p != last; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p))) return std::nullopt;
    return value;
}

void CSHInPlaceEdit::SetRange(float minimum, float maximum) {
    m_fMin = minimum;
    m_fMax = maximum;
}

void CSHInPlaceEdit::GetRange(float& minimum, float& maximum) const {
    minimum = m_fMin;
    maximum = m_fMax;
}

int CSHInPlaceEdit::Classify(const std::wstring& text) const {
    if (text == L"+" || text == L"-") return kSignOnly;
    const std::optional<float> value = ScanNumber(text);
    if (!value) return kNotANumber;
    if (*value < m_fMin || *value > m_fMax) return kOutOfRange;
    return kValid;
}

int CSHInPlaceEdit::Report(int result) {
    if (m_bReportErrors && (result == kOutOfRange || result == kNotANumber))
        messageBox(result == kOutOfRange ? L"Given value is out of range.\n" : L"Characters must be a number.\n", {}, MB_ICONSTOP);
    return result;
}

int CSHInPlaceEdit::Validate(const std::wstring& text) { return Report(Classify(text)); }

int CSHInPlaceEdit::Validate() {
    const std::wstring own = text();
    if (own == L"." || own == L"-.") return kPointOnly;
    return Validate(own);
}

float CSHInPlaceEdit::GetValue() const {
    const std::wstring own = text();
    if (own == L"." || own == L"-." || Classify(own) != kValid) return m_fMin;
    return *ScanNumber(own);
}

int CSHInPlaceEdit::SetValue(float value) {
    if (value < m_fMin || value > m_fMax) return 0;
    // The decimals the value needs, as "%G" writes it; the field keeps the most seen so far.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    const std::string shown(buffer, written.ptr);
    int decimals = 0;
    if (const auto point = shown.find('.'); point != std::string::npos) {
        const auto exponent = shown.find_first_of("eE", point);
        decimals = static_cast<int>((exponent == std::string::npos ? shown.size() : exponent) - point - 1);
    }
    m_nDecimals = std::max(m_nDecimals, decimals);
    setText(strutil::FormatFixed(value, m_nDecimals));
    return 1;
}

int CSHInPlaceEdit::Step(int steps) {
    const float value = std::clamp(GetValue() + static_cast<float>(steps) * m_fStep, m_fMin, m_fMax);
    return SetValue(value);
}
