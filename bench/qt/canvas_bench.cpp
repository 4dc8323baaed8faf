// The canvas's redraw on a 1280 x 800 view of a drawing like the DXF benchmark's (lines, arcs,
// polylines with bulges, texts, on four layers over a 20 km site): at full extents, and zoomed in to
// a window of 1% of the extents' area and to one of 1% of their side. Entities come through the spatial index; those under a pixel
// are plotted as one, in the colour the canvas keeps for each entity from one redraw to the next.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <map>
#include <memory>

#include "bench_drawing.h"
#include "host/db/database.h"
#include "host/qt/drawing_painter.h"
#include "host/qt/view_transform.h"

using namespace host;

namespace {

constexpr double kSite = bench::kBenchSite;

std::unique_ptr<Database> build(int entities) {
    auto db = std::make_unique<Database>();
    bench::AddBenchDrawing(*db, entities);
    db->entitiesCrossingWindow(Box2d::of({0, 0, 0}, {1, 1, 0}));  // the index is built before timing
    return db;
}

const Database& drawing(int entities) {
    static std::map<int, std::unique_ptr<Database>> built;
    auto& db = built[entities];
    if (!db) db = build(entities);
    return *db;
}

// The colours the canvas keeps from one redraw to the next, one table per drawing.
qt::EntityLooks& looksOf(int entities) {
    static std::map<int, qt::EntityLooks> kept;
    return kept[entities];
}

void redraw(benchmark::State& state, double sideFraction) {
    const Database& db = drawing(static_cast<int>(state.range(0)));
    qt::ViewTransform view;
    view.size = QSize(1280, 800);
    const double side = kSite * sideFraction;
    view.fit(Box2d::of({kSite / 2 - side / 2, kSite / 2 - side / 2, 0}, {kSite / 2 + side / 2, kSite / 2 + side / 2, 0}));
    QImage image(view.size, QImage::Format_RGB32);
    qt::EntityLooks& looks = looksOf(static_cast<int>(state.range(0)));
    qt::DrawStats stats;
    for (auto _ : state) {
        image.fill(Qt::black);
        QPainter painter(&image);
        qt::DrawingPainter painterOfDrawing(db, view, &looks);
        stats = painterOfDrawing.draw(painter, image);
    }
    state.counters["considered"] = static_cast<double>(stats.considered);
    state.counters["drawn"] = static_cast<double>(stats.drawn);
    state.counters["as_points"] = static_cast<double>(stats.points);
}

// The first redraw after an edit: the table of colours rebuilt, then the view at full extents.
void BM_RedrawFullExtentsAfterAnEdit(benchmark::State& state) {
    const Database& db = drawing(static_cast<int>(state.range(0)));
    qt::ViewTransform view;
    view.size = QSize(1280, 800);
    view.fit(Box2d::of({0, 0, 0}, {kSite, kSite, 0}));
    QImage image(view.size, QImage::Format_RGB32);
    for (auto _ : state) {
        qt::EntityLooks looks;  // as stale as after an edit
        image.fill(Qt::black);
        QPainter painter(&image);
        qt::DrawingPainter painterOfDrawing(db, view, &looks);
        benchmark::DoNotOptimize(painterOfDrawing.draw(painter, image));
    }
}

void BM_RedrawFullExtents(benchmark::State& state) { redraw(state, 1.0); }
// A tenth of the side: a hundredth of the area.
void BM_RedrawZoomedToOnePercent(benchmark::State& state) { redraw(state, 0.1); }
// A hundredth of the side.
void BM_RedrawZoomedToOnePercentOfTheSide(benchmark::State& state) { redraw(state, 0.01); }

BENCHMARK(BM_RedrawFullExtentsAfterAnEdit)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawFullExtents)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawZoomedToOnePercent)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawZoomedToOnePercentOfTheSide)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);  // fonts for the texts
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
