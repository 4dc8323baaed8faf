// The road record on road entities and as text: every field round-trips, damaged data is refused
// without touching the record, and section strings fill the widths of their layout.
#include <gtest/gtest.h>

#include "addon/roadbase/road_base.h"
#include "addon/xdatadeal/xdata.h"
#include "drawing_builder.h"
#include "host_session.h"

using namespace host::testing;

namespace {

// A road with every field set away from its default, texts with the characters the formats escape.
ROADPARAM sampleRoad() {
    ROADPARAM r;
    r.nTerm = 1;
    r.nRoadType = 1;
    r.nGrade = 2;
    r.nBoard = 3;
    r.strSection = L"0+4.5+3.5+2+7.5+2+7.5+2+3.5+4.5+0";
    r.dLeftMotor = 7.5;
    r.dRightMotor = 7.25;
    r.dLeftNonMotor = 3.5;
    r.dRightNonMotor = 3.4;
    r.dLeftWalk = 4.5;
    r.dRightWalk = 4.4;
    r.dLeftSep = 2;
    r.dMidSep = 2.1;
    r.dRightSep = 1.9;
    r.dLeftRedExt = 2;
    r.dRightRedExt = 0.1 + 0.2;
    r.dLeftGreen = 1.5;
    r.dRightGreen = 1.25;
    r.nCornerType = 13;
    r.nTurnRadiusType = 2;
    r.dTurnRadius = 20;
    r.nCrossType = 4;
    r.nCrossRadiusType = 1;
    r.dCrossRadius = -1;
    r.bMarkCurve = 1;
    r.bMarkCorner = 1;
    wcscpy(r.szCornerMark, L"J;D\\");
    r.strRoadName = L"人民路;东段=新\n名";
    r.nDrawMode = 0;
    r.strDirection = L"东～西";
    r.strSectionDesc = L"42.5(4.5+3.5,2)";
    r.vecAttrName = {L"路面材料", L"设计车速", L""};
    r.vecAttrDesc = {L"路面,结构", L"km/h", L"空"};
    r.vecAttrValue = {L"沥青\\混凝土", L"", L";"};
    return r;
}

void expectSame(const ROADPARAM& a, const ROADPARAM& b) {
    EXPECT_EQ(a.nTerm, b.nTerm);
    EXPECT_EQ(a.nRoadType, b.nRoadType);
    EXPECT_EQ(a.nGrade, b.nGrade);
    EXPECT_EQ(a.nBoard, b.nBoard);
    EXPECT_EQ(a.strSection, b.strSection);
    const double ad[] = {a.dLeftMotor, a.dRightMotor, a.dLeftNonMotor, a.dRightNonMotor, a.dLeftWalk, a.dRightWalk, a.dLeftSep,
                         a.dMidSep, a.dRightSep, a.dLeftRedExt, a.dRightRedExt, a.dLeftGreen, a.dRightGreen, a.dTurnRadius, a.dCrossRadius};
    const double bd[] = {b.dLeftMotor, b.dRightMotor, b.dLeftNonMotor, b.dRightNonMotor, b.dLeftWalk, b.dRightWalk, b.dLeftSep,
                         b.dMidSep, b.dRightSep, b.dLeftRedExt, b.dRightRedExt, b.dLeftGreen, b.dRightGreen, b.dTurnRadius, b.dCrossRadius};
    for (std::size_t i = 0; i < std::size(ad); ++i) EXPECT_EQ(ad[i], bd[i]) << "real value " << i;
    EXPECT_EQ(a.nCornerType, b.nCornerType);
    EXPECT_EQ(a.nTurnRadiusType, b.nTurnRadiusType);
    EXPECT_EQ(a.nCrossType, b.nCrossType);
    EXPECT_EQ(a.nCrossRadiusType, b.nCrossRadiusType);
    EXPECT_EQ(a.bMarkCurve, b.bMarkCurve);
    EXPECT_EQ(a.bMarkCorner, b.bMarkCorner);
    EXPECT_STREQ(a.szCornerMark, b.szCornerMark);
    EXPECT_EQ(a.strRoadName, b.strRoadName);
    EXPECT_EQ(a.nDrawMode, b.nDrawMode);
    EXPECT_EQ(a.strDirection, b.strDirection);
    EXPECT_EQ(a.strSectionDesc, b.strSectionDesc);
    EXPECT_EQ(a.vecAttrName, b.vecAttrName);
    EXPECT_EQ(a.vecAttrDesc, b.vecAttrDesc);
    EXPECT_EQ(a.vecAttrValue, b.vecAttrValue);
}

}  // namespace

TEST(RoadXData, EveryFieldRoundTripsThroughTheCentreLine) {
    HostSession host;
    const auto centre = add(host.db(), line(pt(0, 0), pt(200, 0)));
    const ROADPARAM road = sampleRoad();
    ASSERT_EQ(vela_dl_Set_Xdata(centre, road), 1);
    EXPECT_EQ(ksIsZxByXdata_PLAN_TEST(centre), 1);
    ROADPARAM read;
    ASSERT_EQ(vela_dl_Get_Xdata(centre, read), 1);
    expectSame(read, road);
    std::vector<host::ObjectId> roads;
    ARX_DATA::CVGisXData::FindEnts(GetRoadZxFilterAppName(), roads);
    EXPECT_EQ(roads, (std::vector<host::ObjectId>{centre})) << "the centre line is found through the index";
    EXPECT_EQ(CRoadXdata::GetRoadWidth(centre), 7.5 + 7.25 + 3.5 + 3.4 + 4.5 + 4.4 + 2 + 2.1 + 1.9);
}

TEST(RoadXData, DamagedDataIsNoRoadAndLeavesTheRecord) {
    HostSession host;
    const auto centre = add(host.db(), line(pt(0, 0), pt(200, 0)));
    ASSERT_EQ(vela_dl_Set_Xdata(centre, sampleRoad()), 1);
    host::ValueChain good;
    ARX_DATA::CVGisXData::GetChain(centre, GetRoadZxFilterAppName(), good);

    struct Case {
        const char* what;
        std::function<void(host::ValueChain&)> damage;
    };
    const Case cases[] = {
        {"cut after the board", [](host::ValueChain& c) { c.resize(6); }},
        {"cut inside a list", [](host::ValueChain& c) { c.pop_back(); }},
        {"another tag", [](host::ValueChain& c) { c[0] = host::TypedValue(1000, std::wstring(L"PARK")); }},
        {"a text where a width is", [](host::ValueChain& c) { c[7] = host::TypedValue(1000, std::wstring(L"7.5")); }},
        {"a list longer than the data", [](host::ValueChain& c) { c[c.size() - 4] = host::TypedValue(1071, std::int32_t(1000000)); }},
        {"a board beyond 16 bits", [](host::ValueChain& c) { c[5] = host::TypedValue(1071, std::int32_t(70000)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::ValueChain bad = good;
        c.damage(bad);
        ASSERT_EQ(ARX_DATA::CVGisXData::SetChain(centre, GetRoadZxFilterAppName(), bad), 1);
        ROADPARAM r;
        r.strRoadName = L"unchanged";
        EXPECT_EQ(vela_dl_Get_Xdata(centre, r), 0);
        EXPECT_EQ(r.strRoadName, L"unchanged");
    }
    ROADPARAM r;
    EXPECT_EQ(vela_dl_Get_Xdata(add(host.db(), line(pt(0, 5), pt(1, 5))), r), 0) << "a plain line";
    EXPECT_EQ(vela_dl_Get_Xdata(host::ObjectId(), r), 0) << "no entity";
    // Values a later version appends are left alone.
    good.emplace_back(1000, std::wstring(L"later"));
    ARX_DATA::CVGisXData::SetChain(centre, GetRoadZxFilterAppName(), good);
    EXPECT_EQ(vela_dl_Get_Xdata(centre, r), 1);
}

TEST(RoadDataText, EveryFieldRoundTripsAndDamagedTextIsRefused) {
    const ROADPARAM road = sampleRoad();
    const std::wstring text = vela_dl_RoadDataText(road);
    EXPECT_EQ(text.substr(0, 28), L"ROADPARAM/1;nTerm=1;nRoadTyp");
    ROADPARAM read;
    ASSERT_EQ(vela_dl_getRdData(text, read), 1);
    expectSame(read, road);

    ROADPARAM partial;
    partial.strRoadName = L"旧";
    ASSERT_EQ(vela_dl_getRdData(L"ROADPARAM/1;dLeftMotor=3.5;unknownKey=1;;vecAttrName=0:", partial), 1);
    EXPECT_EQ(partial.dLeftMotor, 3.5);
    EXPECT_EQ(partial.strRoadName, L"旧") << "fields the text does not name stay";

    for (const wchar_t* bad : {L"ROADPARAM/1;dLeftMotor=3,5", L"ROADPARAM/1;nBoard=-1", L"ROADPARAM/1;nBoard=70000",
                               L"ROADPARAM/1;vecAttrName=2:a", L"ROADPARAM/1;vecAttrName=a,b", L"ROADPARAM/1;strRoadName=a\\x",
                               L"ROADPARAM/1;dLeftMotor", L"ROADPARAM/1;dLeftMotor=1;nTerm=x"}) {
        ROADPARAM r;
        r.dLeftMotor = 9;
        EXPECT_EQ(vela_dl_getRdData(bad, r), 0) << testing::PrintToString(std::wstring(bad));
        EXPECT_EQ(r.dLeftMotor, 9) << "a refused text changes nothing";
    }
}

TEST(RoadDataText, SectionStringsFillTheWidthsOfTheirLayout) {
    struct Case {
        const wchar_t* text;
        std::uint16_t board;
        // motor L, R, non-motor L, R, walk L, R, sep L, mid, R, green L, R
        std::array<double, 11> widths;
    };
    const Case cases[] = {
        {L"3+16+3(2+2)", 0, {8, 8, 0, 0, 3, 3, 0, 0, 0, 2, 2}},
        {L"22(3+16+3)", 0, {8, 8, 0, 0, 3, 3, 0, 0, 0, 9, 9}},
        {L"1+3+16+3+1", 0, {8, 8, 0, 0, 3, 3, 0, 0, 0, 1, 1}},
        {L"0+5+12+6+12+5+0", 1, {12, 12, 0, 0, 5, 5, 0, 6, 0, 0, 0}},
        {L"2+4.5+3.5+2+16+2+3.5+4.5+2", 2, {8, 8, 3.5, 3.5, 4.5, 4.5, 2, 0, 2, 2, 2}},
        {L"42.5(3+4.5+3.5+2+7.5+2+7.5+2+3.5+4.5+2.5)", 3, {7.5, 7.5, 3.5, 3.5, 4.5, 4.5, 2, 2, 2, 3, 2.5}},
        {L"4.5+3.5+2+7.5+2+7.5+2+3.5+4.5", 3, {7.5, 7.5, 3.5, 3.5, 4.5, 4.5, 2, 2, 2, 9, 9}},
        {L"2+1+3", 3, {0.5, 0.5, 0, 0, 2, 3, 0, 0, 0, 9, 9}},  // three widths can only be the short one-board form
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
        ROADPARAM r;
        r.nBoard = c.board;
        r.dLeftGreen = r.dRightGreen = 9;
        r.dMidSep = 99;
        ASSERT_EQ(vela_dl_getRdData(c.text, r), 1);
        const std::array<double, 11> got{r.dLeftMotor, r.dRightMotor, r.dLeftNonMotor, r.dRightNonMotor, r.dLeftWalk, r.dRightWalk,
                                         r.dLeftSep,   r.dMidSep,    r.dRightSep,    r.dLeftGreen,    r.dRightGreen};
        EXPECT_EQ(got, c.widths);
    }
    ROADPARAM r;
    EXPECT_EQ(vela_dl_getRdData(L"", r), 0);
    EXPECT_EQ(vela_dl_getRdData(L"1+2+3+4", r), 0) << "four widths fit no layout";
    r = sampleRoad();
    ROADPARAM back;
    back.nBoard = 3;
    ASSERT_EQ(vela_dl_getRdData(vela_dl_SectionText(r), back), 1);
    EXPECT_EQ(back.dRightMotor, 7.25);
    EXPECT_EQ(back.dRightGreen, 1.25);
}

TEST(RoadRemarks, RemarkAndStatusAreTextsOfTheRoad) {
    HostSession host;
    const auto centre = add(host.db(), line(pt(0, 0), pt(200, 0)));
    EXPECT_EQ(CRoadXdata::GetRoadRemark(centre), L"");
    ASSERT_EQ(CRoadXdata::SetRoadRemark(centre, L"二期实施"), 1);
    ASSERT_EQ(CRoadXdata::SetRoadSsqk(centre, L"规划"), 1);
    EXPECT_EQ(CRoadXdata::GetRoadRemark(centre), L"二期实施");
    EXPECT_EQ(CRoadXdata::GetRoadSsqk(centre), L"规划");
    EXPECT_EQ(CRoadXdata::GetRoadWidth(centre), 0) << "no road record";
}

TEST(GradeData, BreakStringKeepsEveryPart) {
    std::vector<std::wstring> parts;
    ASSERT_EQ(CKsRoadGradeData::BreakString(L"三块板型:4.5+3.5", L":", parts), 1);
    EXPECT_EQ(parts, (std::vector<std::wstring>{L"三块板型", L"4.5+3.5"}));
    ASSERT_EQ(CKsRoadGradeData::BreakString(L"a:b:", L":", parts), 1);
    EXPECT_EQ(parts, (std::vector<std::wstring>{L"a", L"b", L""}));
    ASSERT_EQ(CKsRoadGradeData::BreakString(L"无冒号", L":", parts), 1);
    EXPECT_EQ(parts.size(), 1u);
    EXPECT_EQ(CKsRoadGradeData::BreakString(L"", L":", parts), 0);
    EXPECT_TRUE(parts.empty());
}

TEST(RoadLinks, AnEdgeLineLeadsToItsCentreLine) {
    HostSession host;
    const auto centre = add(host.db(), line(pt(0, 0), pt(200, 0)));
    const auto left = add(host.db(), line(pt(0, 10), pt(200, 10)));
    const auto right = add(host.db(), line(pt(0, -10), pt(200, -10)));
    const auto stray = add(host.db(), line(pt(0, 50), pt(200, 50)));
    ASSERT_EQ(vela_dl_Set_Xdata(centre, ROADPARAM{}), 1);
    ASSERT_EQ(ksSetIdToDict_PLAN_TEST(left, L"DLZX_BX", {right, centre}), 1);

    std::vector<host::ObjectId> ids;
    int n = 0;
    ASSERT_EQ(ksGetRoadSegObjIds_PLAN_TEST(centre, ids, n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(ids, (std::vector<host::ObjectId>{centre}));
    ASSERT_EQ(ksGetRoadSegObjIds_PLAN_TEST(left, ids, n), 1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(ids, (std::vector<host::ObjectId>{centre, left, right}));
    EXPECT_EQ(ksGetRoadSegObjIds_PLAN_TEST(stray, ids, n), 0);
    EXPECT_EQ(ksGetIdFromDict_PLAN_TEST(stray, L"DLZX_BX", ids), 0);
    host.db().erase(centre);
    EXPECT_EQ(ksGetRoadSegObjIds_PLAN_TEST(left, ids, n), 0) << "the centre line is gone";
}
