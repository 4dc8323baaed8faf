// The indexed queries answer exactly what a full scan of the drawing answers.
#include <gtest/gtest.h>

#include <random>

#include "drawing_builder.h"

using namespace host;
using namespace host::testing;

namespace {

std::vector<ObjectId> scanCrossing(const Database& db, const Box2d& w) {
    std::vector<ObjectId> ids;
    db.forEachEntity([&](const Entity& e) {
        if (e.crossesWindow(w)) ids.push_back(e.id());
    });
    return ids;
}

double scanNearestDistance(const Database& db, const Point3d& p) {
    double best = 1e300;
    db.forEachEntity([&](const Entity& e) {
        if (auto q = e.closestPointTo(p)) best = std::min(best, distance2d(*q, p));
    });
    return best;
}

}  // namespace

TEST(Queries, CrossingWindowFollowsTheCurveNotItsBox) {
    Database db;
    const ObjectId diagonal = add(db, line(pt(100, 0), pt(110, 10)));
    const ObjectId quarter = add(db, arc(pt(0, 0), 10, 0, 90));    // box spans (0,0)-(10,10)
    const ObjectId ring = add(db, circle(pt(50, 50), 10));
    const ObjectId bent = add(db, polyline({{20, 0, 1}, {30, 0, 0}}));  // half circle below the chord

    struct Case {
        const char* what;
        Box2d window;
        std::vector<ObjectId> expected;
    };
    const Case cases[] = {
        {"line passes through, no end inside", Box2d::of(pt(104, 4), pt(106, 6)), {diagonal}},
        {"inside the arc's box but off the arc", Box2d::of(pt(1, 1), pt(3, 3)), {}},
        {"arc crosses the window edge", Box2d::of(pt(6, 6), pt(9, 9)), {quarter}},
        {"window wholly inside the circle", Box2d::of(pt(48, 48), pt(52, 52)), {}},
        {"circle passes through", Box2d::of(pt(58, 48), pt(62, 52)), {ring}},
        {"bulge swings below the chord", Box2d::of(pt(24, -6), pt(26, -4)), {bent}},
        {"above the chord of the bulge", Box2d::of(pt(24, 1), pt(26, 3)), {}},
    };
    for (const Case& c : cases) EXPECT_EQ(db.entitiesCrossingWindow(c.window), c.expected) << c.what;
}

TEST(Queries, NearestEntityMeasuresToTheCurve) {
    Database db;
    add(db, line(pt(0, -5), pt(100, -5)));
    const ObjectId bent = add(db, polyline({{0, 10, 0}, {40, 10, 1}, {60, 10, 0}}));  // dips to y=0 at x=50
    const auto hit = db.nearestEntity(pt(50, 1.5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, bent) << "the bulge's low point is nearer than the line";
    EXPECT_NEAR(hit->distance, 1.5, 1e-9);
    EXPECT_NEAR(hit->point.y, 0, 1e-9);

    const auto filtered = db.nearestEntity(pt(50, 1.5), [&](const Entity& e) { return e.id() != bent; });
    ASSERT_TRUE(filtered);
    EXPECT_NEAR(filtered->distance, 6.5, 1e-9);
    EXPECT_FALSE(Database().nearestEntity(pt(0, 0))) << "an empty drawing has no nearest entity";
}

TEST(Queries, IndexesFollowEditsErasuresAndXData) {
    Database db;
    const ObjectId id = add(db, line(pt(0, 0), pt(1, 0)).withXData(L"ROAD", {{1000, std::wstring(L"a")}}));
    EXPECT_EQ(db.entitiesWithXData(L"road"), std::vector{id});
    {
        EntityWriter w = db.openEntity(id);
        w->geometry = Line{pt(100, 100), pt(101, 100)};
        w->removeXData(L"ROAD");
        w->setXData(L"OTHER", {});
    }
    EXPECT_TRUE(db.entitiesWithXData(L"ROAD").empty());
    EXPECT_EQ(db.entitiesWithXData(L"OTHER"), std::vector{id});
    EXPECT_TRUE(db.entitiesCrossingWindow(Box2d::of(pt(-1, -1), pt(2, 1))).empty());
    EXPECT_EQ(db.entitiesCrossingWindow(Box2d::of(pt(99, 99), pt(102, 101))), std::vector{id});
    db.erase(id);
    EXPECT_TRUE(db.entitiesWithXData(L"OTHER").empty());
    EXPECT_FALSE(db.nearestEntity(pt(100, 100)));

    const ObjectId block = db.addBlock(L"TREE");
    db.addEntity(Entity(Circle{pt(0, 0), 1}), block);
    EXPECT_TRUE(db.entitiesCrossingWindow(Box2d::of(pt(-2, -2), pt(2, 2))).empty()) << "block definitions are not model space";
}

TEST(Queries, AgreeWithAFullScanOnARandomDrawing) {
    Database db;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(0, 1000), len(-20, 20), bulge(-2, 2);
    for (int i = 0; i < 3000; ++i) {
        const double x = coord(rng), y = coord(rng);
        switch (i % 4) {
        case 0: add(db, line(pt(x, y), pt(x + len(rng), y + len(rng)))); break;
        case 1: add(db, arc(pt(x, y), std::abs(len(rng)) + 1, coord(rng), coord(rng))); break;
        case 2: add(db, circle(pt(x, y), std::abs(len(rng)) + 0.5)); break;
        case 3: add(db, polyline({{x, y, bulge(rng)}, {x + len(rng), y + len(rng), bulge(rng)}, {x + len(rng), y, 0}})); break;
        }
    }
    for (int q = 0; q < 200; ++q) {
        const Point3d a = pt(coord(rng), coord(rng));
        const Box2d w = Box2d::of(a, pt(a.x + 40 * std::abs(len(rng)), a.y + 40 * std::abs(len(rng))));
        ASSERT_EQ(db.entitiesCrossingWindow(w), scanCrossing(db, w));
        const Point3d p = pt(coord(rng), coord(rng));
        ASSERT_NEAR(db.nearestEntity(p)->distance, scanNearestDistance(db, p), 1e-9);
    }
}

// A national grid's coordinates (hundreds of kilometres out), where the index's single-precision
// boxes are coarser than the drawing's detail: windows and nearest entities still answer exactly what
// a full scan answers, and a window that only touches an entity finds it.
TEST(Queries, AgreeWithAFullScanFarFromTheOrigin) {
    Database db;
    std::mt19937 rng(11);
    const double x0 = 512345.678, y0 = 3456789.012;
    std::uniform_real_distribution<double> offset(0, 2), len(-0.01, 0.01);
    for (int i = 0; i < 2000; ++i) {
        const Point3d a = pt(x0 + offset(rng), y0 + offset(rng));
        add(db, line(a, pt(a.x + len(rng), a.y + len(rng))));
    }
    for (int q = 0; q < 300; ++q) {
        const Point3d a = pt(x0 + offset(rng), y0 + offset(rng));
        const Box2d w = Box2d::of(a, pt(a.x + 0.003, a.y + 0.003));
        ASSERT_EQ(db.entitiesCrossingWindow(w), scanCrossing(db, w));
        const Point3d p = pt(x0 + offset(rng), y0 + offset(rng));
        ASSERT_EQ(db.nearestEntity(p)->distance, scanNearestDistance(db, p));
    }
    const ObjectId tiny = add(db, line(pt(x0 + 5, y0 + 5), pt(x0 + 5.0001, y0 + 5)));
    EXPECT_EQ(db.entitiesCrossingWindow(Box2d::of(pt(x0 + 5.0001, y0 + 4), pt(x0 + 6, y0 + 6))), std::vector{tiny});
    EXPECT_EQ(db.entitiesCrossingWindow(Box2d::of(pt(x0 + 4, y0 + 4), pt(x0 + 5, y0 + 5))), std::vector{tiny});
}

// The index takes each entity's extents: they hold every point of the curve and reach no further.
TEST(Queries, ExtentsHugArcsAndBulges) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> coord(-50, 50), angle(-7, 7), bulge(-3, 3), radius(0.5, 20);
    auto expectHugs = [](const Box2d& box, const ArcSpan& arc, const char* what, int i) {
        Box2d sampled;
        double sweep = normalizeAngle(arc.endAngle - arc.startAngle);
        if (sweep == 0 && arc.endAngle != arc.startAngle) sweep = 2 * kPi;
        constexpr int kSamples = 20000;
        for (int k = 0; k <= kSamples; ++k) sampled.include(arc.pointAt(arc.startAngle + sweep * k / kSamples));
        const double slack = arc.radius * (1 - std::cos(2 * kPi / kSamples)) + 1e-9;
        SCOPED_TRACE(std::string(what) + " #" + std::to_string(i));
        EXPECT_LE(box.minX, sampled.minX + 1e-9);
        EXPECT_LE(box.minY, sampled.minY + 1e-9);
        EXPECT_GE(box.maxX, sampled.maxX - 1e-9);
        EXPECT_GE(box.maxY, sampled.maxY - 1e-9);
        EXPECT_GE(box.minX, sampled.minX - slack);
        EXPECT_GE(box.minY, sampled.minY - slack);
        EXPECT_LE(box.maxX, sampled.maxX + slack);
        EXPECT_LE(box.maxY, sampled.maxY + slack);
    };
    for (int i = 0; i < 200; ++i) {
        const ArcSpan arc{pt(coord(rng), coord(rng)), radius(rng), angle(rng), angle(rng)};
        expectHugs(arc.bounds(), arc, "arc", i);
        const Point3d a = pt(coord(rng), coord(rng)), b = pt(coord(rng), coord(rng));
        const double bu = i % 10 == 0 ? (i % 20 == 0 ? 1.0 : -1.0) : bulge(rng);  // half circles too
        expectHugs(bulgeBounds(a, b, bu), *bulgeArc(a, b, bu), "bulge", i);
    }
    const ArcSpan fullTurn{pt(0, 0), 2, 0, 2 * kPi};
    EXPECT_EQ(fullTurn.bounds().minX, -2);
    EXPECT_EQ(fullTurn.bounds().maxY, 2);
}
