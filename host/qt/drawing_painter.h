#pragma once
// Draws a drawing's model space onto a QPainter: only the entities whose extents meet the visible
// window (the database's spatial index), each in its layer's colour unless it has its own, nothing
// on a layer that is off or frozen; an entity smaller than a pixel is one pixel, a text too small to
// read is skipped. Block references draw their block's entities in place.

#include <QColor>
#include <QPainter>
#include <QPolygonF>

#include <string>
#include <unordered_map>

#include "host/db/database.h"
#include "host/qt/entity_looks.h"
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
    // looks, when given, keeps the entities' colours between redraws (see entity_looks.h).
    DrawingPainter(const Database& db, const ViewTransform& view, EntityLooks* looks = nullptr)
        : db_(db), view_(view), looks_(looks) {}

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
    // The points of a line, arc, circle or polyline in drawing units, fine enough at pixelsPerUnit;
    // false for other kinds.
    static bool outlineOf(const Entity& e, double pixelsPerUnit, QPolygonF& out);
    void refreshLooks();
    void setColor(QPainter& painter, const QColor& color);
    void drawShape(QPainter& painter, const Entity& e, const QTransform& toPixels, double scale, int depth);

    const Database& db_;
    const ViewTransform& view_;
    EntityLooks* looks_;
    QRgb penRgb_ = 0;
    QPolygonF outline_;  // one buffer for every shape's points  // the pen's colour, set only when it changes (0: not set yet)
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
