// Interactive queries on a drawing of 1,000,000 mixed entities, each beside a full scan of the same
// drawing that answers the same question: query by application, crossing window, nearest entity.
#include <benchmark/benchmark.h>

#include <random>

#include "host/db/database.h"

using namespace host;

namespace {

constexpr int kEntities = 1'000'000;
constexpr double kSite = 20'000;  // metres on a side

// Built on the first call, which each benchmark makes before its timed loop, so construction is
// never timed; the heap database lives until the process ends and is shared by all six benchmarks.
Database& drawing() {
    static Database* db = [] {
        auto* d = new Database;
        std::mt19937 rng(42);
        std::uniform_real_distribution<double> coord(0, kSite), step(-15, 15), bulge(-1, 1);
        for (int i = 0; i < kEntities; ++i) {
            const Point3d a{coord(rng), coord(rng), 0};
            Entity e;
            // i % 5 picks the kind, so the five kinds come in equal parts of 200,000.
            switch (i % 5) {
            case 0: e.geometry = Line{a, {a.x + step(rng), a.y + step(rng), 0}}; break;
            // Every arc sweeps the same fixed angles, 0 to 2.
            case 1: e.geometry = Arc{a, std::abs(step(rng)) + 1, 0, 2}; break;
            case 2: e.geometry = Circle{a, std::abs(step(rng)) + 0.5}; break;
            case 3: {
                Polyline p;
                for (int k = 0; k < 4; ++k) p.vertices.push_back({{a.x + 5 * k, a.y + step(rng), 0}, bulge(rng)});
                e.geometry = std::move(p);
                break;
            }
            case 4: {
                Text t;
                t.position = a;
                t.value = L"K0+100";
                e.geometry = std::move(t);
                break;
            }
            }
            // Multiples of 10 are also multiples of 5, so only lines carry extended data: 50,000
            // with KS_ROAD_ZX (i % 20 == 0) and 50,000 with QS_HDMBH.
            if (i % 10 == 0) e.setXData(i % 20 == 0 ? L"KS_ROAD_ZX" : L"QS_HDMBH", {{1000, std::wstring(L"A")}});
            d->addEntity(std::move(e));
        }
        d->entitiesCrossingWindow(Box2d::of({0, 0, 0}, {1, 1, 0}));  // build the index before timing
        return d;
    }();
    return *db;
}

// The corner's range stops 200 short of the site's edge, so the 200 × 150 window always lies
// inside it.
Box2d viewWindow(std::mt19937& rng) {
    std::uniform_real_distribution<double> coord(0, kSite - 200);
    const Point3d a{coord(rng), coord(rng), 0};
    return Box2d::of(a, {a.x + 200, a.y + 150, 0});
}

void ByApplicationIndexed(benchmark::State& state) {
    const Database& db = drawing();
    for (auto _ : state) benchmark::DoNotOptimize(db.entitiesWithXData(L"KS_ROAD_ZX"));
    // Counted once after the loop, so the count is not part of the timed work.
    state.counters["found"] = static_cast<double>(db.entitiesWithXData(L"KS_ROAD_ZX").size());
}

void ByApplicationScan(benchmark::State& state) {
    const Database& db = drawing();
    for (auto _ : state) {
        std::vector<ObjectId> ids;
        db.forEachEntity([&](const Entity& e) {
            if (e.xdataOf(L"KS_ROAD_ZX")) ids.push_back(e.id());
        });
        benchmark::DoNotOptimize(ids);
    }
}

void CrossingWindowIndexed(benchmark::State& state) {
    const Database& db = drawing();
    // The scan uses the same seed, so both benchmarks query the same sequence of windows.
    std::mt19937 rng(1);
    for (auto _ : state) benchmark::DoNotOptimize(db.entitiesCrossingWindow(viewWindow(rng)));
}

void CrossingWindowScan(benchmark::State& state) {
    const Database& db = drawing();
    std::mt19937 rng(1);
    for (auto _ : state) {
        const Box2d w = viewWindow(rng);
        std::vector<ObjectId> ids;
        db.forEachEntity([&](const Entity& e) {
            if (e.crossesWindow(w)) ids.push_back(e.id());
        });
        benchmark::DoNotOptimize(ids);
    }
}

void NearestIndexed(benchmark::State& state) {
    const Database& db = drawing();
    // Seed 2 is shared with the scan, so both look up the same points.
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> coord(0, kSite);
    for (auto _ : state) benchmark::DoNotOptimize(db.nearestEntity({coord(rng), coord(rng), 0}));
}

void NearestScan(benchmark::State& state) {
    const Database& db = drawing();
    std::mt19937 rng(2);
    std::uniform_real_distribution<double> coord(0, kSite);
    for (auto _ : state) {
        const Point3d p{coord(rng), coord(rng), 0};
        // 1e300 stands for nothing found yet; entities with no closest point are skipped. The scan
        // keeps only the distance, not which entity gave it.
        double best = 1e300;
        db.forEachEntity([&](const Entity& e) {
            if (auto q = e.closestPointTo(p)) best = std::min(best, distance2d(*q, p));
        });
        benchmark::DoNotOptimize(best);
    }
}

}  // namespace

// Indexed queries report in microseconds and scans in milliseconds, matching their expected scale.
BENCHMARK(ByApplicationIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(ByApplicationScan)->Unit(benchmark::kMillisecond);
BENCHMARK(CrossingWindowIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(CrossingWindowScan)->Unit(benchmark::kMillisecond);
BENCHMARK(NearestIndexed)->Unit(benchmark::kMicrosecond);
BENCHMARK(NearestScan)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
