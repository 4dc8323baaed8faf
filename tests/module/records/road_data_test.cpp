// The road tables and the road data file: parsing rules and the default widths a record takes.
#include <gtest/gtest.h>

#include "module/records/road_data.h"

using namespace RoadData;
using namespace roadtables;

namespace {

const std::wstring kBoard = L"#一块板型:5+0+0+7+0+7+0+0+5";

}  // namespace

TEST(RoadDataFile, ReadsClassesGradesAndBoardsAcrossTheRoad) {
    RoadClassList classes;
    ASSERT_EQ(ParseRoadDataLines({L"; 道路数据", L"  $城市型道路  ", L"@主干路", L"#三块板型: 4.5 + 3.5 + 2 + 8 + 0 + 8 + 2 + 3.5 + 4.5",
                                  L"@支路", kBoard, L"$公路型道路", L"@一级公路", L"#单幅:0+0+0+7.5+0+7.5+0+0+0"},
                                 classes),
              1);
    ASSERT_EQ(classes.size(), 2u);
    EXPECT_EQ(classes[0].name, L"城市型道路");
    ASSERT_EQ(classes[0].grades.size(), 2u);
    const CRoadBroadData& three = classes[0].grades[0].boards.at(0);
    EXPECT_EQ(three.name, L"三块板型");
    EXPECT_EQ(three.widths, (std::array<double, 9>{4.5, 3.5, 2, 8, 0, 8, 2, 3.5, 4.5}));
    const Widths w = ToRecordOrder(three.widths);
    EXPECT_EQ(w[LeftWalk], 4.5);
    EXPECT_EQ(w[LeftNonMotor], 3.5);
    EXPECT_EQ(w[LeftMotor], 8);
    EXPECT_EQ(classes[1].grades.at(0).boards.at(0).widths[3], 7.5);
}

TEST(RoadDataFile, MalformedAndMisplacedLinesFollowTheRules) {
    RoadClassList classes;
    ParseRoadDataLines({L"#早:1+1+1+1+1+1+1+1+1", L"@早级", L"#坏:1+2+3", L"#双冒号:a:1+1+1+1+1+1+1+1+1",
                        L"#负数:-3++2+7+0+7+2+1+x", L"$城市型道路", L"@次干路", kBoard, L"随便一行"},
                       classes);
    ASSERT_EQ(classes.size(), 1u);
    const auto& grades = classes[0].grades;
    ASSERT_EQ(grades.size(), 2u) << "the grade before the first class is that class's first grade";
    EXPECT_EQ(grades[0].name, L"早级");
    ASSERT_EQ(grades[0].boards.size(), 2u) << "three numbers and two colons are ignored";
    EXPECT_EQ(grades[0].boards[0].name, L"早") << "a board before the first grade belongs to it";
    EXPECT_EQ(grades[0].boards[1].widths, (std::array<double, 9>{0, 0, 2, 7, 0, 7, 2, 1, 0}))
        << "negative, empty and non-numeric widths read as 0";
    EXPECT_EQ(grades[1].boards.size(), 1u);
}

TEST(RoadDataFile, AWidthIsAFiniteDecimalAndAnythingElseReadsAs0) {
    const std::pair<const wchar_t*, double> cases[] = {
        {L"inf", 0}, {L"INF", 0}, {L"infinity", 0}, {L"nan", 0}, {L"NaN(1)", 0}, {L"1e999", 0},
        {L"3.5", 3.5}, {L" 7 ", 7}, {L".5", 0.5}, {L"12.5m", 12.5},
    };
    for (const auto& [text, width] : cases) {
        RoadClassList classes;
        ParseRoadDataLines({L"$城市型道路", L"@支路", L"#一块板型:5+0+0+" + std::wstring(text) + L"+0+7+0+0+5"}, classes);
        ASSERT_EQ(classes.size(), 1u);
        EXPECT_EQ(classes[0].grades.at(0).boards.at(0).widths[3], width) << testing::PrintToString(std::wstring(text));
    }
}

TEST(RoadDataFile, CommentsOnlyOrNothingYieldNoClasses) {
    RoadClassList classes{{L"旧", {}}};
    EXPECT_EQ(ParseRoadDataLines({}, classes), 0);
    EXPECT_EQ(classes.size(), 1u) << "no lines leave the list as it was";
    EXPECT_EQ(ParseRoadDataLines({L"; 注释", L"   ", L";"}, classes), 0);
    EXPECT_TRUE(classes.empty());
}

TEST(RoadTables, ListsAndLookupsFollowTheStandard) {
    EXPECT_EQ(boards(1, 4).size(), 2u) << "区间路 offers two boards";
    EXPECT_EQ(boards(2, 2).size(), 1u);
    EXPECT_EQ(boards(0, 0).back(), L"双幅");
    EXPECT_TRUE(boards(3, 0).empty());
    EXPECT_EQ(cornerTreatments().size(), 14u);
    EXPECT_EQ(crossingTreatments()[4], L"内切外切");
    EXPECT_EQ(roadTypeCode(L"公路型道路"), 0);
    EXPECT_EQ(roadTypeCode(L"城市型道路"), 1);
    EXPECT_EQ(roadTypeCode(L"乡村道路"), 2);
    EXPECT_EQ(turnRadiusId(L"红线半径"), 2);
    EXPECT_EQ(turnRadiusId(L"半径"), -1);
    EXPECT_EQ(crossRadiusId(L"缘石半径"), 0);
    EXPECT_EQ(crossRadiusName(2), L"");
    EXPECT_EQ(turnRadiusName(0), L"中线半径");

    const RoadClassList classes{{L"居住型道路", {}}, {L"城市型道路", {}}};
    EXPECT_EQ(GetRoadClassTypeToCom(1, classes), 1);
    EXPECT_EQ(GetRoadClassTypeToCom(0, classes), 0) << "no class of that name";
}

TEST(DefaultWidths, BuiltInTableDividesByDimlfacAndFlagsEditableBoxes) {
    ROADPARAM r;
    r.nRoadType = 1, r.nGrade = 1, r.nBoard = 2;  // 城市型道路 主干路 三块板型
    const auto d = defaultWidths(r, nullptr, 0.001);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->widths[LeftMotor], 11500);
    EXPECT_FALSE(d->enabled[MidSep]);
    EXPECT_TRUE(d->enabled[LeftSep]);

    r.nRoadType = 2, r.nGrade = 1, r.nBoard = 1;  // 小区路 二块板型: sidewalks editable at 0
    const auto small = defaultWidths(r, nullptr, 1);
    EXPECT_EQ(small->widths[LeftWalk], 0);
    EXPECT_TRUE(small->enabled[LeftWalk] && small->enabled[RightWalk]);

    r.nRoadType = 3;
    EXPECT_FALSE(defaultWidths(r, nullptr, 1)) << "outside the table the widths stay";
}

TEST(DefaultWidths, DataFileEntryWinsAndResetsIndicesOutsideItsLists) {
    RoadClassList classes;
    ParseRoadDataLines({L"$城市型道路", L"@支路", kBoard}, classes);
    ROADPARAM r;
    r.nRoadType = 0, r.nGrade = 3, r.nBoard = 2;
    const auto d = defaultWidths(r, &classes, 1);
    ASSERT_TRUE(d);
    EXPECT_EQ(r.nGrade, 0);
    EXPECT_EQ(r.nBoard, 0);
    EXPECT_EQ(d->widths[LeftMotor], 7);
    EXPECT_EQ(d->widths[LeftWalk], 5);
    EXPECT_FALSE(d->enabled[MidSep]);
    r.nRoadType = 1;
    EXPECT_FALSE(defaultWidths(r, &classes, 1)) << "a road type outside the class list";
}
