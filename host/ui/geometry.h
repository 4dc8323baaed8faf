#pragma once
// Pixel geometry of windows: points, sizes and rectangles. A rectangle's right and bottom edges are
// exclusive, so its width is right - left, as window rectangles have always been measured.

#include <algorithm>

namespace host::ui {

struct Point {
    int x = 0, y = 0;
    friend constexpr bool operator==(const Point&, const Point&) = default;
    constexpr Point operator+(Point o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(Point o) const { return {x - o.x, y - o.y}; }
};

struct Size {
    int cx = 0, cy = 0;
    friend constexpr bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;

    static constexpr Rect fromSize(int x, int y, int cx, int cy) { return {x, y, x + cx, y + cy}; }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr Size size() const { return {width(), height()}; }
    constexpr Point topLeft() const { return {left, top}; }
    constexpr Point bottomRight() const { return {right, bottom}; }
    constexpr Point center() const { return {(left + right) / 2, (top + bottom) / 2}; }
    constexpr bool isEmpty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    constexpr Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect offset(Point d) const { return offset(d.x, d.y); }
    constexpr Rect inflated(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    constexpr Rect deflated(int dx, int dy) const { return inflated(-dx, -dy); }
    constexpr Rect movedTo(int x, int y) const { return {x, y, x + width(), y + height()}; }
    // The common part; an empty rectangle at the origin when there is none.
    constexpr Rect intersect(const Rect& o) const {
        Rect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
        return r.isEmpty() ? Rect{} : r;
    }
    constexpr bool intersects(const Rect& o) const { return !intersect(o).isEmpty(); }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace host::ui
