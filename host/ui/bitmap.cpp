#include "host/ui/bitmap.h"

#include <fstream>
#include <iterator>

#include "host/db/utf8.h"

namespace host::ui {
namespace {

std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

Bitmap Bitmap::fromBmp(std::vector<std::uint8_t> bytes, std::wstring name) {
    // File header (14 bytes: "BM", size, reserved, pixel offset) then an info header of at least
    // 12 (core) or 40 bytes.
    if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M') return {};
    const std::uint32_t infoSize = le32(bytes, 14);
    const std::uint32_t pixelOffset = le32(bytes, 10);
    int w = 0, h = 0, bpp = 0;
    if (infoSize == 12) {
        w = le16(bytes, 18);
        h = le16(bytes, 20);
        bpp = le16(bytes, 24);
    } else if (infoSize >= 40 && bytes.size() >= 14 + 40) {
        w = static_cast<std::int32_t>(le32(bytes, 18));
        h = static_cast<std::int32_t>(le32(bytes, 22));
        bpp = le16(bytes, 28);
        if (h < 0) h = -h;  // top-down rows
    } else {
        return {};
    }
    if (w <= 0 || h <= 0 || w > 65535 || h > 65535 || pixelOffset > bytes.size()) return {};
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return {};
    Bitmap bmp;
    bmp.width_ = w;
    bmp.height_ = h;
    bmp.bpp_ = bpp;
    bmp.name_ = std::move(name);
    bmp.data_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return bmp;
}

Bitmap Bitmap::fromFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The name from the path's own bytes (UTF-8): no conversion through the locale, which may not
    // know the characters.
    return fromBmp(std::move(bytes), host::fromUtf8(path.filename().native()));
}

std::span<const std::uint8_t> Bitmap::bytes() const {
    if (!data_) return {};
    return {data_->data(), data_->size()};
}

}  // namespace host::ui
