// The spatial index answers what a scan of the boxes it was given answers, through every way of
// taking edits in: one by one, merged with the recent ones, packed anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>

#include "host/db/spatial_index.h"

using namespace host;

namespace {

// Boxes with whole coordinates: single precision holds them exactly, so the index's boxes are these.
struct IndexedBoxes {
    std::map<std::uint64_t, Box2d> boxes;  // what the entities' extents would be
    SpatialIndex index{[this](std::uint64_t h) { return boxes.at(h); }};
    std::uint64_t next = 1;

    void add(const Box2d& box) {
        boxes[next] = box;
        index.insert(next++);
    }
    void remove(std::uint64_t h) {
        index.remove(h, boxes.at(h));
        boxes.erase(h);
    }
    void move(std::uint64_t h, const Box2d& box) {
        index.remove(h, boxes.at(h));
        boxes[h] = box;
        index.insert(h);
    }

    std::vector<std::uint64_t> scan(const Box2d& w) const {
        std::vector<std::uint64_t> found;
        for (const auto& [h, b] : boxes)
            if (b.minX <= w.maxX && w.minX <= b.maxX && b.minY <= w.maxY && w.minY <= b.maxY) found.push_back(h);
        return found;
    }
    std::vector<std::uint64_t> query(const Box2d& w) const {
        std::vector<std::uint64_t> found;
        index.query(w, [&](std::uint64_t h) { found.push_back(h); });
        std::sort(found.begin(), found.end());
        return found;
    }
};

double boxDistance(const Box2d& b, const Point3d& p) {
    const double dx = std::max({b.minX - p.x, 0.0, p.x - b.maxX}), dy = std::max({b.minY - p.y, 0.0, p.y - b.maxY});
    return std::sqrt(dx * dx + dy * dy);
}

// Every live entry once, in order of distance, each told a distance no later one beats.
void expectNearestOrder(const IndexedBoxes& t, const Point3d& p) {
    std::vector<std::uint64_t> seen;
    double last = 0;
    t.index.nearest(p, [&](std::uint64_t h, double d) {
        EXPECT_GE(d, last) << "handle " << h;
        EXPECT_EQ(d, boxDistance(t.boxes.at(h), p)) << "handle " << h;
        last = d;
        seen.push_back(h);
        return true;
    });
    std::sort(seen.begin(), seen.end());
    std::vector<std::uint64_t> all;
    for (const auto& entry : t.boxes) all.push_back(entry.first);
    EXPECT_EQ(seen, all);
}

}  // namespace

TEST(SpatialIndex, AgreesWithAScanThroughInsertionsRemovalsAndRepacking) {
    IndexedBoxes t;
    std::mt19937 rng(5);
    auto coord = [&] { return static_cast<double>(std::uniform_int_distribution<int>(0, 999)(rng)); };
    auto size = [&] { return static_cast<double>(std::uniform_int_distribution<int>(0, 30)(rng)); };  // points and lines too
    auto box = [&] {
        const double x = coord(), y = coord();
        return Box2d{x, y, x + size(), y + size()};
    };
    // A live handle at random, or one of the latest added (held beside the packed tree, not in it).
    auto pick = [&](bool latest) {
        auto it = t.boxes.end();
        const auto span = static_cast<int>(latest ? std::min<std::size_t>(t.boxes.size(), 40) : t.boxes.size());
        std::advance(it, -1 - std::uniform_int_distribution<int>(0, span - 1)(rng));
        return it->first;
    };

    struct Step {
        const char* what;
        int adds, removes, moves;
        bool latest;  // removes and moves take the latest added
        std::uint64_t from = 0;  // the handles added start here (0: where they were)
    };
    const Step steps[] = {
        {"a drawing loaded", 2000, 0, 0, false},
        {"a few edits", 10, 10, 10, false},
        {"the newest removed and moved again", 20, 10, 10, true},
        {"past the newest few", 300, 20, 0, false},
        {"the recent ones removed and moved", 0, 30, 30, true},
        {"past a quarter of the packed", 600, 0, 0, false},
        {"most removed", 0, 2500, 0, false},
        {"grown again from few", 400, 0, 20, false},
        {"all removed", 0, 800, 0, false},
        {"added to an emptied index", 30, 5, 5, true},
        // Entries hold 32-bit handles until a wider one comes; the index then widens what it holds.
        {"near the end of 32-bit handles", 300, 10, 10, false, 0xFFFFFF00},
        {"beyond 32 bits", 300, 20, 20, false},
        {"beyond, removed and moved", 10, 40, 40, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.from) t.next = s.from;
        for (int i = 0; i < s.adds; ++i) t.add(box());
        for (int i = 0; i < s.removes && !t.boxes.empty(); ++i) t.remove(pick(s.latest));
        for (int i = 0; i < s.moves && !t.boxes.empty(); ++i) t.move(pick(s.latest), box());

        ASSERT_EQ(t.index.size(), t.boxes.size());
        for (int q = 0; q < 30; ++q) {
            const double x = coord(), y = coord();
            const Box2d w{x, y, x + 2 * size(), y + 2 * size()};
            ASSERT_EQ(t.query(w), t.scan(w)) << "window " << x << "," << y;
            t.index.query(w, [&](std::uint64_t h, const Box2d& b) {
                const Box2d& given = t.boxes.at(h);
                EXPECT_TRUE(b.minX == given.minX && b.minY == given.minY && b.maxX == given.maxX && b.maxY == given.maxY) << h;
            });
        }
        for (int q = 0; q < 3; ++q) expectNearestOrder(t, {coord(), coord(), 0});
    }
}

TEST(SpatialIndex, NearestStopsWhenTold) {
    IndexedBoxes t;
    for (int i = 0; i < 100; ++i) t.add({i * 10.0, 0, i * 10.0 + 1, 1});
    int visits = 0;
    t.index.nearest({0, 0, 0}, [&](std::uint64_t, double) { return ++visits < 5; });
    EXPECT_EQ(visits, 5);
}

TEST(SpatialIndex, EmptyIndexFindsNothing) {
    IndexedBoxes t;
    t.add(Box2d{});  // empty extents are not indexed
    EXPECT_EQ(t.index.size(), 0u);
    EXPECT_TRUE(t.query({-1e300, -1e300, 1e300, 1e300}).empty());
    t.index.nearest({0, 0, 0}, [](std::uint64_t h, double) -> bool { ADD_FAILURE() << "visited " << h; return true; });
}

// Extents beyond single precision are held as reaching to its end or to infinity: never lost, and
// the distances told stay bounds.
TEST(SpatialIndex, HugeAndInfiniteBoxes) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    IndexedBoxes t;
    t.add({-kInf, 5, kInf, 6});          // 1: a strip across everything
    t.add({1e300, 1e300, 2e300, 2e300});  // 2: far beyond float
    t.add({-2e300, -1, -1e300, 1});       // 3: far out the other way
    t.add({100, 0, 101, 1});              // 4
    struct Case {
        const char* what;
        Box2d window;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {"the strip, touched", {0, 0, 1, 5}, {1}},
        {"the strip, far out", {1e30, 5.5, 1e30, 5.5}, {1}},
        {"the far box", {1.5e300, 1.5e300, 1.6e300, 1.6e300}, {2}},
        {"the far box the other way", {-1.5e300, 0, -1.5e300, 0}, {3}},
        {"everything", {-kInf, -kInf, kInf, kInf}, {1, 2, 3, 4}},
        {"nothing near the origin", {0, 0, 1, 1}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(t.query(c.window), c.expected) << c.what;

    for (const Point3d& p : {Point3d{0, 0, 0}, Point3d{1e300, 0, 0}, Point3d{-1e300, 0, 0}}) {
        std::vector<std::uint64_t> order;
        double last = 0;
        t.index.nearest(p, [&](std::uint64_t h, double d) {
            EXPECT_GE(d, last);
            EXPECT_LE(d, boxDistance(t.boxes.at(h), p)) << "handle " << h << " from " << p.x;
            last = d;
            order.push_back(h);
            return true;
        });
        EXPECT_EQ(order.size(), 4u);
        if (p.x == 0) {
            EXPECT_EQ(order, (std::vector<std::uint64_t>{1, 4, 3, 2}));
        }
    }
}
