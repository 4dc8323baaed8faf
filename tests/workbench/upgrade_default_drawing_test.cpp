// The upgrade wizard's hand-drawn mode on the default drawing's old road 幸福街: one road entity
// whose widths are those of the drawn edges, the pieces joined, the edges linked to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_lines.h"
#include "fixture.h"

TEST(UpgradeDefaultDrawing, TheHandDrawnRoadBecomesARoadWithTheWidthsOfItsEdges) {
    wbtest::Workbench wb;
    host::Database& db = wb.app.openDefaultDrawing().database();
    const std::vector<host::ObjectId> before = db.entitiesWithXData(GetRoadZxFilterAppName());
    const double tolerance = 0.001;
    const wbtest::ScriptResult r = wb.run(R"(command UPGRADEROAD
click "下一步 >"
click "下一步 >"
check "升级KESTA99之前道路或手工绘制道路"
click "下一步 >"
check "道路线层名"
pick "中线层名" "中线"
pick "行车道层名" "车行道"
pick "人行道层名" "人行道"
click "下一步 >"
type IDC_UPGRADE_EDIT_GAP "0.001"
click "下一步 >"
click "下一步 >"
click "完成"
)");
    ASSERT_EQ(r.status, 0) << r.err;

    std::vector<host::ObjectId> made;
    for (host::ObjectId id : db.entitiesWithXData(GetRoadZxFilterAppName()))
        if (std::find(before.begin(), before.end(), id) == before.end()) made.push_back(id);
    ASSERT_EQ(made.size(), 1u);
    ROADPARAM road;
    ASSERT_EQ(vela_dl_Get_Xdata(made[0], road), 1);
    // The generator draws the carriageway edges 6 and the sidewalk edges 9 either side of the centre.
    EXPECT_NEAR(road.dLeftMotor, 6, tolerance);
    EXPECT_NEAR(road.dRightMotor, 6, tolerance);
    EXPECT_NEAR(road.dLeftWalk, 3, tolerance);
    EXPECT_NEAR(road.dRightWalk, 3, tolerance);
    EXPECT_EQ(road.nDrawMode, 1);

    // The centre line is the whole old one: north 320, a quarter turn of radius 40, east 140.
    const host::Entity* centre = db.entity(made[0]);
    ASSERT_NE(centre, nullptr);
    EXPECT_NEAR(roadbase::PathLength(*roadbase::PathOf(centre->geometry)), 320 + 20 * std::acos(-1.0) + 140, 1e-6);
    int centreLines = 0, edges = 0;
    db.forEachEntity([&](const host::Entity& e) {
        if (e.layer == L"中线") ++centreLines;
        if (e.layer != L"车行道" && e.layer != L"人行道") return;
        ++edges;
        std::vector<host::ObjectId> ids;
        int n = 0;
        EXPECT_EQ(ksGetRoadSegObjIds_PLAN_TEST(e.id(), ids, n), 1);
        EXPECT_EQ(ids.front(), made[0]) << "a pick on the edge finds the road";
    });
    EXPECT_EQ(centreLines, 1) << "the three pieces became one line";
    EXPECT_EQ(edges, 4);
}
