/*
 * Holds the road classification lists and the built-in cross-section widths as constant arrays,
 * and hands them out as spans over those static arrays. A road type code picks its grade list, and
 * the type with the grade picks how many board names are offered: the first n of the two highway
 * boards for type 0, or of the four general boards otherwise. At static initialisation the width
 * table is turned into BuiltInEntry values whose editable flags follow the nonzero widths, with
 * one override. The name/id helpers map radius bases both ways and give -1 or an empty string
 * outside the lists.
 */
#include "addon/records/road_tables.h"

namespace roadtables {

namespace {

using namespace std::string_view_literals;

constexpr std::wstring_view kTerms[] = {L"近期道路"sv, L"远期道路"sv};
// Only the first two names are matched by roadTypeCode, so the third name and any unknown name
// both give code 2.
constexpr std::wstring_view kRoadTypes[] = {L"公路型道路"sv, L"城市型道路"sv, L"居住型道路"sv};
// The three grade lists have 5, 5 and 4 names; the shorter third list is what makes grade 4 of
// type 2 invalid in boards().
constexpr std::wstring_view kHighwayGrades[] = {L"高速公路"sv, L"一级公路"sv, L"二级公路"sv, L"三级公路"sv, L"四级公路"sv};
constexpr std::wstring_view kUrbanGrades[] = {L"快速路"sv, L"主干路"sv, L"次干路"sv, L"支路"sv, L"区间路"sv};
constexpr std::wstring_view kResidentialGrades[] = {L"居住区道路"sv, L"小区路"sv, L"组团路"sv, L"宅间小路"sv};
// Every highway grade has a board count of 2, which is exactly this list's length, so each highway
// grade offers both names.
constexpr std::wstring_view kHighwayBoards[] = {L"单幅"sv, L"双幅"sv};
constexpr std::wstring_view kBoards[] = {L"一块板型"sv, L"二块板型"sv, L"三块板型"sv, L"四块板型"sv};
// How many board names each grade offers, by road type and grade.
constexpr int kBoardCounts[3][5] = {{2, 2, 2, 2, 2}, {4, 4, 4, 4, 2}, {4, 3, 1, 1, 0}};

constexpr std::wstring_view kCorners[] = {
    L"内中外均尖角"sv,      L"外尖内圆角,中尖"sv,   L"外尖内圆角,中圆"sv,   L"外尖内圆角,中尖圆"sv, L"内外均圆角,中尖圆"sv,
    L"内中外均圆角"sv,      L"外尖内切角,中尖"sv,   L"外尖内切角,中切"sv,   L"外尖内切角,中尖切"sv, L"内外均切角,中尖切"sv,
    L"内中外均切角"sv,      L"外尖内圆切,中尖"sv,   L"外尖内圆切,中尖圆"sv, L"外圆内圆切,中尖圆"sv};
constexpr std::wstring_view kCrossings[] = {L"不作处理"sv, L"仅交叉处理"sv, L"内圆外圆"sv, L"内圆外切"sv, L"内切外切"sv};
// The two radius-base lists share two names at different positions, so the same name gives id 1
// from turnRadiusId but id 0 from crossRadiusId.
constexpr std::wstring_view kTurnBases[] = {L"中线半径"sv, L"缘石半径"sv, L"红线半径"sv};
constexpr std::wstring_view kCrossBases[] = {L"缘石半径"sv, L"红线半径"sv};

// Built-in widths in metres: left/right motor, left/right non-motor, left/right walk, left/mid/right
// separator; indexed [road type][grade][board]. Entries no board list offers stay zero.
constexpr Widths kWidths[3][5][4] = {
    {// 公路型道路
     {{7.5, 7.5, 0, 0, 0, 0, 0, 0, 0}, {15, 15, 0, 0, 0, 0, 0, 3.5, 0}},
     {{7.5, 7.5, 0, 0, 0, 0, 0, 0, 0}, {7.5, 7.5, 0, 0, 0, 0, 0, 3, 0}},
     {{4.5, 4.5, 0, 0, 0, 0, 0, 0, 0}, {4, 4, 0, 0, 0, 0, 0, 1, 0}},
     {{3.5, 3.5, 0, 0, 0, 0, 0, 0, 0}, {3.5, 3.5, 0, 0, 0, 0, 0, 1, 0}},
     {{3.25, 3.25, 0, 0, 0, 0, 0, 0, 0}, {2.25, 2.25, 0, 0, 0, 0, 0, 1, 0}}},
    {// 城市型道路
     {{12, 12, 0, 0, 6, 6, 0, 0, 0}, {12.5, 12.5, 0, 0, 4, 4, 0, 3, 0}, {8, 8, 4.5, 4.5, 3.5, 3.5, 2, 0, 2},
      {12.5, 12.5, 5.5, 5.5, 5, 5, 3, 8, 3}},
     {{12, 12, 0, 0, 6, 6, 0, 0, 0}, {12.5, 12.5, 0, 0, 4, 4, 0, 3, 0}, {11.5, 11.5, 4.5, 4.5, 4.5, 4.5, 2, 0, 2},
      {5, 5, 5, 5, 5, 5, 5, 2, 5}},
     {{8, 8, 0, 0, 7, 7, 0, 0, 0}, {11.5, 11.5, 0, 0, 2.5, 2.5, 0, 2, 0}, {11.5, 11.5, 4.5, 4.5, 4.5, 4.5, 2, 0, 2},
      {5, 5, 5, 5, 5, 5, 5, 2, 5}},
     {{7, 7, 0, 0, 3, 3, 0, 0, 0}, {4.5, 4.5, 0, 0, 3, 3, 0, 2, 0}, {1.5, 1.5, 3, 3, 3, 3, 3, 0, 3},
      {5, 5, 5, 5, 5, 5, 5, 2, 5}},
     {{3.5, 3.5, 0, 0, 2.5, 2.5, 0, 0, 0}, {2, 2, 0, 0, 1.5, 1.5, 0, 1, 0}}},
    {// 居住型道路
     {{12, 12, 0, 0, 3, 3, 0, 0, 0}, {11, 11, 0, 0, 3, 3, 0, 2, 0}, {3.5, 3.5, 6.5, 6.5, 3, 3, 2, 0, 2},
      {4.5, 4.5, 4.5, 4.5, 3, 3, 2, 2, 2}},
     {{3, 3, 0, 0, 1.5, 1.5, 0, 0, 0}, {4, 4, 0, 0, 0, 0, 0, 1, 0}, {1, 1, 2, 2, 2.5, 2.5, 2, 0, 2}},
     {{2, 2, 0, 0, 1, 1, 0, 0, 0}},
     {{1.5, 1.5, 0, 0, 0, 0, 0, 0, 0}}},
};

// Exact, case-sensitive linear match; the first equal entry wins, and -1 means the name is absent.
template <std::size_t N>
int indexOf(const std::wstring_view (&list)[N], std::wstring_view name) {
    for (std::size_t i = 0; i < N; ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

template <std::size_t N>
std::wstring nameAt(const std::wstring_view (&list)[N], int id) {
    // Rejects negative ids and ids at or past N, so the -1 from indexOf maps back to an empty
    // string.
    return id >= 0 && static_cast<std::size_t>(id) < N ? std::wstring(list[id]) : std::wstring();
}

// The flags follow the widths, with one exception of the standard: the two-board 小区路 offers both
// sidewalk boxes although its sidewalks default to zero.
const auto kEntries = [] {
    // Value-initialised, so every width starts at 0 and every flag at false before the loop fills
    // them.
    std::array<std::array<std::array<BuiltInEntry, 4>, 5>, 3> entries{};
    for (int t = 0; t < 3; ++t)
        for (int g = 0; g < 5; ++g)
            for (int b = 0; b < 4; ++b) {
                BuiltInEntry& e = entries[t][g][b];
                // Rows of kWidths that list fewer than 5 grades or 4 boards are zero-filled by
                // aggregate initialisation, so, for example, entry [0][0][2] has all-zero widths
                // and all flags false.
                e.widths = kWidths[t][g][b];
                // Example: urban grade 0, board 0 has widths {12,12,0,0,6,6,0,0,0}, so only the
                // motor and walk boxes are enabled.
                for (int w = 0; w < kWidthCount; ++w) e.enabled[w] = e.widths[w] != 0;
            }
    // This must come after the loop, which would otherwise reset the two flags; entry [2][1][1]
    // has widths {4,4,0,0,0,0,0,1,0}, so the loop leaves both walk flags false.
    entries[2][1][1].enabled[LeftWalk] = entries[2][1][1].enabled[RightWalk] = true;
    return entries;
}();

}  // namespace

std::span<const std::wstring_view> terms() { return kTerms; }
std::span<const std::wstring_view> roadTypes() { return kRoadTypes; }

std::span<const std::wstring_view> grades(int roadType) {
    switch (roadType) {
    case 0: return kHighwayGrades;
    case 1: return kUrbanGrades;
    case 2: return kResidentialGrades;
    default: return {};
    }
}

std::span<const std::wstring_view> boards(int roadType, int grade) {
    // Checking the grade against the size of grades() rejects type 2, grade 4 before kBoardCounts
    // is read.
    if (roadType < 0 || roadType > 2 || grade < 0 || grade >= static_cast<int>(grades(roadType).size())) return {};
    const std::span<const std::wstring_view> names = roadType == 0 ? std::span<const std::wstring_view>(kHighwayBoards) : std::span<const std::wstring_view>(kBoards);
    // Example: type 1, grade 4 has count 2, so only the first two general board names are offered;
    // type 2, grade 2 has count 1 and offers one.
    return names.first(static_cast<std::size_t>(kBoardCounts[roadType][grade]));
}

std::span<const std::wstring_view> cornerTreatments() { return kCorners; }
std::span<const std::wstring_view> crossingTreatments() { return kCrossings; }
std::span<const std::wstring_view> turnRadiusBases() { return kTurnBases; }
std::span<const std::wstring_view> crossRadiusBases() { return kCrossBases; }

// The bounds are the array's own sizes, not the offered lists, so a board the grade does not offer
// still returns an entry, with zero widths and no enabled boxes.
const BuiltInEntry* builtInEntry(int roadType, int grade, int board) {
    if (roadType < 0 || roadType >= 3 || grade < 0 || grade >= 5 || board < 0 || board >= 4) return nullptr;
    return &kEntries[roadType][grade][board];
}

// An empty or unmatched name falls through to 2, the same as the third listed type.
int roadTypeCode(std::wstring_view name) {
    if (name == kRoadTypes[0]) return 0;
    if (name == kRoadTypes[1]) return 1;
    return 2;
}

int turnRadiusId(std::wstring_view name) { return indexOf(kTurnBases, name); }
std::wstring turnRadiusName(int id) { return nameAt(kTurnBases, id); }
int crossRadiusId(std::wstring_view name) { return indexOf(kCrossBases, name); }
std::wstring crossRadiusName(int id) { return nameAt(kCrossBases, id); }

}  // namespace roadtables
