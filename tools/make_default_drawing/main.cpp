// Writes roadui's default drawing into a folder (data/drawings/ from CMake):  make_default_drawing <folder>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "default_drawing.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_default_drawing <folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    const std::string text = sitedrawing::DefaultDrawing();
    if (text.empty()) {
        std::cerr << "cannot make the default drawing\n";
        return 1;
    }
    const std::filesystem::path file = folder / sitedrawing::kFileName;
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) {
        std::cerr << "cannot write " << file.string() << "\n";
        return 1;
    }
    std::cout << file.string() << "\n";
    return 0;
}
