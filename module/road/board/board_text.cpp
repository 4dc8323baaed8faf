/*
 * Turns the board texts into numbers and width lists. NumberText writes a value with one trimmed
 * decimal. FoldedText sums the digit runs of a field's text through it, and FoldedValue reads that
 * text back, so a value carries the same one-decimal rounding the boards write. WidthList,
 * ParseEntryText and ParseNamedSection cut section strings at "(", ")", ";" and "=". SplitWidths
 * then breaks the width list at "+".
 */
#include "module/road/board/board_text.h"

#include "addon/strutil/strutil.h"

namespace board {

std::wstring NumberText(double value) { return strutil::StrTrim0(strutil::FormatFixed(value, 1)); }

std::wstring FoldedText(std::wstring_view text) { return NumberText(strutil::SumDigitRuns(text)); }

double FoldedValue(std::wstring_view text) { return strutil::ParseNumber(FoldedText(text)).value_or(0.0); }

std::wstring WidthList(std::wstring_view section) {
    const std::size_t open = section.find(L'(');
    if (open == std::wstring_view::npos) return std::wstring(section);
    const std::wstring_view head = section.substr(0, open);
    std::wstring_view inner = section.substr(open + 1);
    inner = inner.substr(0, inner.find(L')'));
    // Exactly two elements inside the parentheses are green belts, so the head is the width list:
    // "3+16+3(2+2)" gives "3+16+3". Any other count makes the head a red-line width: "22(3+16+3)"
    // gives "3+16+3". Without a ")" the whole rest after "(" counts as inner.
    return SplitWidths(std::wstring(inner)).size() == 2 ? std::wstring(head) : std::wstring(inner);
}

EntryText ParseEntryText(std::wstring_view entry) {
    // The description is no part of the widths, whatever digits it holds.
    const std::size_t semicolon = entry.find(L';');
    if (semicolon == std::wstring_view::npos) return {WidthList(entry), L""};
    return {WidthList(entry.substr(0, semicolon)), std::wstring(entry.substr(semicolon + 1))};
}

NamedSection ParseNamedSection(std::wstring_view text) {
    NamedSection s;
    const std::size_t equals = text.find(L'=');
    std::wstring_view rest = text;
    // Only the first "=" splits, so a "=" later in the value stays in rest.
    if (equals != std::wstring_view::npos) s.name = std::wstring(text.substr(0, equals)), rest = text.substr(equals + 1);
    const std::size_t open = rest.find(L'(');
    if (open == std::wstring_view::npos) {
        s.widths = std::wstring(rest);
        // A text without parentheses gets "0+0" as its extra, so callers always find two parts.
        s.extra = L"0+0";
    } else {
        s.widths = std::wstring(rest.substr(0, open));
        const std::wstring_view extra = rest.substr(open + 1);
        s.extra = std::wstring(extra.substr(0, extra.find(L')')));
    }
    // A list entry is no "name=..." line: its red-line width stands before "(".
    if (equals == std::wstring_view::npos) s.name = s.widths;
    return s;
}

std::vector<std::wstring> SplitWidths(const std::wstring& widths) {
    std::vector<std::wstring> parts;
    strutil::Str2StrArr(widths, parts, L"+");
    return parts;
}

}  // namespace board
