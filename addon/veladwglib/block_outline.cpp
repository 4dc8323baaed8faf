#include "addon/veladwglib/block_outline.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace vela::dwglib {

namespace {

using Path = std::vector<host::Point3d>;

constexpr int kMaxDepth = 8;
constexpr int kChordsPerTurn = 48;

struct Placement {
    host::Point3d at{0, 0, 0};
    double sx = 1, sy = 1, rotation = 0;
    host::Point3d apply(const host::Point3d& p) const {
        const double x = p.x * sx, y = p.y * sy, c = std::cos(rotation), s = std::sin(rotation);
        return {at.x + x * c - y * s, at.y + x * s + y * c, 0};
    }
    Placement then(const Placement& inner) const {
        return {apply(inner.at), sx * inner.sx, sy * inner.sy, rotation + inner.rotation};
    }
};

void arc(Path& path, const host::Point3d& center, double radius, double from, double sweep, const Placement& place) {
    const int chords = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / (2 * host::kPi) * kChordsPerTurn)));
    for (int i = 0; i <= chords; ++i) {
        const double a = from + sweep * i / chords;
        path.push_back(place.apply({center.x + radius * std::cos(a), center.y + radius * std::sin(a), 0}));
    }
}

void outline(const host::Database& db, host::ObjectId block, const Placement& place, int depth, std::vector<Path>& out) {
    if (depth > kMaxDepth) return;
    db.forEachEntity(
        [&](const host::Entity& e) {
            e.geometry.visit([&](const auto& g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, host::Line>) {
                    out.push_back({place.apply(g.start), place.apply(g.end)});
                } else if constexpr (std::is_same_v<G, host::Arc>) {
                    double sweep = g.endAngle - g.startAngle;
                    if (sweep <= 0) sweep += 2 * host::kPi;
                    out.emplace_back();
                    arc(out.back(), g.center, g.radius, g.startAngle, sweep, place);
                } else if constexpr (std::is_same_v<G, host::Circle>) {
                    out.emplace_back();
                    arc(out.back(), g.center, g.radius, 0, 2 * host::kPi, place);
                } else if constexpr (std::is_same_v<G, host::Polyline>) {
                    Path path;
                    const std::size_t n = g.vertices.size();
                    for (std::size_t i = 0; i < n; ++i) {
                        const host::PolylineVertex& v = g.vertices[i];
                        const bool last = i + 1 == n;
                        if (last && !g.closed) {
                            path.push_back(place.apply(v.point));
                            break;
                        }
                        const host::Point3d& next = g.vertices[last ? 0 : i + 1].point;
                        const auto span = host::bulgeArc(v.point, next, v.bulge);
                        if (!span) {
                            path.push_back(place.apply(v.point));
                            if (last) path.push_back(place.apply(next));
                            continue;
                        }
                        double sweep = span->endAngle - span->startAngle;
                        if (sweep <= 0) sweep += 2 * host::kPi;
                        Path piece;
                        arc(piece, span->center, span->radius, span->startAngle, sweep, {});
                        // The span runs counter-clockwise; the segment may run the other way.
                        const auto far = [](const host::Point3d& a, const host::Point3d& b) { return std::hypot(a.x - b.x, a.y - b.y); };
                        if (far(piece.front(), v.point) > far(piece.back(), v.point)) std::reverse(piece.begin(), piece.end());
                        for (const host::Point3d& q : piece) path.push_back(place.apply(q));
                    }
                    out.push_back(std::move(path));
                } else if constexpr (std::is_same_v<G, host::BlockReference>) {
                    const host::ObjectId inner = db.findRecord(host::SymbolTable::BlockRecord, g.blockName);
                    if (!inner.isNull() && inner != block)
                        outline(db, inner, place.then({g.position, g.scale.x, g.scale.y, g.rotation}), depth + 1, out);
                }
            });
        },
        block);
}

}  // namespace

std::vector<std::vector<host::Point3d>> BlockOutline(const host::Database& db, std::wstring_view block) {
    std::vector<Path> paths;
    const host::ObjectId id = block.empty() ? host::ObjectId() : db.findRecord(host::SymbolTable::BlockRecord, block);
    if (!id.isNull()) outline(db, id, Placement{}, 0, paths);
    return paths;
}

}  // namespace vela::dwglib
