/*
 * Fills a database with the drawing the benchmarks share: four layers, one registered application,
 * `entities` entities cycling through line, arc, polyline and text, some carrying extended data,
 * then two named dictionaries holding xrecords. The fixed seed makes every call with the same
 * count produce the same entities in the same order.
 */
#include "bench_drawing.h"

#include <cmath>
#include <random>
#include <string>

namespace bench {

using namespace host;

void AddBenchDrawing(Database& db, int entities) {
    std::mt19937 rng(7);
    // Coordinates span the whole site, step bounds each piece to within 15 units of its start, and
    // angle covers about a full turn.
    std::uniform_real_distribution<double> coord(0, kBenchSite), step(-15, 15), angle(0, 6.28), bulge(-1, 1);
    const wchar_t* layers[] = {L"道路中线", L"ROAD", L"红线", L"0"};
    for (const wchar_t* l : layers) db.addLayer(l, 3);
    // The application is registered before any entity's extended data refers to it.
    db.registerApplication(L"QD_DLLX");
    const SharedName application(L"QD_DLLX");
    for (int i = 0; i < entities; ++i) {
        const Point3d a{coord(rng), coord(rng), 0};
        Entity e;
        switch (i % 4) {
        case 0: e.geometry = Line{a, {a.x + step(rng), a.y + step(rng), 0}}; break;
        case 1: e.geometry = Arc{a, std::abs(step(rng)) + 1, angle(rng), angle(rng)}; break;
        case 2: {
            Polyline p;
            // Vertices are 5 units apart in x, and only the segment leaving the second vertex
            // bends.
            for (int k = 0; k < 4; ++k) p.vertices.push_back({{a.x + 5 * k, a.y + step(rng), 0}, k == 1 ? bulge(rng) : 0});
            e.geometry = std::move(p);
            break;
        }
        default: {
            Text t;
            t.position = a;
            t.height = 3.5;
            // Texts fall on i = 3, 7, 11, …; i % 8 == 3 picks every other one (3, 11, 19) for the
            // station value.
            t.value = (i % 8 == 3) ? L"K12+340.5" : L"人民路 主干路";
            e.geometry = std::move(t);
        }
        }
        // The layer uses the same i % 4 as the kind, so every line lands on the first layer, every
        // arc on ROAD, and so on.
        e.layer = layers[i % 4];
        // Multiples of 10 give i % 4 of only 0 or 2 (0, 10, 20, 30 → 0, 2, 0, 2), so only lines
        // and polylines carry extended data.
        if (i % 10 == 0)
            e.xdata.push_back({application, {{1000, std::wstring(L"主干路")}, {1070, std::int16_t{2}}, {1040, 7.5}, {1071, std::int32_t{i}}}});
        db.addEntity(std::move(e));
    }
    const ObjectId records = db.ensureDictionary(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    db.setXrecord(records, L"ROADPARAM", {{70, std::int16_t{1}}, {70, std::int16_t{2}}, {40, 7.0}, {40, 3.5}, {40, -1.0},
                                          {1, std::wstring(L"交叉口")}, {1, std::wstring(L"人民路")}});
    // All four keys receive the same record.
    for (const wchar_t* key : {L"PARKPARAMXREC", L"HARBORPARAMXREC", L"TURNAROUNDPARAMXREC", L"ROADTRANSECTPARAMXREC"})
        db.setXrecord(records, key, {{90, std::int32_t{40}}, {40, 2.5}, {40, 12.0}, {1, std::wstring(L"默认")}});
    db.setXrecord(db.ensureDictionary(db.namedObjectsDictionary(), L"ROAD_DATA"), L"REPAIR", {{1000, std::wstring(L"是")}});
}

}  // namespace bench
