#pragma once
// The texts of the board sub-dialogs: a width field's text folded to its number, and the section
// strings and list entries read into their width lists. A section string runs the widths of a layout
// from left to right joined by "+": "3+16+3", "22(3+16+3)" with the red-line width first, or
// "3+16+3(2+2)" with the green belts after; a list entry may end in ";" and a description.

#include <string>
#include <string_view>
#include <vector>

namespace board {

// A field's value: the sum of the numbers in its text, to one decimal ("2+1.5" 3.5, "-2" 2, "宽" 0).
double FoldedValue(std::wstring_view text);
// The same as the boards write it: "%.1f" without the zeros that carry nothing ("3.5", "16").
std::wstring FoldedText(std::wstring_view text);
// A number as the boards write it: one decimal, trimmed.
std::wstring NumberText(double value);

// The width list of a section string: the whole text without "("; the part before "(" when the
// parentheses hold exactly two numbers (the green belts); else what the parentheses hold.
std::wstring WidthList(std::wstring_view section);

// A list entry: its width list, and the description after the first ";".
struct EntryText {
    std::wstring widths;
    std::wstring description;
};
EntryText ParseEntryText(std::wstring_view entry);

// "name=widths(extra)": the name before the first "=" (a plain entry "40(...)" is named by its
// red-line width before "("), the widths before "(", the extra in the parentheses ("0+0" without).
struct NamedSection {
    std::wstring name;
    std::wstring widths;
    std::wstring extra;
};
NamedSection ParseNamedSection(std::wstring_view text);

// The elements of a width list ("3+16+3").
std::vector<std::wstring> SplitWidths(const std::wstring& widths);

}  // namespace board
