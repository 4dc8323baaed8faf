#pragma once
// Draws a drawing's model space onto a QPainter: only the entities whose extents meet the visible
// window (the database's spatial index), each in its layer's colour unless it has its own, nothing
// on a layer that is off or frozen; an entity smaller than a pixel is one pixel, a text too small to
// read is skipped. Block references draw their block's entities in place.

#include <QColor>
#include <QPainter>

#include <string>
#include <unordered_map>

#include "host/db/database.h"
#include "host/qt/view_transform.h"

namespace host::qt {

struct DrawStats {
    std::size_t considered = 0;  // entities the index handed over
    std::size_t drawn = 0;       // drawn at their shape
    std::size_t points = 0;      // drawn as a pixel (those under a pixel already drawn are passed over)
    std::size_t hidden = 0;      // on a layer that is off or frozen
};

class DrawingPainter {
public:
    DrawingPainter(const Database& db, const ViewTransform& view) : db_(db), view_(view) {}

    // Draws onto image (the canvas's pixels; the painter is open on it).
    DrawStats draw(QPainter& painter, QImage& image);
    // Draws one entity highlighted (a selection, the pick under the cursor).
    void drawHighlighted(QPainter& painter, const Entity& e, const QColor& color);

private:
    struct LayerLook {
        QColor color;
        bool visible = true;
    };
    const LayerLook& layerOf(const Entity& e);
    QColor colorOf(const Entity& e, const QColor* byBlock);
    void drawShape(QPainter& painter, const Entity& e, const QTransform& toPixels, double scale, int depth);

    const Database& db_;
    const ViewTransform& view_;
    // By layer name: entities read from a file share a name's string only when the reader made
    // them share it, so the string's address is no key.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::wstring_view s) const { return std::hash<std::wstring_view>{}(s); }
    };
    std::unordered_map<std::wstring, LayerLook, NameHash, std::equal_to<>> layers_;
    const std::wstring* lastName_ = nullptr;
    const LayerLook* lastLook_ = nullptr;
};

}  // namespace host::qt
