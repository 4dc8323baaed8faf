// The road base library's settings file, DIMLFAC, file names, the road class by width and the
// radius-by-angle adjustment.
#include <gtest/gtest.h>

#include "addon/roadbase/road_base.h"
#include "addon_folders.h"
#include "host_session.h"

using namespace addontest;
using namespace host::testing;

namespace {

// Folders seeded from an empty shipped folder, so that only what a test writes is there.
struct Fixture {
    TempFolder shipped;
    AddonFolders folders{shipped.path()};
    HostSession host;
};

}  // namespace

TEST(Dimlfac, NeverZeroAndNegativeByItsSize) {
    HostSession host;
    const std::pair<double, double> cases[] = {{1, 1}, {0.001, 0.001}, {0, 1}, {-0.001, 0.001}, {-2, 2}, {1000, 1000}};
    for (const auto& [stored, expected] : cases) {
        host.db().variables().set(L"DIMLFAC", stored);
        EXPECT_EQ(GetSysVarDimlfac(), expected) << stored;
    }
    host::acDocManagerPtr()->closeAll();
    EXPECT_EQ(GetSysVarDimlfac(), 1) << "no drawing";
}

TEST(Settings, SwitchesOutliveTheProcessInTheSettingsFile) {
    Fixture f;
    EXPECT_EQ(IsDrawNoWidthRx(), 1);
    EXPECT_EQ(JudgeDrawFgd(), 1);
    EXPECT_EQ(GetTwoYqjRadius(), 0);
    EXPECT_EQ(CRoadYQJRadiuOpr::GetRadiuType(), 0);
    EXPECT_EQ(CRoadYQJRadiuOpr::IsViewTriAngle(), 0);
    EXPECT_EQ(GetRoadVersion(), L"标准版");
    EXPECT_EQ(CRoadXdata::GetRoadHdmNum(), L"");
    EXPECT_EQ(GetNqWqTangentDist(), 5);
    EXPECT_FALSE(std::filesystem::exists(f.folders.root() / "config" / "RoadBaseSettings.ini")) << "reading writes nothing";

    SetDrawNoWidthRx(0);
    SetDrawFgd(0);
    SetTwoYqjRadius(1.0);
    CRoadYQJRadiuOpr::SetRadiuType(1);
    CRoadYQJRadiuOpr::SetViewTriAngle(1);
    CRoadXdata::SetRoadHdmNum(L"12");
    f.host.db().variables().set(L"DIMLFAC", 0.001);
    SetNqWqTangentDist(3000);
    EXPECT_EQ(readBytes(f.folders.root() / "config" / "RoadBaseSettings.ini"),
              "[ROADBASE]\nDrawNoWidthRx=0\nDrawFgd=0\nTwoYqjRadius=1\nRadiuType=1\nViewTriAngle=1\nHdmNum=12\nNqWqTangentDist=3\n");
    EXPECT_EQ(IsDrawNoWidthRx(), 0);
    EXPECT_EQ(JudgeDrawFgd(), 0);
    EXPECT_EQ(GetTwoYqjRadius(), 1.0);
    EXPECT_EQ(CRoadYQJRadiuOpr::GetRadiuType(), 1);
    EXPECT_EQ(CRoadYQJRadiuOpr::IsViewTriAngle(), 1);
    EXPECT_EQ(CRoadXdata::GetRoadHdmNum(), L"12");
    EXPECT_EQ(GetNqWqTangentDist(), 3000);

    EXPECT_EQ(IsStartDrawRoad(), 0);
    SetStartDrawRoad(1);
    EXPECT_EQ(IsStartDrawRoad(), 1);
    SetStartDrawRoad(0);
}

TEST(Settings, AMalformedSettingsFileReadsAsTheDefaultsAndIsKept) {
    Fixture f;
    // Kept in GBK on the Windows side, with a byte GBK does not define.
    const std::string bad = "[ROADBASE]\nDrawFgd=yes\nTwoYqjRadius=\xFF\nVersion=\xD4\xC6\xE1\xB6\xB0\xE6\n";
    writeBytes(f.folders.root() / "config" / "RoadBaseSettings.ini", bad);
    EXPECT_EQ(JudgeDrawFgd(), 1);
    EXPECT_EQ(GetTwoYqjRadius(), 0);
    EXPECT_EQ(GetRoadVersion(), L"云岫版");
    SetDrawFgd(0);
    EXPECT_EQ(readBytes(f.folders.root() / "config" / "RoadBaseSettings.ini"), bad) << "a file that did not read exactly is not overwritten";
}

TEST(Settings, FileNamesAndTheRoadClassByWidth) {
    Fixture f;
    std::wstring path = L"unchanged";
    EXPECT_EQ(GetRoadAttributeFile(path), 0);
    EXPECT_EQ(GetRoadBoardFile(path), 0);
    EXPECT_EQ(path, L"unchanged");
    // Without the attribute file: the built-in minimums 50, 40, 24, 0 metres.
    const std::pair<double, int> builtIn[] = {{60, 0}, {50, 0}, {45, 1}, {30, 2}, {23.9, 3}, {0, 3}};
    for (const auto& [width, index] : builtIn) EXPECT_EQ(GetRoadTypeIndex(width), index) << width;
    f.host.db().variables().set(L"DIMLFAC", 0.001);
    EXPECT_EQ(GetRoadTypeIndex(45000), 1) << "millimetre drawings";
    f.host.db().variables().set(L"DIMLFAC", 1.0);

    writeBytes(f.folders.root() / "config" / "RoadAttribute.ini", "[QS_TYPE]\nENUM=主干路;次干路;支路\nWIDTH=40;20;0\n");
    writeBytes(f.folders.root() / "config" / "RoadBoard.ini", "[一板块道路]\n");
    ASSERT_EQ(GetRoadAttributeFile(path), 1);
    EXPECT_EQ(path, f.folders.rootText() + L"config/RoadAttribute.ini");
    ASSERT_EQ(GetRoadBoardFile(path), 1);
    EXPECT_EQ(GetRoadTypeIndex(45), 0);
    EXPECT_EQ(GetRoadTypeIndex(30), 1);
    EXPECT_EQ(GetRoadTypeIndex(12), 2);
    writeBytes(f.folders.root() / "config" / "RoadAttribute.ini", "[QS_TYPE]\nWIDTH=40;x;0\n");
    EXPECT_EQ(GetRoadTypeIndex(45), 1) << "a malformed list: the built-in one";
}

TEST(RadiusByAngle, TheStandardsSettingsChangeAndRoundTheRadius) {
    Fixture f;
    writeBytes(f.folders.root() / "standards" / "国家标准" / "参数配置" / "道路半径推算.ini",
               "[config]\n小于90度=75,15,10,1\n大于90度=105,15,10,3\n");
    EXPECT_EQ(CRoadYQJRadiuOpr::AdjustRadius(20, 60), 20) << "off while the radius type is 0";
    CRoadYQJRadiuOpr::SetRadiuType(1);
    struct Case {
        double radius, angle, expected;
    };
    const Case cases[] = {
        {20, 90, 20},      // a right angle changes nothing
        {20, 80, 20},      // FIX((15+75-80)/15) = 0
        {20, 75, 22},      // one step: +10 %
        {20, 60, 24},      // two steps
        {19.2, 110, 21},   // above 90: FIX((15+110-105)/15) = 1 → 21.12, method 3 → 21
        {19.2, 100, 19},   // FIX(10/15) = 0 → 19.2 → 19.0
        {19.28, 100, 19.5},
        {19.7, 100, 19.5},
        {19.8, 100, 20},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(CRoadYQJRadiuOpr::AdjustRadius(c.radius, c.angle), c.expected) << c.radius << " at " << c.angle;
}
