// The default drawing: what its generator makes, shipped and embedded, and real work for every dialog.
#include <gtest/gtest.h>

#include <set>

#include "addon/roadbase/road_base.h"
#include "addon/xdatadeal/xdata.h"
#include "default_drawing.h"
#include "fixture.h"
#include "records_report.h"
#include "road_plan.h"
#include "temp_folder.h"

TEST(DefaultDrawing, TheShippedAndTheEmbeddedDrawingAreTheGeneratorsOutput) {
    const std::string made = sitedrawing::DefaultDrawing();
    ASSERT_FALSE(made.empty());
    EXPECT_TRUE(addontest::readBytes(std::filesystem::path(RDUI_SOURCE_DIR) / "data" / "drawings" / sitedrawing::kFileName) == made)
        << "out of date: run the rdui_make_default_drawing target";
    EXPECT_TRUE(roadui::DefaultDrawingBytes() == made) << "rebuild roadui_app";
}

TEST(DefaultDrawing, HoldsRoadsOfEveryLayoutOldRoadLinesAndNoStoredRecords) {
    wbtest::Workbench wb;
    host::Database& db = wb.app.openDefaultDrawing().database();

    std::set<std::pair<int, int>> layouts;
    int withSection = 0, withGreenLines = 0, roads = 0;
    for (host::ObjectId id : db.entitiesWithXData(GetRoadZxFilterAppName())) {
        ROADPARAM road;
        ASSERT_EQ(vela_dl_Get_Xdata(id, road), 1);
        ++roads;
        layouts.insert({road.nRoadType, road.nBoard});
        std::wstring text;
        withSection += ARX_DATA::CVGisXData::GetFrom(id, L"QS_HDMBH", text);
        withGreenLines += ARX_DATA::CVGisXData::GetFrom(id, L"QD_DLLX", text);
        EXPECT_FALSE(road.strRoadName.empty());
    }
    EXPECT_EQ(roads, 5);
    EXPECT_EQ(layouts.size(), 5u) << "one to four boards and a highway";
    EXPECT_GE(withSection, 2);
    EXPECT_EQ(withGreenLines, 1);

    // Each red line finds its road, as a pick on it does.
    int redLines = 0;
    db.forEachEntity([&](const host::Entity& e) {
        if (e.layer != roadui::plan::kRedLayer) return;
        ++redLines;
        std::vector<host::ObjectId> ids;
        int n = 0;
        EXPECT_EQ(ksGetRoadSegObjIds_PLAN_TEST(e.id(), ids, n), 1);
        EXPECT_EQ(n, 3);
    });
    EXPECT_EQ(redLines, 10);

    // The hand-drawn road of the upgrade wizard: plain lines and arcs on its own layers.
    std::map<std::wstring, std::set<std::wstring>> oldRoad;
    db.forEachEntity([&](const host::Entity& e) {
        if (e.layer == L"中线" || e.layer == L"车行道" || e.layer == L"人行道") oldRoad[e.layer].insert(e.dxfType());
    });
    for (const wchar_t* layer : {L"中线", L"车行道", L"人行道"})
        EXPECT_EQ(oldRoad[layer], (std::set<std::wstring>{L"ARC", L"LINE"})) << fileutil::ToUtf8(layer);

    EXPECT_TRUE(roadui::StoredRecords().empty());
}

TEST(RoadPlan, OffsetLinesKeepTheirDistanceAroundCorners) {
    using host::Point3d;
    struct Case {
        std::vector<Point3d> path;
        double offset;
        std::vector<Point3d> expected;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {100, 0, 0}}, 10, {{0, 10, 0}, {100, 10, 0}}},
        {{{0, 0, 0}, {100, 0, 0}}, -5, {{0, -5, 0}, {100, -5, 0}}},
        {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, 10, {{0, 10, 0}, {90, 10, 0}, {90, 100, 0}}},
        {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}}, -10, {{0, -10, 0}, {110, -10, 0}, {110, 100, 0}}},
        {{{0, 0, 0}, {0, 0, 0}, {0, 50, 0}}, 2, {{-2, 0, 0}, {-2, 50, 0}}},  // a repeated point is dropped
    };
    for (const Case& c : cases) {
        const std::vector<Point3d> got = roadui::plan::OffsetPath(c.path, c.offset);
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.expected[i].x, 1e-9);
            EXPECT_NEAR(got[i].y, c.expected[i].y, 1e-9);
        }
    }
    EXPECT_THROW(roadui::plan::OffsetPath({{1, 1, 0}, {1, 1, 0}}, 3), std::invalid_argument);
}
