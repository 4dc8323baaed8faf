// The upgrade wizard's hand-drawn mode on generated drawings: roads of a centre line, two kerbs and
// two sidewalk edges, every line drawn in pieces (some backwards) with gaps below the tolerance.
// Timed: sorting the whole drawing by layer, joining and pairing (BuildupRoad), and the road and
// corner conversion that follows, as the upgrading page runs them. Run with 100,000 to 1,000,000
// pieces; the per-piece time shows the growth.
#include <benchmark/benchmark.h>

#include <random>

#include "addon/roadbase/road_base.h"
#include "host/db/database.h"
#include "host/db/documents.h"
#include "host/editor/editor.h"

namespace {

constexpr int kPiecesPerLine = 10;
constexpr int kLinesPerRoad = 5;
constexpr double kPieceLength = 50;
constexpr double kGap = 0.0005;  // below the tolerance of 0.001

// Fills the current drawing with roads enough for `pieces` pieces, in a square field.
void drawRoads(host::Database& db, std::int64_t pieces) {
    const std::int64_t roads = pieces / (kPiecesPerLine * kLinesPerRoad);
    const auto columns = static_cast<std::int64_t>(std::sqrt(static_cast<double>(roads) / 10)) + 1;
    db.addLayer(L"中线", 1);
    db.addLayer(L"车行道", 7);
    db.addLayer(L"人行道", 3);
    db.reserve(static_cast<std::size_t>(pieces) * 2);
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> half(4, 12), walk(2, 6);
    const double roadLength = kPiecesPerLine * kPieceLength;
    for (std::int64_t r = 0; r < roads; ++r) {
        const double x0 = static_cast<double>(r % columns) * (roadLength + 100);
        const double y0 = static_cast<double>(r / columns) * 60;
        const double lane = half(rng), outer = lane + walk(rng);
        const std::pair<const wchar_t*, double> lines[kLinesPerRoad] = {
            {L"中线", 0}, {L"车行道", lane}, {L"车行道", -lane}, {L"人行道", outer}, {L"人行道", -outer}};
        for (const auto& [layer, offset] : lines)
            for (int k = 0; k < kPiecesPerLine; ++k) {
                const host::Point3d a{x0 + k * kPieceLength + (k ? kGap : 0), y0 + offset, 0};
                const host::Point3d b{x0 + (k + 1) * kPieceLength, y0 + offset, 0};
                host::Entity e(k % 3 == 1 ? host::Line{b, a} : host::Line{a, b});
                e.layer = layer;
                db.addEntity(std::move(e));
            }
    }
}

void HandDrawnUpgrade(benchmark::State& state) {
    std::size_t built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        host::acDocManagerPtr()->closeAll();
        host::editor::editor().reset();
        host::Database& db = host::acDocManagerPtr()->open(L"roads.dxf").database();
        drawRoads(db, state.range(0));
        db.entitiesCrossingWindow(host::Box2d::of({0, 0, 0}, {1, 1, 0}));  // the drawing's own index, built as after reading
        state.ResumeTiming();

        ads_name all;
        acedSSGet(L"X", nullptr, nullptr, nullptr, all);
        ROADIDENTIFYPARAM param;
        param.bLayer = 1;
        param.strCenterLayer = L"中线";
        param.strLaneLayer = L"车行道";
        param.strWalkLayer = L"人行道";
        param.dMaxDistTol = 0.001;
        AcDbObjectIdArray list1, list2, list3, roads;
        SortRoadSS(all, list1, list2, list3, param, nullptr);
        BuildupRoad(roads, list1, list2, list3, param.dMaxDistTol, nullptr);
        TransToRoadLine(roads, nullptr);
        AcDbObjectIdArray corners = list1;
        corners.insert(corners.end(), list2.begin(), list2.end());
        corners.insert(corners.end(), list3.begin(), list3.end());
        TransToRoadYqj(corners, nullptr);
        acedSSFree(all);
        // The drawing's index takes the changes at its next query (a redraw): part of the work.
        db.entitiesCrossingWindow(host::Box2d::of({0, 0, 0}, {1, 1, 0}));
        built = roads.size();
    }
    state.counters["roads"] = static_cast<double>(built);
    state.counters["per_piece"] = benchmark::Counter(static_cast<double>(state.range(0)) * static_cast<double>(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(HandDrawnUpgrade)->Arg(100'000)->Arg(300'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(1)->Complexity(benchmark::oNLogN);

}  // namespace

BENCHMARK_MAIN();
