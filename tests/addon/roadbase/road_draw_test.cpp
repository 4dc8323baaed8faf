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
        if (e.geometry.is<host::Polyline>()) ++s.polylines;
        if (e.geometry.is<host::Line>()) ++s.lines;
        if (const auto* a = e.geometry.getIf<host::Arc>()) s.arcRadii.push_back(a->radius);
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
        if (const auto* t = e.geometry.getIf<host::Text>()) marks.push_back(t->value);
    });
    EXPECT_EQ(marks, (std::vector<std::wstring>{L"JD1"}));
}

namespace {

// The radii of the arcs the polylines of a layer hold, smallest first.
std::vector<double> bendRadiiOn(const host::Database& db, const wchar_t* layer) {
    std::vector<double> radii;
    db.forEachEntity([&](const host::Entity& e) {
        const auto* pl = e.geometry.getIf<host::Polyline>();
        if (e.layer != layer || !pl) return;
        for (std::size_t i = 0; i + 1 < pl->vertices.size(); ++i)
            if (const auto arc = host::bulgeArc(pl->vertices[i].point, pl->vertices[i + 1].point, pl->vertices[i].bulge))
                radii.push_back(std::round(arc->radius * 1e6) / 1e6);
    });
    std::sort(radii.begin(), radii.end());
    return radii;
}

// The road of road(), turning left by 90 degrees at (100, 0), its centre line rounded.
ROADPARAM curved(int basis, double radius, int cornerType = 5) {
    ROADPARAM r = road(0);
    r.nCornerType = static_cast<std::uint16_t>(cornerType);
    r.nTurnRadiusType = static_cast<std::uint16_t>(basis);
    r.dTurnRadius = radius;
    return r;
}
const std::vector<Point3d> kBend{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};

}  // namespace

TEST_F(RoadDrawTest, ARoundedCornerTreatmentJoinsTheLegsWithAnArcThatEveryLineFollows) {
    // Half widths: red lines 15, kerbs 12.5; the bend turns left, so the left lines are inside.
    const struct {
        int cornerType, basis;
        double centreRadius;  // 0: a sharp bend
    } cases[] = {{5, 0, 30}, {2, 1, 42.5}, {13, 2, 45}, {0, 0, 0}, {1, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cornerType * 10 + c.basis);
        host::testing::HostSession session;
        const roadbase::DrawResult drawn = roadbase::DrawRoadPlan(kBend, curved(c.basis, 30, c.cornerType), false);
        ASSERT_TRUE(drawn.problem.empty()) << fileutil::ToUtf8(drawn.problem);
        const double r = c.centreRadius;
        if (r == 0) {
            EXPECT_TRUE(bendRadiiOn(session.db(), roadbase::kCentreLayer).empty());
            EXPECT_TRUE(bendRadiiOn(session.db(), roadbase::kRedLayer).empty());
            continue;
        }
        EXPECT_EQ(bendRadiiOn(session.db(), roadbase::kCentreLayer), std::vector<double>{r});
        EXPECT_EQ(bendRadiiOn(session.db(), roadbase::kRedLayer), (std::vector<double>{r - 15, r + 15}));
        EXPECT_EQ(bendRadiiOn(session.db(), roadbase::kKerbLayer), (std::vector<double>{r - 12.5, r + 12.5}));
    }
}

TEST_F(RoadDrawTest, AnArcThatDoesNotFitItsLegsOrTheRoadDrawsNothing) {
    const struct {
        std::vector<Point3d> path;
        double radius;
        const wchar_t* problem;
    } cases[] = {{kBend, 120, L"转角半径120过大，转角曲线超出了第1段直线的长度"},
                 // Two bends on a 100 leg: tangents of 60 each do not fit.
                 {{{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, 60, L"转角曲线超出了第2段直线的长度"},
                 {kBend, 10, L"转角半径10小于道路的半宽"},
                 {{{0, 0, 0}, {100, 0, 0}, {0, 0.0001, 0}}, 30, L"道路中线在第1个转角处折返"}};
    for (const auto& c : cases) {
        const std::size_t before = host_.db().modelSpaceEntityCount();
        const roadbase::DrawResult drawn = roadbase::DrawRoadPlan(c.path, curved(0, c.radius), false);
        EXPECT_NE(drawn.problem.find(c.problem), std::wstring::npos) << fileutil::ToUtf8(drawn.problem);
        EXPECT_TRUE(drawn.centre.isNull());
        EXPECT_EQ(host_.db().modelSpaceEntityCount(), before);
    }
}

TEST_F(RoadDrawTest, ARoadCrossesACurvedRoadOnAStraightLegButNotOnItsArc) {
    ASSERT_TRUE(roadbase::DrawRoadPlan(kBend, curved(0, 30), false).problem.empty());
    // Across the first leg (straight to x = 70) at x = 35: cut and cornered; the arcs are kept whole.
    const roadbase::DrawResult straight = roadbase::DrawRoadPlan({{35, -100, 0}, {35, 100, 0}}, road(2), false);
    ASSERT_TRUE(straight.problem.empty()) << fileutil::ToUtf8(straight.problem);
    EXPECT_EQ(straight.crossings, 1);
    EXPECT_EQ(shapesOn(host_.db(), roadbase::kKerbLayer).arcRadii.size(), 4u);
    EXPECT_EQ(bendRadiiOn(host_.db(), roadbase::kKerbLayer), (std::vector<double>{17.5, 42.5}));

    // Through the bend's arc (it runs from (70, 0) to (100, 30)): refused, nothing drawn.
    const std::size_t before = host_.db().modelSpaceEntityCount();
    const roadbase::DrawResult onArc = roadbase::DrawRoadPlan({{60, 40, 0}, {120, -20, 0}}, road(2), false);
    EXPECT_EQ(onArc.problem, L"交叉口位于道路的曲线段上(道路只在直线段上相交)");
    EXPECT_EQ(host_.db().modelSpaceEntityCount(), before);
}

TEST_F(RoadDrawTest, ACurvedRoadIsDrawnAgainFromItsLegsWithTheNewRadius) {
    const roadbase::DrawResult first = roadbase::DrawRoadPlan(kBend, curved(0, 30), false);
    ASSERT_TRUE(first.problem.empty());
    const roadbase::DrawResult again = roadbase::RegenerateRoad(first.centre, curved(0, 50), false);
    ASSERT_TRUE(again.problem.empty()) << fileutil::ToUtf8(again.problem);
    EXPECT_EQ(bendRadiiOn(host_.db(), roadbase::kCentreLayer), std::vector<double>{50});
    const auto* centre = host_.db().entity(again.centre)->geometry.getIf<host::Polyline>();
    ASSERT_NE(centre, nullptr);
    EXPECT_NEAR(centre->vertices.front().point.x, 0, 1e-9);
    EXPECT_NEAR(centre->vertices.back().point.y, 100, 1e-9) << "the legs' ends stay where they were picked";
    EXPECT_EQ(bendRadiiOn(host_.db(), roadbase::kRedLayer), (std::vector<double>{35, 65}));
}

TEST_F(RoadDrawTest, ARoadDrawnAgainNarrowerOrWiderIsCutAndCorneredAnewOnBothRoads) {
    // Both roads 30 m with kerbs 12.5 from their centre lines; one is drawn again with carriageways
    // of `motor`, its kerbs then 1 + motor out.
    const struct {
        bool first;  // the road along x, drawn first; else the one across it
        double motor;
    } cases[] = {{true, 6.5}, {true, 16.5}, {false, 6.5}, {false, 16.5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << " " << c.motor);
        host::testing::HostSession session;
        const roadbase::DrawResult along = roadbase::DrawRoadPlan({{0, 0, 0}, {200, 0, 0}}, road(2), false);
        const roadbase::DrawResult across = roadbase::DrawRoadPlan({{100, -100, 0}, {100, 100, 0}}, road(2), false);
        ROADPARAM changed = road(2);
        changed.dLeftMotor = changed.dRightMotor = c.motor;
        const roadbase::DrawResult again = roadbase::RegenerateRoad(c.first ? along.centre : across.centre, changed, false);
        ASSERT_TRUE(again.problem.empty()) << fileutil::ToUtf8(again.problem);
        const double kerbAlong = c.first ? 1 + c.motor : 12.5, kerbAcross = c.first ? 12.5 : 1 + c.motor;

        // Each kerb stops where its corner arcs begin: 20 beyond the other road's kerb.
        std::vector<double> gapsAlong, gapsAcross;
        int arcs = 0;
        session.db().forEachEntity([&](const host::Entity& e) {
            if (e.layer != roadbase::kKerbLayer) return;
            if (const auto* a = e.geometry.getIf<host::Arc>()) {
                ++arcs;
                EXPECT_NEAR(std::fabs(a->center.x - 100), kerbAcross + 20, 1e-9);
                EXPECT_NEAR(std::fabs(a->center.y), kerbAlong + 20, 1e-9);
            }
            const auto* pl = e.geometry.getIf<host::Polyline>();
            if (!pl) return;
            const Point3d a = pl->vertices.front().point, b = pl->vertices.back().point;
            if (std::fabs(a.y - b.y) < 1e-9) gapsAlong.push_back(std::min(std::fabs(a.x - 100), std::fabs(b.x - 100)));
            else gapsAcross.push_back(std::min(std::fabs(a.y), std::fabs(b.y)));
        });
        EXPECT_EQ(arcs, 4);
        ASSERT_EQ(gapsAlong.size(), 4u);
        ASSERT_EQ(gapsAcross.size(), 4u);
        for (double g : gapsAlong) EXPECT_NEAR(g, kerbAcross + 20, 1e-9);
        for (double g : gapsAcross) EXPECT_NEAR(g, kerbAlong + 20, 1e-9);
    }
}

namespace {

// A T-junction at x = 100 on the road along x: corners of 20 on the joined side, the far kerb of
// the through road whole, its near kerb stopping at the corners (20 beyond the joining road's kerb)
// and the joining road's kerbs stopping 20 beyond the through road's kerb.
void measureJoin(const host::Database& db, double side, double throughKerb, double joiningKerb = 12.5) {
    std::vector<double> nearSide, farSide, joiningEnds;
    int kerbArcs = 0, redArcs = 0;
    db.forEachEntity([&](const host::Entity& e) {
        if (const auto* a = e.geometry.getIf<host::Arc>()) {
            ++(e.layer == roadbase::kKerbLayer ? kerbArcs : redArcs);
            EXPECT_GT(a->center.y * side, 0) << "the corners lie on the joined side";
        }
        const auto* pl = e.geometry.getIf<host::Polyline>();
        if (e.layer != roadbase::kKerbLayer || !pl) return;
        const Point3d a = pl->vertices.front().point, b = pl->vertices.back().point;
        if (std::fabs(a.y - b.y) > 1e-9) joiningEnds.push_back(std::min(std::fabs(a.y), std::fabs(b.y)));
        else (a.y * side > 0 ? nearSide : farSide).push_back(std::fabs(a.x - b.x));
    });
    EXPECT_EQ(kerbArcs, 2);
    EXPECT_EQ(redArcs, 2);
    EXPECT_EQ(farSide, std::vector<double>{200}) << "the far kerb runs through";
    ASSERT_EQ(nearSide.size(), 2u);
    for (double length : nearSide) EXPECT_NEAR(length, 100 - joiningKerb - 20, 1e-9) << "the near kerb stops at the corners";
    ASSERT_EQ(joiningEnds.size(), 2u);
    for (double end : joiningEnds) EXPECT_NEAR(end, throughKerb + 20, 1e-9);
}

}  // namespace

TEST_F(RoadDrawTest, ARoadEndingOnAnotherJoinsItWithTwoCornersOnItsSideAlsoWhenEitherIsDrawnAgain) {
    // The through road along x, 30 m; the joining road at x = 100, ending on the through road's
    // centre line or inside its red lines.
    const struct {
        const char* name;
        std::vector<Point3d> joining;
        bool joiningFirst;  // drawn before the through road
        double side;        // of the through road it joins from
    } cases[] = {{"ends on the centre line", {{100, -100, 0}, {100, 0, 0}}, false, -1},
                 {"ends inside the red lines", {{100, 100, 0}, {100, 8, 0}}, false, +1},
                 {"starts on the centre line", {{100, 0, 0}, {100, -100, 0}}, false, -1},
                 {"the through road drawn across its end", {{100, -100, 0}, {100, 0, 0}}, true, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host::testing::HostSession session;
        const std::vector<Point3d> through{{0, 0, 0}, {200, 0, 0}};
        const roadbase::DrawResult first = roadbase::DrawRoadPlan(c.joiningFirst ? c.joining : through, road(0), false);
        const roadbase::DrawResult second = roadbase::DrawRoadPlan(c.joiningFirst ? through : c.joining, road(2), false);
        ASSERT_TRUE(second.problem.empty()) << fileutil::ToUtf8(second.problem);
        EXPECT_EQ(second.crossings, 1);
        measureJoin(session.db(), c.side, 12.5);

        // The through road drawn again narrower, kerbs 7.5 out: the joining road's kerbs follow.
        ROADPARAM narrower = road(2);
        narrower.dLeftMotor = narrower.dRightMotor = 6.5;
        const roadbase::DrawResult again = roadbase::RegenerateRoad(c.joiningFirst ? second.centre : first.centre, narrower, false);
        ASSERT_TRUE(again.problem.empty()) << fileutil::ToUtf8(again.problem);
        measureJoin(session.db(), c.side, 7.5);

        // The joining road drawn again narrower too: the through road's near kerb closes up.
        const roadbase::DrawResult joining = roadbase::RegenerateRoad(c.joiningFirst ? first.centre : second.centre, narrower, false);
        ASSERT_TRUE(joining.problem.empty()) << fileutil::ToUtf8(joining.problem);
        measureJoin(session.db(), c.side, 7.5, 7.5);
    }
}

TEST_F(RoadDrawTest, GreenLinesRunOutsideTheRedLinesAndStopAtTheOtherRoadsRedLines) {
    ROADPARAM first = road(0), second = road(2);
    first.dLeftGreen = first.dRightGreen = second.dLeftGreen = second.dRightGreen = 5;
    ASSERT_TRUE(roadbase::DrawRoadPlan({{0, 0, 0}, {200, 0, 0}}, first, false).problem.empty());
    ASSERT_TRUE(roadbase::DrawRoadPlan({{100, -100, 0}, {100, 100, 0}}, second, false).problem.empty());
    std::vector<double> ends;
    host_.db().forEachEntity([&](const host::Entity& e) {
        const auto* pl = e.geometry.getIf<host::Polyline>();
        if (e.layer != roadbase::kGreenLayer || !pl) return;
        const Point3d a = pl->vertices.front().point, b = pl->vertices.back().point;
        const bool along = std::fabs(a.y - b.y) < 1e-9;
        EXPECT_NEAR(along ? std::fabs(a.y) : std::fabs(a.x - 100), 20, 1e-9) << "5 beyond the red line";
        ends.push_back(along ? std::min(std::fabs(a.x - 100), std::fabs(b.x - 100)) : std::min(std::fabs(a.y), std::fabs(b.y)));
    });
    ASSERT_EQ(ends.size(), 8u) << "each road's two green lines in two pieces";
    for (double end : ends) EXPECT_NEAR(end, 15, 1e-9);
}

TEST_F(RoadDrawTest, WithTheTangentLengthSwitchOnTheParameterIsTheDistanceToTheTangentPoints) {
    CRoadYQJRadiuOpr::SetViewTriAngle(1);
    // Across the first road at 60 degrees: corners of 60 and 120 degrees, each 20 from its tangent points.
    const double c = std::cos(host::kPi / 3), s = std::sin(host::kPi / 3);
    const roadbase::DrawResult drawn = cross(road(2), {{100 - 100 * c, -100 * s, 0}, {100 + 100 * c, 100 * s, 0}});
    CRoadYQJRadiuOpr::SetViewTriAngle(0);
    ASSERT_TRUE(drawn.problem.empty()) << fileutil::ToUtf8(drawn.problem);
    std::vector<double> radii = shapesOn(host_.db(), roadbase::kKerbLayer).arcRadii;
    std::sort(radii.begin(), radii.end());
    const double acute = 20 * std::tan(host::kPi / 6), obtuse = 20 * std::tan(host::kPi / 3);
    ASSERT_EQ(radii.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(radii[i], i < 2 ? acute : obtuse, 1e-9);
}
