#include "module/facility/park_tables.h"

#include "module/resources/resource.h"

namespace roaddesignui::park {

namespace {

constexpr std::wstring_view kCarClassNames[] = {L"小型车类I", L"小型车类II", L"大型车类I", L"大型车类II"};
constexpr std::wstring_view kDesignModes[] = {L"按停车场长宽", L"按停车场车位数"};
constexpr std::wstring_view kSmallWays[] = {L"平行前进停车",   L"30度前进停车", L"45度前进停车", L"45度交叉前进停车",
                                            L"60度前进停车",   L"60度后退停车", L"90度前进停车", L"90度后退停车"};
constexpr std::wstring_view kLargeWays[] = {L"平行后退发车", L"30度前进发车", L"45度前进发车", L"60度前进发车", L"90度前进发车"};

// By car class, then way; a large-car class's rows 5 to 7 are never chosen.
constexpr StallGeometry kStalls[kCarClasses][kWaysPerClass] = {
    {{9.5, 3.3, 4.0, 0}, {6.6, 6.1, 5.0, 0}, {4.7, 6.9, 5.0, 0}, {4.7, 5.8, 5.0, 0},
     {3.8, 7.3, 6.0, 0}, {3.8, 7.3, 5.5, 0}, {3.3, 6.5, 10.0, 0}, {3.3, 6.5, 7.0, 0}},
    {{7.5, 2.8, 4.0, 0}, {5.6, 5.2, 4.0, 0}, {4.0, 5.9, 4.0, 0}, {4.0, 4.9, 4.0, 0},
     {3.2, 6.2, 5.0, 0}, {3.2, 6.2, 4.5, 0}, {2.8, 5.5, 9.5, 0}, {2.8, 5.5, 6.0, 0}},
    {{15.4, 3.6, 4.5, 0}, {7.2, 8.8, 4.0, 5.5}, {5.1, 10.6, 6.5, 6.0}, {4.2, 11.7, 9.0, 7.0}, {3.6, 11.4, 12.0, 11.9}, {}, {}, {}},
    {{13.2, 3.5, 4.5, 0}, {7.0, 7.6, 4.0, 5.0}, {4.95, 9.0, 6.0, 5.5}, {4.0, 9.75, 8.0, 6.5}, {3.5, 9.2, 10.0, 9.7}, {}, {}, {}},
};

bool smallCars(int carClass) { return carClass == 0 || carClass == 1; }
bool largeCars(int carClass) { return carClass == 2 || carClass == 3; }

}  // namespace

std::span<const std::wstring_view> CarClasses() { return kCarClassNames; }
std::span<const std::wstring_view> DesignModes() { return kDesignModes; }

std::span<const std::wstring_view> ParkWays(int carClass) {
    if (smallCars(carClass)) return kSmallWays;
    if (largeCars(carClass)) return kLargeWays;
    return {};
}

StallGeometry Stall(int carClass, int way) {
    if (carClass < 0 || carClass >= kCarClasses || way < 0 || way >= kWaysPerClass) return {};
    return kStalls[carClass][way];
}

bool HasDepartureAisle(int carClass, int way) { return largeCars(carClass) && way != 0; }

int SketchId(int carClass, int way) {
    if (smallCars(carClass) && way >= 0 && way < static_cast<int>(std::size(kSmallWays))) return IDB_SKETCH_PARK_SMALL0 + way;
    if (largeCars(carClass) && way >= 0 && way < static_cast<int>(std::size(kLargeWays))) return IDB_SKETCH_PARK_LARGE0 + way;
    return 0;
}

}  // namespace roaddesignui::park
