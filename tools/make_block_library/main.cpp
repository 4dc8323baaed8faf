// Writes the elevation block libraries into a folder (the shipped standards set's
// 图例图库/SysLib2k/道路图库/ by default from CMake):  make_block_library <folder>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "block_library.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_block_library <folder>\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const auto& [name, text] : blocklib::AllLibraries()) {
        if (text.empty()) {
            std::cerr << "cannot make " << name << "\n";
            return 1;
        }
        std::ofstream out(folder / name, std::ios::binary);
        out << text;
        if (!out) {
            std::cerr << "cannot write " << (folder / name).string() << "\n";
            return 1;
        }
        std::cout << (folder / name).string() << "\n";
    }
    return 0;
}
