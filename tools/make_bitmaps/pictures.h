#pragma once
// The add-on's sketches: the four board layouts of a road ("RoadBk1.bmp" to "RoadBk4.bmp") and the
// roundabout with its dimensions R, W, W1, W2 and r ("环岛.bmp"), as BMP file bytes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sketch {

// boards: 1 to 4. A plan of the road running up the picture, its parts left to right as the board
// dialogs list them.
std::vector<std::uint8_t> RoadBoardPicture(int boards);
std::vector<std::uint8_t> RoundaboutPicture();

// Every picture with its file name (UTF-8), in the order written.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> AllPictures();

}  // namespace sketch
