/*
 * Draws the visible part of a drawing's model space into a canvas image. Entities under one pixel
 * are written straight into the image bits. Lines, arcs, circles and polylines are sampled into
 * one shared point buffer and drawn through PixelLines. Texts and block references go through the
 * QPainter. When an EntityLooks table is given, it is rebuilt only when stale; each draw then uses
 * it for colours, entity pointers and hatch outlines. Caches for layers and for the pen colour
 * persist between entities, so the painter must stay open on the same image for the whole draw.
 */
#include "host/qt/drawing_painter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "host/db/tables.h"
#include "host/dxf/hatch_boundary.h"
#include "host/qt/aci_colors.h"
#include "host/qt/pixel_lines.h"

namespace host::qt {

namespace {

// drawShape stops at this nesting depth, which also ends a block that references itself.
constexpr int kMaxBlockDepth = 8;
// How many shapes ahead of the one being drawn the loop asks the cache to load.
constexpr std::size_t kPrefetchAhead = 8;

// The entity's cache lines from its start to its geometry.
void prefetch(const Entity* e) {
    // This assumes 64-byte cache lines: one prefetch per line, up to the line holding the start of
    // geometry.
    const auto* p = reinterpret_cast<const char*>(e);
    const auto* end = reinterpret_cast<const char*>(&e->geometry) + 64;
    for (; p < end; p += 64) __builtin_prefetch(p);
}
// Fonts are set to this pixel size and then scaled by height over cap height, so layout is
// independent of the zoom.
constexpr double kTextEm = 100;  // texts are laid out at this em and scaled to their height

// Points along an arc, counter-clockwise from a0 to a1, fine enough that no chord is longer than
// a few pixels at the given pixels per unit.
void appendArc(QPolygonF& out, double cx, double cy, double r, double a0, double a1, double pixelsPerUnit) {
    while (a1 < a0) a1 += 2 * std::numbers::pi;
    // For example, a full circle of radius 10 at 2 pixels per unit is about 125.7 pixels long,
    // giving 31 steps of about 4 pixels; short arcs still get 4 steps and long ones at most 256.
    const double sweep = a1 - a0;
    const double pixels = r * sweep * pixelsPerUnit;
    const int steps = std::clamp(static_cast<int>(pixels / 4), 4, 256);
    // Starting at 0 includes both ends, so the arc gives steps + 1 points.
    for (int i = 0; i <= steps; ++i) {
        const double a = a0 + sweep * i / steps;
        out << QPointF(cx + r * std::cos(a), cy + r * std::sin(a));
    }
}

// The segment from a to b with a bulge (tan of a quarter of the included angle; positive turns
// counter-clockwise), as points after a.
void appendBulge(QPolygonF& out, const Point3d& a, const Point3d& b, double bulge, double pixelsPerUnit) {
    // The caller already holds a, so a straight segment adds only b.
    if (std::abs(bulge) < 1e-9) {
        out << QPointF(b.x, b.y);
        return;
    }
    const double chord = std::hypot(b.x - a.x, b.y - a.y);
    // Coincident ends add nothing, which avoids dividing by a zero chord below.
    if (chord < 1e-12) return;
    const double angle = 4 * std::atan(bulge);  // included angle, counter-clockwise when positive
    // For example, bulge 1 on a chord of 2 gives angle pi, radius 2·2/4 = 1 and offset 0: a
    // semicircle centred on the chord's middle.
    const double r = chord * (1 + bulge * bulge) / (4 * std::abs(bulge));
    const double offset = chord * (1 - bulge * bulge) / (4 * bulge);  // centre from the chord's middle, leftwards
    // The centre lies on the chord's left normal (-dy, dx)/chord, at the signed offset, so a
    // negative offset falls to the right.
    const double cx = (a.x + b.x) / 2 - (b.y - a.y) / chord * offset;
    const double cy = (a.y + b.y) / 2 + (b.x - a.x) / chord * offset;
    // The signed angle is added to a's angle, so a negative bulge sweeps clockwise to b.
    const double start = std::atan2(a.y - cy, a.x - cx);
    const int steps = std::clamp(static_cast<int>(r * std::abs(angle) * pixelsPerUnit / 4), 4, 256);
    // The loop starts at 1 so a is not repeated, and at i = steps it lands on b.
    for (int i = 1; i <= steps; ++i) {
        const double t = start + angle * i / steps;
        out << QPointF(cx + r * std::cos(t), cy + r * std::sin(t));
    }
}

}  // namespace

// out is cleared first; an empty polyline still returns true, with no points.
bool DrawingPainter::outlineOf(const Entity& e, double pixelsPerUnit, QPolygonF& out) {
    out.clear();
    if (const auto* line = e.geometry.getIf<Line>()) {
        out << QPointF(line->start.x, line->start.y) << QPointF(line->end.x, line->end.y);
    } else if (const auto* circle = e.geometry.getIf<Circle>()) {
        appendArc(out, circle->center.x, circle->center.y, circle->radius, 0, 2 * std::numbers::pi, pixelsPerUnit);
    } else if (const auto* arc = e.geometry.getIf<Arc>()) {
        appendArc(out, arc->center.x, arc->center.y, arc->radius, arc->startAngle, arc->endAngle, pixelsPerUnit);
    } else if (const auto* pl = e.geometry.getIf<Polyline>()) {
        const auto& v = pl->vertices;
        if (v.empty()) return true;
        out << QPointF(v[0].point.x, v[0].point.y);
        // An open polyline of n vertices has n − 1 segments; a closed one adds the last one back
        // to vertex 0 through the modulo.
        const std::size_t segments = pl->closed ? v.size() : v.size() - 1;
        for (std::size_t i = 0; i < segments; ++i) appendBulge(out, v[i].point, v[(i + 1) % v.size()].point, v[i].bulge, pixelsPerUnit);
    } else {
        return false;
    }
    return true;
}

// Layers are cached by name, and the last result is kept because neighbouring entities often share
// a layer. The address test is only a shortcut; equal names found at other addresses still match.
const DrawingPainter::LayerLook& DrawingPainter::layerOf(const Entity& e) {
    const std::wstring& name = e.layer.str();
    // Neighbours in the index are often on one layer.
    if (lastLook_ && (lastName_ == &name || *lastName_ == name)) return *lastLook_;
    auto it = layers_.find(std::wstring_view(name));
    if (it == layers_.end()) {
        // An unknown layer draws in ACI 7 and is shown. A found layer is hidden by a negative
        // colour or flag bit 1.
        LayerLook look{aciColor(7), true};
        if (const auto* layer = db_.get<LayerRecord>(db_.findRecord(SymbolTable::Layer, name))) {
            look.color = aciColor(layer->color);
            look.visible = layer->color >= 0 && !(layer->flags & 1);
        }
        // unordered_map elements keep their addresses through rehashing, so lastLook_ stays valid
        // as more layers are added.
        it = layers_.emplace(name, look).first;
    }
    lastName_ = &name;
    lastLook_ = &it->second;
    return it->second;
}

QColor DrawingPainter::colorOf(const Entity& e, const QColor* byBlock) {
    // Colour 256 takes the layer's colour. Colour 0 takes byBlock, which is the enclosing
    // reference's pen, or ACI 7 at the top level.
    if (e.color == 256) return layerOf(e).color;
    if (e.color == 0) return byBlock ? *byBlock : aciColor(7);
    return aciColor(e.color);
}

void DrawingPainter::refreshLooks() {
    // The rebuild runs only when a table was given and the drawing or its revision differs from
    // the last rebuild.
    if (!looks_ || !looks_->staleFor(db_)) return;
    looks_->reset(db_);
    db_.forEachEntity([&](const Entity& e) {
        // QColor::rgb() carries alpha 0xff, so a real colour is never kNone (0) or kHidden (1).
        looks_->set(e, layerOf(e).visible ? colorOf(e, nullptr).rgb() : EntityLooks::kHidden);
        if (!e.geometry.is<OtherEntity>()) return;
        EntityLooks::Outline outline{e.id().handle(), {}, {}};
        // Only OtherEntity geometry is asked for hatch boundary loops; the box grows over every
        // loop point, and an entity with no loops adds no outline.
        for (dxf::HatchLoop& loop : dxf::hatchBoundary(db_, e)) {
            for (const Point3d& p : loop.points) outline.box.include(p);
            outline.loops.push_back(std::move(loop.points));
        }
        if (!outline.loops.empty()) looks_->addOutline(std::move(outline));
    });
}

void DrawingPainter::setColor(QPainter& painter, const QColor& color) {
    // The first call always sets the pen, because any real colour has alpha 0xff and so differs
    // from the initial 0.
    if (penRgb_ == color.rgb()) return;
    penRgb_ = color.rgb();
    painter.setPen(QPen(color, 0));
}

DrawStats DrawingPainter::draw(QPainter& painter, QImage& image) {
    DrawStats stats;
    refreshLooks();
    const Box2d window = view_.visibleWindow();
    const double scale = view_.scale;
    QTransform toPixels;
    // For example, at 800×600 with centre (100, 50) and scale 2, the point (100, 50) maps to 400 −
    // 200 + 200 = 400 and 300 + 100 − 100 = 300, the image centre.
    toPixels.translate(view_.size.width() / 2.0, view_.size.height() / 2.0);
    toPixels.scale(scale, -scale);
    toPixels.translate(-view_.centerX, -view_.centerY);
    // These are the same mapping as toPixels in scalar form: px = offsetX + x·scale, py = offsetY
    // − y·scale, with y pointing down.
    const double offsetX = view_.size.width() / 2.0 - view_.centerX * scale;
    const double offsetY = view_.size.height() / 2.0 + view_.centerY * scale;
    const int width = image.width(), height = image.height();
    // A pixel that holds a point already needs no other: the entities under it are not even looked up.
    std::vector<std::uint8_t> plotted(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    // Pixels written straight into the image (32 bits each): a painter's point costs far more.
    auto* pixels = reinterpret_cast<QRgb*>(image.bits());
    // This is the stride in pixels, which assumes a 32-bit image format.
    const auto stride = static_cast<std::size_t>(image.bytesPerLine() / 4);
    PixelLines lines(image);
    std::vector<ObjectId> shapes;  // those drawn at their shape, after the points
    if (looks_) {
        // Hatches outlined first: the rest is drawn over them.
        for (const EntityLooks::Outline& outline : looks_->outlines()) {
            const QRgb rgb = looks_->at(outline.handle);
            // Outlines off the window, with no table entry, or hidden are skipped.
            if (!outline.box.intersects(window) || rgb == EntityLooks::kNone || rgb == EntityLooks::kHidden) continue;
            for (const auto& loop : outline.loops) {
                outline_.clear();
                for (const Point3d& p : loop) outline_ << QPointF(offsetX + p.x * scale, offsetY - p.y * scale);
                lines.polyline(outline_.constData(), static_cast<std::size_t>(outline_.size()), rgb);
            }
            ++stats.drawn;
        }
    }
    db_.forEachExtentsMeeting(window, [&](ObjectId id, const Box2d& box) {
        ++stats.considered;
        // The extent in pixels is the larger side of the box; below one pixel the entity is
        // plotted at its box centre.
        const double extent = std::max(box.maxX - box.minX, box.maxY - box.minY) * scale;
        if (extent < 1.0) {
            const double px = offsetX + (box.minX + box.maxX) / 2 * scale;
            const double py = offsetY - (box.minY + box.maxY) / 2 * scale;
            // A centre outside the image is dropped without being counted as hidden or as a point.
            if (px < 0 || py < 0 || px >= width || py >= height) return;
            const auto x = static_cast<std::size_t>(px), y = static_cast<std::size_t>(py);
            std::uint8_t& taken = plotted[y * static_cast<std::size_t>(width) + x];
            // The taken test comes before any colour lookup, so crowded pixels cost only this one
            // read.
            if (taken) return;
            QRgb rgb = EntityLooks::kNone;
            if (looks_) {
                rgb = looks_->at(id.handle());
            } else if (const Entity* e = db_.entity(id)) {
                rgb = layerOf(*e).visible ? colorOf(*e, nullptr).rgb() : EntityLooks::kHidden;
            }
            if (rgb == EntityLooks::kNone) return;
            if (rgb == EntityLooks::kHidden) {
                ++stats.hidden;
                return;
            }
            pixels[y * stride + x] = rgb;
            taken = 1;
            ++stats.points;
            return;
        }
        // Larger hidden entities are filtered here only when a table exists; otherwise the loop
        // below checks their layer.
        if (looks_ && looks_->at(id.handle()) == EntityLooks::kHidden) {
            ++stats.hidden;
            return;
        }
        shapes.push_back(id);
    });
    // In drawing order: later entities over earlier ones, and the entities, kept in the order they
    // were made, are read through memory in one sweep instead of scattered.
    std::sort(shapes.begin(), shapes.end());
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const ObjectId id = shapes[i];
        // The entities are far apart in a large drawing: ask for the ones a few steps ahead early.
        if (looks_ && i + kPrefetchAhead < shapes.size())
            if (const Entity* ahead = looks_->entity(shapes[i + kPrefetchAhead].handle())) prefetch(ahead);
        // With a table, the entity pointer comes from it instead of the database, and a missing
        // entity is skipped.
        const Entity* e = looks_ ? looks_->entity(id.handle()) : db_.entity(id);
        if (!e) continue;
        if (!looks_ && !layerOf(*e).visible) {  // the looks passed over the hidden already
            ++stats.hidden;
            continue;
        }
        const QColor color = looks_ ? QColor::fromRgb(looks_->at(id.handle())) : colorOf(*e, nullptr);
        // Points are sampled in drawing units, with scale as pixels per unit so arcs are fine
        // enough on screen, then converted to pixels in place.
        if (outlineOf(*e, scale, outline_)) {
            for (QPointF& p : outline_) p = QPointF(offsetX + p.x() * scale, offsetY - p.y() * scale);
            lines.polyline(outline_.constData(), static_cast<std::size_t>(outline_.size()), color.rgb());
        } else {
            setColor(painter, color);
            // Texts and block references reach the painter at depth 0, with the pen set only when
            // its colour changes.
            drawShape(painter, *e, toPixels, scale, 0);
        }
        ++stats.drawn;
    }
    return stats;
}

void DrawingPainter::drawHighlighted(QPainter& painter, const Entity& e, const QColor& color) {
    QTransform toPixels;
    toPixels.translate(view_.size.width() / 2.0, view_.size.height() / 2.0);
    toPixels.scale(view_.scale, -view_.scale);
    toPixels.translate(-view_.centerX, -view_.centerY);
    // A cosmetic pen stays 3 pixels wide even though toPixels scales everything else.
    QPen pen(color, 3);
    pen.setCosmetic(true);
    painter.setPen(pen);
    drawShape(painter, e, toPixels, view_.scale, 0);
}

void DrawingPainter::drawShape(QPainter& painter, const Entity& e, const QTransform& toPixels, double scale, int depth) {
    // A text's transform differs from toPixels, so the next entity resets it here.
    if (painter.transform() != toPixels) painter.setTransform(toPixels);  // setting it anew costs, entity after entity
    if (outlineOf(e, scale, outline_)) {
        painter.drawPolyline(outline_);
    } else if (const auto* text = e.geometry.getIf<Text>()) {
        const double pixels = text->height * scale;
        // Text shorter than 3 pixels, or empty text, is skipped before any font work.
        if (pixels < 3 || text->value.empty()) return;  // unreadable: not worth laying out
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(static_cast<int>(kTextEm));
        const QString s = QString::fromStdWString(text->value);
        const QFontMetricsF metrics(font);
        // A text's height is its capital height.
        const double k = text->height / std::max(metrics.capHeight(), 1.0);
        const double width = metrics.horizontalAdvance(s);
        const bool aligned = text->horizontalAlignment != 0 || text->verticalAlignment != 0;
        // Any non-zero alignment places the text at alignmentPoint instead of position.
        const Point3d at = aligned ? text->alignmentPoint : text->position;
        double dx = 0, dy = 0;
        switch (text->horizontalAlignment) {
        // Code 1 or 4 centres the advance on the point, and code 2 ends the advance at the point.
        case 1: case 4: dx = -width / 2; break;
        case 2: dx = -width; break;
        default: break;
        }
        switch (text->verticalAlignment) {
        // The font space has y pointing down, so the baseline lies dy below the point: 2 puts mid
        // cap height at the point, 3 the top of the capitals, and 1 the bottom of the descenders.
        case 2: dy = metrics.capHeight() / 2; break;
        case 3: dy = metrics.capHeight(); break;
        case 1: dy = -metrics.descent(); break;
        default: break;
        }
        // Code 4 also centres the text vertically, whatever its vertical code.
        if (text->horizontalAlignment == 4) dy = metrics.capHeight() / 2;
        QTransform t = toPixels;
        t.translate(at.x, at.y);
        t.rotateRadians(text->rotation);
        // widthFactor stretches x only, and −k undoes the flip of toPixels so the text reads
        // upright.
        t.scale(k * text->widthFactor, -k);
        painter.setTransform(t);
        painter.setFont(font);
        painter.drawText(QPointF(dx, dy), s);
    } else if (const auto* ref = e.geometry.getIf<BlockReference>()) {
        if (depth >= kMaxBlockDepth) return;
        const auto* block = db_.get<BlockRecord>(db_.findRecord(SymbolTable::BlockRecord, ref->blockName));
        if (!block) return;
        // QTransform calls apply last-first to points: a child point is shifted by −basePoint,
        // then scaled, rotated, moved to position, and finally mapped by toPixels.
        QTransform t = toPixels;
        t.translate(ref->position.x, ref->position.y);
        t.rotateRadians(ref->rotation);
        t.scale(ref->scale.x, ref->scale.y);
        t.translate(-block->basePoint.x, -block->basePoint.y);
        // The larger absolute scale gives the pixels per block unit, so arcs inside the block are
        // sampled finely enough.
        const double inner = scale * std::max(std::abs(ref->scale.x), std::abs(ref->scale.y));
        // The caller's pen colour is the reference's colour, which children of colour 0 inherit.
        const QColor byBlock = painter.pen().color();
        for (ObjectId id : block->entities) {
            const Entity* child = db_.entity(id);
            if (!child || !layerOf(*child).visible) continue;
            // Each child sets its own pen, so the reference's pen is put back after the loop for
            // the caller.
            painter.setPen(QPen(colorOf(*child, &byBlock), 0));
            drawShape(painter, *child, t, inner, depth + 1);
        }
        painter.setPen(QPen(byBlock, 0));
    }
}

}  // namespace host::qt
