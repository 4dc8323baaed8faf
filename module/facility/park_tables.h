#pragma once
// The parking lot panel's tables: the car classes, the parking ways of each class group, the design
// modes, and the stall geometry (B, L, S, S2 in metres) by car class and way.

#include <span>
#include <string_view>

namespace roaddesignui::park {

// Stall spacing B along the aisle, stall band width L, aisle width S (S1 where there is a departure
// aisle) and departure aisle width S2, in metres.
struct StallGeometry {
    double B, L, S, S2;
};

inline constexpr int kCarClasses = 4;
inline constexpr int kWaysPerClass = 8;

std::span<const std::wstring_view> CarClasses();
std::span<const std::wstring_view> DesignModes();
// The ways of a car class's group (classes 0 and 1: eight small-car ways; 2 and 3: five large-car
// ways); none for any other class.
std::span<const std::wstring_view> ParkWays(int carClass);
// The table's cell; all zero outside it (a large-car class's rows 5 to 7, any other class or way).
StallGeometry Stall(int carClass, int way);
// Whether the way has a departure aisle S2 of its own: the large-car ways other than 0.
bool HasDepartureAisle(int carClass, int way);
// The resource id of the way's sketch: the group (class / 2) and the way index.
int SketchId(int carClass, int way);

}  // namespace roaddesignui::park
