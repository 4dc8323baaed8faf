#include "canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace sketch {

Canvas::Canvas(int width, int height, Rgb background)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), background) {}

void Canvas::set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
}

Rgb Canvas::at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }

void Canvas::fillRect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) set(x, y, c);
}

void Canvas::line(int x0, int y0, int x1, int y1, Rgb c, int thickness) {
    // Bresenham's walk, stamping a square brush at every step.
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    int err = dx + dy;
    while (true) {
        for (int by = lo; by <= hi; ++by)
            for (int bx = lo; bx <= hi; ++bx) set(x0 + bx, y0 + by, c);
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) err += dy, x0 += sx;
        if (e2 <= dx) err += dx, y0 += sy;
    }
}

void Canvas::dashedLine(int x0, int y0, int x1, int y1, Rgb c, int dash, int gap, int thickness) {
    const bool vertical = x0 == x1;
    const int from = vertical ? std::min(y0, y1) : std::min(x0, x1);
    const int to = vertical ? std::max(y0, y1) : std::max(x0, x1);
    for (int s = from; s <= to; s += dash + gap) {
        const int e = std::min(s + dash - 1, to);
        if (vertical) line(x0, s, x0, e, c, thickness);
        else line(s, y0, e, y0, c, thickness);
    }
}

void Canvas::fillCircle(int cx, int cy, int radius, Rgb c) {
    for (int y = -radius; y <= radius; ++y)
        for (int x = -radius; x <= radius; ++x)
            if (x * x + y * y <= radius * radius) set(cx + x, cy + y, c);
}

void Canvas::arrowHead(int x, int y, int dx, int dy, int size, Rgb c) {
    // Legs at 45 degrees to the reversed direction, reduced to the eight compass directions.
    const int ux = dx == 0 ? 0 : (dx > 0 ? 1 : -1), uy = dy == 0 ? 0 : (dy > 0 ? 1 : -1);
    // The reversed direction turned by +45 and -45 degrees.
    const int bx = -ux, by = -uy;
    const std::pair<int, int> legs[] = {{bx - by, by + bx}, {bx + by, by - bx}};
    for (auto [lx, ly] : legs) {
        const int n = std::max(std::abs(lx), std::abs(ly));
        line(x, y, x + lx * size / n, y + ly * size / n, c);
    }
}

namespace {

struct Glyph {
    char ch;
    std::vector<std::vector<std::pair<int, int>>> strokes;  // polylines on a 4 × 6 grid, y down
};

const std::vector<Glyph>& glyphs() {
    static const std::vector<Glyph> g = {
        {'R', {{{0, 6}, {0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {0, 3}}, {{2, 3}, {4, 6}}}},
        {'W', {{{0, 0}, {1, 6}, {2, 2}, {3, 6}, {4, 0}}}},
        {'r', {{{0, 3}, {0, 6}}, {{0, 4}, {1, 3}, {3, 3}, {4, 4}}}},
        {'1', {{{1, 1}, {2, 0}, {2, 6}}, {{1, 6}, {3, 6}}}},
        {'2', {{{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 6}, {4, 6}}}},
        {'-', {{{0, 3}, {4, 3}}}},
        {'3', {{{0, 0}, {4, 0}, {2, 2}, {4, 3}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
        {'A', {{{0, 6}, {2, 0}, {4, 6}}, {{1, 4}, {3, 4}}}},
        {'B', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 4}, {3, 3}, {0, 3}}, {{0, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}}}},
        {'C', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 5}, {1, 6}, {3, 6}, {4, 5}}}},
        {'D', {{{0, 0}, {0, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {0, 0}}}},
        {'L', {{{0, 0}, {0, 6}, {4, 6}}}},
        {'S', {{{4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}}}},
    };
    return g;
}

}  // namespace

int Canvas::textWidth(std::string_view s, int unit) {
    return s.empty() ? 0 : static_cast<int>(s.size()) * 6 * unit - 2 * unit;
}

void Canvas::text(std::string_view s, int x, int y, int unit, Rgb c, int thickness) {
    for (char ch : s) {
        for (const Glyph& g : glyphs()) {
            if (g.ch != ch) continue;
            for (const auto& stroke : g.strokes)
                for (std::size_t i = 1; i < stroke.size(); ++i)
                    line(x + stroke[i - 1].first * unit, y + stroke[i - 1].second * unit, x + stroke[i].first * unit,
                         y + stroke[i].second * unit, c, thickness);
        }
        x += 6 * unit;
    }
}

std::vector<std::uint8_t> Canvas::bmp() const {
    const int rowBytes = (width_ * 3 + 3) / 4 * 4;
    const std::uint32_t imageSize = static_cast<std::uint32_t>(rowBytes * height_);
    const std::uint32_t fileSize = 14 + 40 + imageSize;
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) {
        out.push_back(static_cast<std::uint8_t>(v));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    auto u32 = [&](std::uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    out.push_back('B');
    out.push_back('M');
    u32(fileSize);
    u32(0);
    u32(14 + 40);
    u32(40);  // BITMAPINFOHEADER
    u32(static_cast<std::uint32_t>(width_));
    u32(static_cast<std::uint32_t>(height_));  // positive: rows bottom up
    u16(1);
    u16(24);
    u32(0);  // no compression
    u32(imageSize);
    u32(2835);  // 72 dots per inch
    u32(2835);
    u32(0);
    u32(0);
    for (int y = height_ - 1; y >= 0; --y) {
        for (int x = 0; x < width_; ++x) {
            const Rgb p = at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
        for (int pad = width_ * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

}  // namespace sketch
