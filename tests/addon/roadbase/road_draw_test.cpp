// Roads drawn in plan by the road base library: their lines, the treatments of a crossing with a
// road drawn before, the radius basis, and input that cannot make a road.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "addon/roadbase/road_base.h"
#include "addon/roadbase/road_draw.h"
#include "addon_folders.h"
#include "addon/fileutil/encoding.h"
#include "host_session.h"

using host::Point3d;

namespace {

// A 30 m road: 11.5 m carriageways, 2 m median, 2.5 m sidewalks.
ROADPARAM road(int crossType, double radius = 20) {
    ROADPARAM r;
    r.nBoard = 1;
    r.dLeftMotor = r.dRightMotor = 11.5;
    r.dMidSep = 2;
    r.dLeftWalk = r.dRightWalk = 2.5;
    r.nCrossType = static_cast<std::uint16_t>(crossType);
    r.dCrossRadius = radius;
    return r;
}

struct Shapes {
    int polylines = 0, lines = 0;
    std::vector<double> arcRadii;
};

Shapes shapesOn(const host::Database& db, const wchar_t* layer) {
    Shapes s;
    db.forEachEntity([&](const host::Entity& e) {
        if (e.layer != layer) return;
        if (std::holds_alternative<host::Polyline>(e.geometry)) ++s.polylines;
        if (std::holds_alternative<host::Line>(e.geometry)) ++s.lines;
        if (const auto* a = std::get_if<host::Arc>(&e.geometry)) s.arcRadii.push_back(a->radius);
    });
    return s;
}

class RoadDrawTest : public ::testing::Test {
protected:
    // The first road along the x axis, the second across it at x = 100.
    roadbase::DrawResult cross(const ROADPARAM& second, std::vector<Point3d> path = {{100, -100, 0}, {100, 100, 0}}) {
        EXPECT_TRUE(roadbase::DrawRoadPlan({{0, 0, 0}, {200, 0, 0}}, road(0), false).problem.empty());
        return roadbase::DrawRoadPlan(path, second, false);
    }

    host::testing::HostSession host_;
    addontest::AddonFolders folders_;
};

}  // namespace

TEST_F(RoadDrawTest, EachTreatmentCutsTheKerbsAndRedLinesAndJoinsTheCornersItsWay) {
    const struct {
        int type;
        std::size_t kerbArcs, redArcs;
        int chamfers;  // straight corner lines, kerb and red
    } cases[] = {{1, 0, 0, 0}, {2, 4, 4, 0}, {3, 4, 0, 4}, {4, 0, 0, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        host::testing::HostSession session;
        const roadbase::DrawResult drawn = cross(road(c.type));
        ASSERT_TRUE(drawn.problem.empty()) << fileutil::ToUtf8(drawn.problem);
        EXPECT_EQ(drawn.crossings, 1);
        const Shapes kerbs = shapesOn(session.db(), roadbase::kKerbLayer), reds = shapesOn(session.db(), roadbase::kRedLayer);
        EXPECT_EQ(kerbs.arcRadii.size(), c.kerbArcs);
        EXPECT_EQ(reds.arcRadii.size(), c.redArcs);
        EXPECT_EQ(kerbs.lines + reds.lines, c.chamfers);
        EXPECT_EQ(kerbs.polylines, 8) << "both roads' kerbs in two pieces each";
        EXPECT_EQ(reds.polylines, 8);
        for (double r : kerbs.arcRadii) EXPECT_DOUBLE_EQ(r, 20);
        for (double r : reds.arcRadii) EXPECT_DOUBLE_EQ(r, 17.5) << "concentric: the kerb radius less the sidewalk";
    }
}

TEST_F(RoadDrawTest, WithoutTreatmentTheLinesRunThroughAndARedLineRadiusGrowsByTheSidewalks) {
    cross(road(0));
    EXPECT_EQ(shapesOn(host_.db(), roadbase::kKerbLayer).polylines, 4);
    EXPECT_TRUE(shapesOn(host_.db(), roadbase::kKerbLayer).arcRadii.empty());

    host::testing::HostSession session;
    ROADPARAM red = road(2, 10);
    red.nCrossRadiusType = 1;
    cross(red);
    for (double r : shapesOn(session.db(), roadbase::kKerbLayer).arcRadii) EXPECT_DOUBLE_EQ(r, 12.5);
    for (double r : shapesOn(session.db(), roadbase::kRedLayer).arcRadii) EXPECT_DOUBLE_EQ(r, 10);
}

TEST_F(RoadDrawTest, TheTableGivesTheRadiusForTheTwoWidths) {
    EXPECT_DOUBLE_EQ(roadbase::TableCrossRadius(30, 20), 15) << "the shipped table: the narrower road's class";
    host_.db().variables().set(L"DIMLFAC", 0.001);
    EXPECT_DOUBLE_EQ(roadbase::TableCrossRadius(30000, 30000), 20000);
}

TEST_F(RoadDrawTest, InputThatCannotMakeARoadDrawsNothingAndSaysWhy) {
    const struct {
        std::vector<Point3d> path;
        const wchar_t* problem;
    } cases[] = {{{{0, 0, 0}}, L"道路中线至少需要两个点"},
                 {{{0, 0, 0}, {0, 0, 0}, {50, 0, 0}}, L"道路中线有长度为零的线段"},
                 {{{0, 0, 0}, {100, 0, 0}, {100, 50, 0}, {50, -50, 0}}, L"道路中线自相交"}};
    for (const auto& c : cases) {
        const std::size_t before = host_.db().modelSpaceEntityCount();
        const roadbase::DrawResult drawn = roadbase::DrawRoadPlan(c.path, road(3), false);
        EXPECT_EQ(drawn.problem, c.problem);
        EXPECT_TRUE(drawn.centre.isNull());
        EXPECT_EQ(host_.db().modelSpaceEntityCount(), before);
    }

    // A crossing 20 from the first road's end has no room for 50 m corners: the second road is not
    // drawn and the first keeps its lines whole.
    ASSERT_TRUE(roadbase::DrawRoadPlan({{0, 0, 0}, {200, 0, 0}}, road(0), false).problem.empty());
    const std::size_t before = host_.db().modelSpaceEntityCount();
    const roadbase::DrawResult drawn = roadbase::DrawRoadPlan({{180, -100, 0}, {180, 100, 0}}, road(3, 50), false);
    EXPECT_NE(drawn.problem.find(L"交叉口半径"), std::wstring::npos);
    EXPECT_EQ(host_.db().modelSpaceEntityCount(), before);
    EXPECT_EQ(shapesOn(host_.db(), roadbase::kKerbLayer).polylines, 2);
}

TEST_F(RoadDrawTest, WithTheAngleSwitchOnEachCornerTakesTheRadiusOfItsAngleAndTheCrossingIsMarked) {
    CRoadYQJRadiuOpr::SetRadiuType(1);
    ROADPARAM second = road(2);
    second.bMarkCorner = 1;
    // Across the first road at 60 degrees: two corners of 60, two of 120 degrees.
    const double c = std::cos(host::kPi / 3), s = std::sin(host::kPi / 3);
    ASSERT_TRUE(cross(second, {{100 - 100 * c, -100 * s, 0}, {100 + 100 * c, 100 * s, 0}}).problem.empty());
    std::vector<double> radii = shapesOn(host_.db(), roadbase::kKerbLayer).arcRadii;
    std::sort(radii.begin(), radii.end());
    const double acute = CRoadYQJRadiuOpr::AdjustRadius(20, 60), obtuse = CRoadYQJRadiuOpr::AdjustRadius(20, 120);
    EXPECT_DOUBLE_EQ(acute, 24) << "the shipped settings: two steps of 15 degrees from 75, 10% each";
    EXPECT_EQ(radii, (std::vector<double>{std::min(acute, obtuse), std::min(acute, obtuse), std::max(acute, obtuse), std::max(acute, obtuse)}));
    CRoadYQJRadiuOpr::SetRadiuType(0);
    std::vector<std::wstring> marks;
    host_.db().forEachEntity([&](const host::Entity& e) {
        if (const auto* t = std::get_if<host::Text>(&e.geometry)) marks.push_back(t->value);
    });
    EXPECT_EQ(marks, (std::vector<std::wstring>{L"JD1"}));
}
