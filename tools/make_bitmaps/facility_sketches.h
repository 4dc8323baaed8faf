#pragma once
// The sketches of the facility panels, compiled into the module as bitmap resources
// (module/resources/sketches/): one per parking way (eight small-car, five large-car), one per
// turnaround shape, the bell-mouth and the bus bay, each a line drawing that marks the dimensions
// the panel asks for; and the upgrade wizard's side picture.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sketch {

// group 0: the small-car ways 0 to 7; group 1: the large-car ways 0 to 4.
std::vector<std::uint8_t> ParkingPicture(int group, int way);
// shape 0 to 7.
std::vector<std::uint8_t> TurnaroundPicture(int shape);
std::vector<std::uint8_t> BellMouthPicture();
std::vector<std::uint8_t> BusBayPicture();
// The upgrade wizard's side picture: a hand-drawn road becoming a road entity.
std::vector<std::uint8_t> UpgradePicture();

// Every sketch with its file name, in the order written.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> AllFacilitySketches();

}  // namespace sketch
