#pragma once
// The built-in classification tables of roads: terms, road types, grades, board layouts, corner and
// crossing treatments, radius bases, and the default widths used when the road data file is absent.

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace roadtables {

// The nine widths of a cross-section entry, in the order of the ROADPARAM width fields.
enum WidthSlot { LeftMotor, RightMotor, LeftNonMotor, RightNonMotor, LeftWalk, RightWalk, LeftSep, MidSep, RightSep };
inline constexpr int kWidthCount = 9;
using Widths = std::array<double, kWidthCount>;
using WidthFlags = std::array<bool, kWidthCount>;

std::span<const std::wstring_view> terms();        // "近期道路", "远期道路"
std::span<const std::wstring_view> roadTypes();    // "公路型道路", "城市型道路", "居住型道路"
std::span<const std::wstring_view> grades(int roadType);   // empty for an unknown type
// The board names offered for a grade: the first n of the type's list, n by type and grade.
std::span<const std::wstring_view> boards(int roadType, int grade);
std::span<const std::wstring_view> cornerTreatments();    // 14
std::span<const std::wstring_view> crossingTreatments();  // 5
std::span<const std::wstring_view> turnRadiusBases();     // "中线半径", "缘石半径", "红线半径"
std::span<const std::wstring_view> crossRadiusBases();    // "缘石半径", "红线半径"

// The built-in widths in metres and which width boxes are editable, for road type < 3, grade < 5
// and board < 4; nothing outside.
struct BuiltInEntry {
    Widths widths;
    WidthFlags enabled;
};
const BuiltInEntry* builtInEntry(int roadType, int grade, int board);

// Road-type code of a road-type name: "公路型道路" 0, "城市型道路" 1, any other 2.
int roadTypeCode(std::wstring_view name);

// Radius bases by name and id: -1 / "" for what is not in the list.
int turnRadiusId(std::wstring_view name);
std::wstring turnRadiusName(int id);
int crossRadiusId(std::wstring_view name);
std::wstring crossRadiusName(int id);

}  // namespace roadtables
