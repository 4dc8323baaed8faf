// Writes the add-on's sketches into a folder (the shipped data/system/ by default from CMake):
//   make_bitmaps <folder>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_bitmaps <folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const auto& [name, bytes] : sketch::AllPictures()) {
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::cerr << "cannot write " << (folder / name).string() << "\n";
            return 1;
        }
        std::cout << (folder / name).string() << "\n";
    }
    return 0;
}
