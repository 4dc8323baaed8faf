#pragma once
// A bitmap: the bytes of a BMP file (as a resource or a file holds them) with the size read from its
// header. Copies share the bytes. A null bitmap is what a failed load gives.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "host/ui/geometry.h"

namespace host::ui {

class Bitmap {
public:
    Bitmap() = default;
    // Null unless the bytes are a BMP file with a sane header.
    static Bitmap fromBmp(std::vector<std::uint8_t> bytes, std::wstring name = {});
    static Bitmap fromFile(const std::filesystem::path& path);

    bool isNull() const { return !data_; }
    explicit operator bool() const { return !isNull(); }
    int width() const { return width_; }
    int height() const { return height_; }
    Size size() const { return {width_, height_}; }
    int bitsPerPixel() const { return bpp_; }
    const std::wstring& name() const { return name_; }
    std::span<const std::uint8_t> bytes() const;
    friend bool operator==(const Bitmap& a, const Bitmap& b) { return a.data_ == b.data_; }

private:
    std::shared_ptr<const std::vector<std::uint8_t>> data_;
    int width_ = 0, height_ = 0, bpp_ = 0;
    std::wstring name_;
};

}  // namespace host::ui
