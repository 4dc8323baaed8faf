// The upgrade of earlier roads: pieces joined within the gap, hand-drawn roads built with the widths
// of their drawn edges, lines sorted by the planner's description, and the previous generation's
// roads and corners turned into current ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_lines.h"
#include "drawing_builder.h"
#include "host/ui/desktop.h"
#include "host/ui/progress_bar.h"
#include "host_session.h"

using namespace host::testing;
using host::ObjectId;
using roadbase::Path;

namespace {

Path straight(double x0, double y0, double x1, double y1) { return {{pt(x0, y0), 0}, {pt(x1, y1), 0}}; }

// The pieces of each chain as "i" or "-i" (walked backwards), and whether it closes.
std::vector<std::string> describe(const std::vector<roadbase::Chain>& chains) {
    std::vector<std::string> out;
    for (const roadbase::Chain& c : chains) {
        std::string s;
        for (const auto& [i, reversed] : c.pieces) s += (s.empty() ? "" : " ") + std::string(reversed ? "-" : "") + std::to_string(i);
        out.push_back(s + (c.closed ? " closed" : ""));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// A selection set of the ids, as the object page hands it on.
struct Selection {
    explicit Selection(std::vector<ObjectId> ids) { name[0] = host::editor::editor().addSelectionSet(std::move(ids)); }
    ~Selection() { host::editor::editor().freeSelectionSet(name[0]); }
    ads_name name{};
};

}  // namespace

TEST(JoinPieces, JoinsEndsWithinTheGapOnlyWhereTwoMeet) {
    struct Case {
        const char* what;
        std::vector<Path> pieces;
        std::vector<std::string> chains;
    };
    const Case cases[] = {
        {"a gap below the tolerance, a piece drawn backwards",
         {straight(0, 0, 10, 0), straight(20, 0, 10.0005, 0), straight(20.0009, 0.0001, 30, 0)},
         {"0 -1 2"}},
        {"a gap above the tolerance",
         {straight(0, 0, 10, 0), straight(10.002, 0, 20, 0)},
         {"0", "1"}},
        {"three ends at one point: a crossing stops every line there",
         {straight(0, 0, 10, 0), straight(10, 0, 20, 0), straight(10, 0, 10, 10)},
         {"0", "1", "2"}},
        {"three pieces running round",
         {straight(0, 0, 10, 0), straight(10, 0, 10, 10), straight(0, 0, 10, 10)},
         {"0 1 -2 closed"}},
        {"a closed polyline is a line of its own",
         {{{pt(0, 0), 0}, {pt(5, 0), 0}, {pt(5, 5), 0}, {pt(0, 0), 0}}, straight(0, 0, -5, 0)},
         {"0 closed", "1"}},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(roadbase::JoinPieces(c.pieces, 0.001)), c.chains) << c.what;
}

TEST(JoinPieces, AJoinedPathBridgesTheGapAndKeepsTheArcsOfReversedPieces) {
    const host::Geometry quarter = host::Arc{pt(0, 0), 10, 0, std::acos(-1.0) / 2};  // (10,0) to (0,10), counter-clockwise
    const std::vector<Path> pieces = {straight(20, 10, 0.0004, 10), *roadbase::PathOf(quarter)};
    const auto chains = roadbase::JoinPieces(pieces, 0.001);
    ASSERT_EQ(describe(chains), (std::vector<std::string>{"0 -1"}));
    const Path path = roadbase::ChainPath(pieces, chains[0]);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NEAR(path[0].point.x, 20, 1e-9);
    EXPECT_NEAR(path[1].point.x, 0.0004, 1e-9) << "the gap stays, bridged straight";
    EXPECT_DOUBLE_EQ(path[1].bulge, 0);
    EXPECT_NEAR(path[2].bulge, -std::tan(std::acos(-1.0) / 8), 1e-12) << "the arc walked clockwise";
    EXPECT_NEAR(roadbase::PathLength(path), 20 - 0.0004 + 0.0004 + 5 * std::acos(-1.0), 1e-6);
}

class UpgradeTest : public ::testing::Test {
protected:
    HostSession host_;
    host::Database& db() { return host_.db(); }
    ObjectId on(const wchar_t* layer, EntitySpec spec) { return add(db(), spec.onLayer(layer)); }
    std::vector<ObjectId> roads() { return db().entitiesWithXData(GetRoadZxFilterAppName()); }
};

TEST_F(UpgradeTest, HandDrawnLinesBecomeRoadsWithTheWidthsOfTheirEdges) {
    // A road along x, bending north along a quarter arc; drawn in pieces with small gaps, one piece
    // backwards; kerbs 6 to the left and 5 to the right, sidewalk edges 9 and 8.
    const double r = 40;
    AcDbObjectIdArray centre, lanes, walks;
    auto draw = [&](AcDbObjectIdArray& list, const wchar_t* layer, double offset) {
        list.push_back(on(layer, line(pt(0, offset), pt(50, offset))));
        list.push_back(on(layer, line(pt(100, offset), pt(50.0004, offset))));
        list.push_back(on(layer, arc(pt(100, r), r - offset, 270, 360)));
    };
    draw(centre, L"中线", 0);
    for (double offset : {6.0, -5.0}) draw(lanes, L"车行道", offset);
    for (double offset : {9.0, -8.0}) draw(walks, L"人行道", offset);
    // A centre line with no edges beside it stays as it is.
    const ObjectId lonely = on(L"中线", line(pt(0, 500), pt(100, 500)));
    centre.push_back(lonely);

    host::ui::DesktopGuard desktop;
    host::ui::ProgressBar bar;
    ASSERT_TRUE(bar.create(0, {0, 0, 100, 10}, nullptr, 1));
    AcDbObjectIdArray built;
    BuildupRoad(built, centre, lanes, walks, 0.001, &bar);
    EXPECT_EQ(bar.pos(), 100);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(roads(), built);
    ROADPARAM road;
    ASSERT_EQ(vela_dl_Get_Xdata(built[0], road), 1);
    EXPECT_NEAR(road.dLeftMotor, 6, 1e-6);
    EXPECT_NEAR(road.dRightMotor, 5, 1e-6);
    EXPECT_NEAR(road.dLeftWalk, 3, 1e-6);
    EXPECT_NEAR(road.dRightWalk, 3, 1e-6);
    EXPECT_EQ(road.nDrawMode, 1);
    EXPECT_EQ(road.strSection, vela_dl_SectionText(road));

    const auto* poly = db().entity(built[0])->geometry.getIf<host::Polyline>();
    ASSERT_NE(poly, nullptr);
    EXPECT_EQ(db().entity(built[0])->layer, L"中线");
    EXPECT_NEAR(roadbase::PathLength(*roadbase::PathOf(host::Geometry(*poly))), 100 + r * std::acos(-1.0) / 2, 1e-3);
    for (ObjectId piece : centre) {
        if (piece == lonely) continue;
        EXPECT_EQ(db().entity(piece), nullptr) << "joined pieces are erased";
    }
    EXPECT_NE(db().entity(lonely), nullptr);

    // Every edge is one line now, linked to the road, and a pick on it finds the road.
    int edges = 0;
    db().forEachEntity([&](const host::Entity& e) {
        if (e.layer != L"车行道" && e.layer != L"人行道") return;
        ++edges;
        EXPECT_TRUE(e.geometry.is<host::Polyline>());
        std::vector<ObjectId> ids;
        int n = 0;
        EXPECT_EQ(ksGetRoadSegObjIds_PLAN_TEST(e.id(), ids, n), 1);
        EXPECT_EQ(n, 3);
        EXPECT_EQ(ids.front(), built[0]);
    });
    EXPECT_EQ(edges, 4);
}

TEST_F(UpgradeTest, AtACrossroadsEachRoadKeepsItsOwnWidths) {
    // Road A runs east (kerbs 7, sidewalk edges 10), road B north (kerbs 5, sidewalk edges 8); their
    // centre lines cross, their kerbs and sidewalk edges turn into each other along fillets.
    AcDbObjectIdArray centre{on(L"中线", line(pt(-100, 0), pt(100, 0))), on(L"中线", line(pt(0, -100), pt(0, 100)))};
    AcDbObjectIdArray lanes, walks;
    const double r = 10;
    for (auto [a, b, list] : {std::tuple{7.0, 5.0, &lanes}, std::tuple{10.0, 8.0, &walks}})
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                // The quadrant's corner: A's edge at y = sy*a, B's edge at x = sx*b, a fillet between.
                const host::Point3d c{sx * (b + r), sy * (a + r), 0};
                list->push_back(on(a == 7 ? L"车行道" : L"人行道", line(pt(sx * 100, sy * a), pt(c.x, sy * a))));
                list->push_back(on(a == 7 ? L"车行道" : L"人行道", line(pt(sx * b, c.y), pt(sx * b, sy * 100))));
                const double from = sx > 0 ? (sy > 0 ? 180 : 90) : (sy > 0 ? 270 : 0);
                list->push_back(on(a == 7 ? L"车行道" : L"人行道", arc(c, r, from, from + 90)));
            }
    AcDbObjectIdArray built;
    BuildupRoad(built, centre, lanes, walks, 0.001, nullptr);
    ASSERT_EQ(built.size(), 2u);
    const double expected[2][2] = {{7, 3}, {5, 3}};
    for (int i = 0; i < 2; ++i) {
        ROADPARAM road;
        ASSERT_EQ(vela_dl_Get_Xdata(built[i], road), 1);
        EXPECT_NEAR(road.dLeftMotor, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(road.dRightMotor, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(road.dLeftWalk, expected[i][1], 1e-6) << i;
        EXPECT_NEAR(road.dRightWalk, expected[i][1], 1e-6) << i;
    }
    int edges = 0;
    db().forEachEntity([&](const host::Entity& e) { edges += e.layer == L"车行道" || e.layer == L"人行道"; });
    EXPECT_EQ(edges, 8) << "each corner's two edges and fillet joined into one line";
}

TEST_F(UpgradeTest, LinesAreSortedByTheTickedCriteriaOnly) {
    db().addLayer(L"中线", 1);
    db().addLayer(L"边线", 3);
    const ObjectId centreByLayer = on(L"中线", line(pt(0, 0), pt(1, 0)));
    const ObjectId centreRed = on(L"边线", line(pt(0, 0), pt(1, 0)).colored(1));
    const ObjectId green = on(L"边线", arc(pt(0, 0), 1, 0, 90));
    const ObjectId dashed = add(db(), polyline({{0, 0, 0}, {1, 1, 0}}).onLayer(L"边线"));
    if (auto w = db().openEntity(dashed)) w->linetype = L"DASHED";
    const ObjectId circleId = on(L"中线", circle(pt(0, 0), 1));
    Selection all({centreByLayer, centreRed, green, dashed, circleId});

    ROADIDENTIFYPARAM p;
    p.strCenterLayer = L"中线";
    p.strLaneLayer = L"边线";
    p.strWalkLayer = L"边线";
    p.nCenterColor = 1;
    p.nLaneColor = 3;
    p.nWalkColor = 7;
    p.strCenterLinetype = L"Continuous";
    p.strLaneLinetype = L"DASHED";
    p.strWalkLinetype = L"Continuous";
    struct Case {
        int layer, color, linetype;
        std::vector<AcDbObjectIdArray> lists;
    };
    const Case cases[] = {
        {0, 0, 0, {{}, {}, {}}},
        {1, 0, 0, {{centreByLayer}, {centreRed, green, dashed}, {}}},
        {0, 1, 0, {{centreByLayer, centreRed}, {green, dashed}, {}}},  // ByLayer takes the layer's colour
        {0, 0, 1, {{centreByLayer, centreRed, green}, {dashed}, {}}},
        {1, 1, 1, {{centreByLayer}, {dashed}, {}}},
    };
    for (const Case& c : cases) {
        p.bLayer = c.layer;
        p.bColor = c.color;
        p.bLinetype = c.linetype;
        std::vector<AcDbObjectIdArray> lists(3);
        SortRoadSS(all.name, lists[0], lists[1], lists[2], p, nullptr);
        EXPECT_EQ(lists, c.lists) << c.layer << c.color << c.linetype;
    }
}

TEST_F(UpgradeTest, ThePreviousGenerationsRoadsAndCornersBecomeCurrentOnes) {
    const ObjectId oldRoad = on(L"DLZX", line(pt(0, 0), pt(100, 0)).withXData(kOldRoadApp, {{1000, std::wstring(L"3+12+3")}, {1000, std::wstring(L"解放路")}}));
    const ObjectId badRoad = on(L"DLZX", line(pt(0, 50), pt(100, 50)).withXData(kOldRoadApp, {{1000, std::wstring(L"3+x")}}));
    const ObjectId corner = on(L"YQJ", arc(pt(0, 0), 15, 0, 90).withXData(kOldCornerApp, {{1070, std::int16_t{0}}, {1040, 15.0}}));
    const ObjectId cut = on(L"YQJ", line(pt(0, 0), pt(5, 5)).withXData(kOldCornerApp, {{1070, std::int16_t{1}}, {1040, 5.0}}));
    const ObjectId plain = on(L"0", line(pt(0, 0), pt(1, 1)));
    Selection all({oldRoad, badRoad, corner, cut, plain});

    host::ui::DesktopGuard desktop;
    host::ui::ProgressBar first, second;
    ASSERT_TRUE(first.create(0, {0, 0, 100, 10}, nullptr, 1));
    ASSERT_TRUE(second.create(0, {0, 0, 100, 10}, nullptr, 2));
    AcDbObjectIdArray roadIds, corners;
    SortRoadId(all.name, roadIds, corners, &first);
    EXPECT_EQ(roadIds, (AcDbObjectIdArray{oldRoad, badRoad}));
    EXPECT_EQ(corners, (AcDbObjectIdArray{corner, cut}));
    EXPECT_EQ(first.pos(), 100);

    EXPECT_EQ(TransToRoadLine(roadIds, &second), 1) << "the road with a malformed section is left";
    ROADPARAM road;
    ASSERT_EQ(vela_dl_Get_Xdata(oldRoad, road), 1);
    EXPECT_EQ(road.strRoadName, L"解放路");
    EXPECT_DOUBLE_EQ(road.dLeftWalk, 3);
    EXPECT_DOUBLE_EQ(road.dLeftMotor + road.dRightMotor, 12);
    EXPECT_EQ(db().entity(oldRoad)->xdataOf(kOldRoadApp), nullptr);
    EXPECT_NE(db().entity(badRoad)->xdataOf(kOldRoadApp), nullptr);
    EXPECT_EQ(TransToRoadLine({oldRoad, plain}, nullptr), 1) << "a current road counts as done, a plain line is passed over";

    AcDbObjectIdArray withOthers = {corner, plain, cut};
    EXPECT_EQ(TransToRoadYqj(withOthers, &second), 2);
    EXPECT_EQ(second.pos(), 100);
    const host::ValueChain* now = db().entity(cut)->xdataOf(kRoadCornerApp);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(*now, (host::ValueChain{{1000, std::wstring(L"ROADYQJ")}, {1070, std::int16_t{1}}, {1070, std::int16_t{1}}, {1040, 5.0}}));
    EXPECT_EQ(db().entity(corner)->xdataOf(kOldCornerApp), nullptr);
}
