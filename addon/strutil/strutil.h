#pragma once
// Text helpers of the add-on: splitting lists, finding entries, trimming number texts, and numbers in
// texts in the C locale whatever the user's locale.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace strutil {

// Splits at every occurrence of separator (a text of one or more characters). Empty parts inside are
// kept ("a;;b" gives "a", "", "b"); a text ending with the separator gives no empty last part ("a,b,"
// gives "a", "b"); an empty text gives no parts. An empty separator gives the whole text as one part.
void Str2StrArr(const std::wstring& text, std::vector<std::wstring>& parts, const std::wstring& separator);
// As Str2StrArr, but a text ending with the separator keeps its empty last part ("a,b," gives "a",
// "b", ""), for values whose parts count by position and whose last part may be left empty.
std::vector<std::wstring> SplitKeepingLast(const std::wstring& text, const std::wstring& separator);

// True and the index of the first entry equal to text.
bool StrArrFindStr(const std::vector<std::wstring>& list, const std::wstring& text, int& index);

// A number text without the zeros after the decimal point that carry nothing: "12.50" -> "12.5",
// "12.00" -> "12", "-0.0" -> "0". Surrounding blanks are removed; a text without a decimal point, or
// that is not a plain decimal number, comes back trimmed but otherwise as it was.
std::wstring StrTrim0(const std::wstring& text);

std::wstring Trim(std::wstring_view text);
// Case-insensitive equality as the add-on's Windows past compared names.
bool EqualNoCase(std::wstring_view a, std::wstring_view b);
bool StartsWith(std::wstring_view text, std::wstring_view prefix);

// The leading decimal number of a text (after blanks), C locale: "12.5m" -> 12.5. Nothing when the
// text does not start with a number.
std::optional<double> LeadingNumber(std::wstring_view text);
// The whole trimmed text as a decimal number, nothing when anything else is in it.
std::optional<double> ParseNumber(std::wstring_view text);
// The sum of the numbers in a text: each run of digits and "." is read as a decimal, any other
// character ends a number. "2+1.5" is 3.5, "-2" is 2, a text without digits 0.
double SumDigitRuns(std::wstring_view text);
std::optional<long long> ParseInteger(std::wstring_view text);
// "%.<decimals>f" in the C locale; -0 is written as 0.
std::wstring FormatFixed(double value, int decimals);
// The shortest text that reads back as the same double, as a plain decimal for the magnitudes of
// lengths and counts ("0.1", "7", "100000"), with an exponent beyond them ("1e+300", "1e-07").
std::wstring FormatExact(double value);

}  // namespace strutil
