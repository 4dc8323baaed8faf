#pragma once
// One-pixel lines written straight into a 32-bit image, clipped to it: the shapes of a large drawing
// drawn entity after entity, where a painter's call per shape costs several times the pixels it sets.

#include <QImage>
#include <QPointF>

#include <cstddef>

namespace host::qt {

class PixelLines {
public:
    explicit PixelLines(QImage& image);
    // The polyline through points given in pixels.
    void polyline(const QPointF* points, std::size_t count, QRgb rgb);
    void line(QPointF a, QPointF b, QRgb rgb);

private:
    QRgb* pixels_;
    std::size_t stride_;
    int width_, height_;
};

}  // namespace host::qt
