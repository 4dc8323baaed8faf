#pragma once
// Where the drawing lies on the canvas: the drawing point at the canvas's centre and the pixels per
// drawing unit. Drawing y grows upwards, pixel y downwards.

#include <QPointF>
#include <QRectF>
#include <QSize>

#include "host/db/geometry.h"

namespace host::qt {

struct ViewTransform {
    double centerX = 0, centerY = 0;
    double scale = 1;  // pixels per drawing unit
    QSize size{1, 1};  // the canvas in pixels

    QPointF toPixels(double x, double y) const {
        return {size.width() / 2.0 + (x - centerX) * scale, size.height() / 2.0 - (y - centerY) * scale};
    }
    Point3d toDrawing(QPointF p) const {
        return {centerX + (p.x() - size.width() / 2.0) / scale, centerY - (p.y() - size.height() / 2.0) / scale, 0};
    }
    // The drawing's window the canvas shows.
    Box2d visibleWindow() const {
        const Point3d a = toDrawing(QPointF(0, 0));
        const Point3d b = toDrawing(QPointF(size.width(), size.height()));
        return Box2d::of(a, b);
    }
    // Zooms by factor keeping the drawing point under the pixel p where it is.
    void zoomAbout(QPointF p, double factor) {
        const Point3d under = toDrawing(p);
        scale *= factor;
        const Point3d now = toDrawing(p);
        centerX += under.x - now.x;
        centerY += under.y - now.y;
    }
    void panByPixels(QPointF delta) {
        centerX -= delta.x() / scale;
        centerY += delta.y() / scale;
    }
    // Shows the whole box with a margin of a twentieth on each side.
    void fit(const Box2d& box) {
        if (box.isEmpty()) return;
        centerX = (box.minX + box.maxX) / 2;
        centerY = (box.minY + box.maxY) / 2;
        const double w = std::max(box.maxX - box.minX, 1e-9), h = std::max(box.maxY - box.minY, 1e-9);
        scale = std::min(size.width() / w, size.height() / h) * 0.9;
    }
};

}  // namespace host::qt
