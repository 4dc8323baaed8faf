#include "host/qt/pixel_lines.h"

#include <cmath>
#include <cstdlib>

namespace host::qt {

namespace {

// Cuts the segment to [0, w) x [0, h) (Liang-Barsky); false when nothing of it is inside.
bool clip(double& x0, double& y0, double& x1, double& y1, double w, double h) {
    double t0 = 0, t1 = 1;
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0, w - x0, y0, h - y0};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) {
            if (t > t1) return false;
            if (t > t0) t0 = t;
        } else {
            if (t < t0) return false;
            if (t < t1) t1 = t;
        }
    }
    const double sx = x0, sy = y0;
    x0 = sx + t0 * dx;
    y0 = sy + t0 * dy;
    x1 = sx + t1 * dx;
    y1 = sy + t1 * dy;
    return true;
}

}  // namespace

PixelLines::PixelLines(QImage& image)
    : pixels_(reinterpret_cast<QRgb*>(image.bits())),
      stride_(static_cast<std::size_t>(image.bytesPerLine() / 4)),
      width_(image.width()),
      height_(image.height()) {}

void PixelLines::line(QPointF a, QPointF b, QRgb rgb) {
    double x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return;
    // Just inside the far edges, so that a pixel index never reaches the width or the height.
    if (!clip(x0, y0, x1, y1, width_ - 1e-6, height_ - 1e-6)) return;
    int x = static_cast<int>(x0), y = static_cast<int>(y0);
    const int xe = static_cast<int>(x1), ye = static_cast<int>(y1);
    const int dx = std::abs(xe - x), dy = -std::abs(ye - y);
    const int sx = x < xe ? 1 : -1, sy = y < ye ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        pixels_[static_cast<std::size_t>(y) * stride_ + static_cast<std::size_t>(x)] = rgb;
        if (x == xe && y == ye) return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
}

void PixelLines::polyline(const QPointF* points, std::size_t count, QRgb rgb) {
    if (count == 1) line(points[0], points[0], rgb);
    for (std::size_t i = 1; i < count; ++i) line(points[i - 1], points[i], rgb);
}

}  // namespace host::qt
