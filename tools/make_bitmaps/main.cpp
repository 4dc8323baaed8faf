// Writes the add-on's sketches into a folder (the shipped data/system/ by default from CMake) and
// the facility panels' sketches into a second one (module/resources/sketches/):
//   make_bitmaps <folder> [<sketch folder>]
#include <filesystem>
#include <fstream>
#include <iostream>

#include "facility_sketches.h"
#include "pictures.h"

namespace {

bool writeAll(const std::filesystem::path& folder, const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& pictures) {
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : pictures) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "cannot write " << (folder / name).string() << "\n";
            return false;
        }
        std::cout << (folder / name).string() << "\n";
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_bitmaps <folder> [<sketch folder>]\n";
        return 2;
    }
    if (!writeAll(argv[1], sketch::AllPictures())) return 1;
    if (argc == 3 && !writeAll(argv[2], sketch::AllFacilitySketches())) return 1;
    return 0;
}
