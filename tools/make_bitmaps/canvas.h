#pragma once
// A small raster canvas for the add-on's sketches: filled rectangles, lines, circles by pixel tests, a
// stroke font for labels, and 24-bit BMP output. Everything is integer or correctly rounded
// arithmetic (no trigonometry), so the same program writes the same bytes every time.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sketch {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

class Canvas {
public:
    Canvas(int width, int height, Rgb background);

    int width() const { return width_; }
    int height() const { return height_; }
    void set(int x, int y, Rgb c);  // outside the canvas: nothing
    Rgb at(int x, int y) const;

    // [x0, x1) × [y0, y1)
    void fillRect(int x0, int y0, int x1, int y1, Rgb c);
    // A straight line with a square brush of the given thickness.
    void line(int x0, int y0, int x1, int y1, Rgb c, int thickness = 1);
    // Dashes of `dash` pixels with gaps of `gap` along a horizontal or vertical line.
    void dashedLine(int x0, int y0, int x1, int y1, Rgb c, int dash, int gap, int thickness = 1);
    void fillCircle(int cx, int cy, int radius, Rgb c);
    // An arrow head at (x, y) pointing along (dx, dy) (any length), legs of `size` pixels.
    void arrowHead(int x, int y, int dx, int dy, int size, Rgb c);
    // Text in the stroke font: capitals A, B, C, D, L, R, S and W, small r, digits 1 to 3 and "-";
    // (x, y) is the top left, `unit` pixels per grid step (a glyph is 4 by 6 steps).
    void text(std::string_view s, int x, int y, int unit, Rgb c, int thickness = 1);
    static int textWidth(std::string_view s, int unit);

    // The canvas as a 24-bit BMP file.
    std::vector<std::uint8_t> bmp() const;

private:
    int width_, height_;
    std::vector<Rgb> pixels_;
};

}  // namespace sketch
