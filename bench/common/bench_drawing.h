#pragma once
// The drawing the benchmarks measure: lines, arcs, light polylines with a bulge and texts in equal
// parts, at random over a site of 20 km, on four layers, one entity in ten with extended data, and the
// dialogs' stored records. The same seed gives the same drawing in every benchmark.

#include "host/db/database.h"

namespace bench {

inline constexpr double kBenchSite = 20'000;  // drawing units each way

void AddBenchDrawing(host::Database& db, int entities);

}  // namespace bench
