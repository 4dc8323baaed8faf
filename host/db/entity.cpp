#include "host/db/entity.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <limits>

#include "host/db/overloaded.h"

namespace host {

namespace {

// Calls f(a, b, bulge) for each segment of a polyline.
template <class F>
void forEachSegment(const Polyline& pl, F&& f) {
    const int n = pl.segmentCount();
    for (int i = 0; i < n; ++i) {
        const PolylineVertex& v = pl.vertices[i];
        const PolylineVertex& w = pl.vertices[(i + 1) % pl.vertices.size()];
        f(v.point, w.point, v.bulge);
    }
}

ArcSpan spanOf(const Arc& a) { return {a.center, a.radius, a.startAngle, a.endAngle}; }

// Rough extents of a single-line text: the common fonts advance about 0.7 of the height a character.
Box2d textBounds(const Text& t) {
    const double width = 0.7 * t.height * t.widthFactor * static_cast<double>(std::max<std::size_t>(t.value.size(), 1));
    const double c = std::cos(t.rotation), s = std::sin(t.rotation);
    Box2d box;
    for (auto [dx, dy] : {std::pair{0.0, 0.0}, {width, 0.0}, {width, t.height}, {0.0, t.height}})
        box.include(Point3d{t.position.x + dx * c - dy * s, t.position.y + dx * s + dy * c, 0});
    return box;
}

}  // namespace

// A drawing holds a million entities and more: each byte here is a megabyte there.
static_assert(sizeof(Entity) <= 128, "an entity grew: box what made it grow, as Text is");

int Polyline::segmentCount() const {
    const int n = static_cast<int>(vertices.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

bool equalsNoCase(std::wstring_view a, std::wstring_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

std::wstring toUpper(std::wstring_view text) {
    std::wstring out(text);
    for (wchar_t& c : out) c = static_cast<wchar_t>(std::towupper(c));
    return out;
}

const SharedName& Entity::defaultLayer() {
    static const SharedName name = SharedName::forever(L"0");
    return name;
}

const SharedName& Entity::defaultLinetype() {
    static const SharedName name = SharedName::forever(L"ByLayer");
    return name;
}

const SharedName& Text::defaultStyle() {
    static const SharedName name = SharedName::forever(L"Standard");
    return name;
}

std::wstring Entity::className() const {
    return geometry.visit(Overloaded{
        [](const Line&) -> std::wstring { return L"AcDbLine"; },
        [](const Arc&) -> std::wstring { return L"AcDbArc"; },
        [](const Circle&) -> std::wstring { return L"AcDbCircle"; },
        [](const Polyline& p) -> std::wstring { return p.legacy2d ? L"AcDb2dPolyline" : L"AcDbPolyline"; },
        [](const Text&) -> std::wstring { return L"AcDbText"; },
        [](const BlockReference&) -> std::wstring { return L"AcDbBlockReference"; },
        [](const OtherEntity& o) -> std::wstring { return L"AcDb" + o.dxfType; },
    });
}

std::wstring Entity::dxfType() const {
    return geometry.visit(Overloaded{
        [](const Line&) -> std::wstring { return L"LINE"; },
        [](const Arc&) -> std::wstring { return L"ARC"; },
        [](const Circle&) -> std::wstring { return L"CIRCLE"; },
        [](const Polyline& p) -> std::wstring { return p.legacy2d ? L"POLYLINE" : L"LWPOLYLINE"; },
        [](const Text&) -> std::wstring { return L"TEXT"; },
        [](const BlockReference&) -> std::wstring { return L"INSERT"; },
        [](const OtherEntity& o) -> std::wstring { return o.dxfType; },
    });
}

const ValueChain* Entity::xdataOf(std::wstring_view application) const {
    for (const XDataEntry& e : xdata)
        if (equalsNoCase(e.application, application)) return &e.values;
    return nullptr;
}

void Entity::setXData(std::wstring_view application, ValueChain values) {
    for (XDataEntry& e : xdata)
        if (equalsNoCase(e.application, application)) {
            e.values = std::move(values);
            return;
        }
    xdata.push_back({SharedName(application), std::move(values)});
}

bool Entity::removeXData(std::wstring_view application) {
    return xdata.eraseIf([&](const XDataEntry& e) { return equalsNoCase(e.application, application); }) > 0;
}

Box2d Entity::bounds() const {
    return geometry.visit(Overloaded{
        [](const Line& l) { return Box2d::of(l.start, l.end); },
        [](const Arc& a) { return spanOf(a).bounds(); },
        [](const Circle& c) {
            return Box2d::of({c.center.x - c.radius, c.center.y - c.radius, 0},
                             {c.center.x + c.radius, c.center.y + c.radius, 0});
        },
        [](const Polyline& p) {
            Box2d box;
            for (const PolylineVertex& v : p.vertices) box.include(v.point);
            forEachSegment(p, [&](const Point3d& a, const Point3d& b, double bulge) {
                if (bulge != 0) box.include(bulgeBounds(a, b, bulge));
            });
            return box;
        },
        [](const Text& t) { return textBounds(t); },
        [](const BlockReference& r) { return Box2d::of(r.position, r.position); },
        [](const OtherEntity&) { return Box2d{}; },
    });
}

std::optional<Point3d> Entity::closestPointTo(const Point3d& p) const {
    return geometry.visit(Overloaded{
        [&](const Line& l) -> std::optional<Point3d> { return closestPointOnSegment(l.start, l.end, p); },
        [&](const Arc& a) -> std::optional<Point3d> { return closestPointOnArc(spanOf(a), p); },
        [&](const Circle& c) -> std::optional<Point3d> { return closestPointOnCircle(c.center, c.radius, p); },
        [&](const Polyline& pl) -> std::optional<Point3d> {
            if (pl.vertices.empty()) return std::nullopt;
            std::optional<Point3d> best;
            double bestDistance = std::numeric_limits<double>::infinity();
            auto consider = [&](const Point3d& q) {
                const double d = distance2d(q, p);
                if (d < bestDistance) bestDistance = d, best = q;
            };
            if (pl.segmentCount() == 0) consider(pl.vertices.front().point);
            forEachSegment(pl, [&](const Point3d& a, const Point3d& b, double bulge) {
                if (auto arc = bulgeArc(a, b, bulge)) consider(closestPointOnArc(*arc, p));
                else consider(closestPointOnSegment(a, b, p));
            });
            return best;
        },
        [](const Text& t) -> std::optional<Point3d> { return t.position; },
        [](const BlockReference& r) -> std::optional<Point3d> { return r.position; },
        [](const OtherEntity&) -> std::optional<Point3d> { return std::nullopt; },
    });
}

bool Entity::crossesWindow(const Box2d& window) const {
    return geometry.visit(Overloaded{
        [&](const Line& l) { return segmentCrossesBox(l.start, l.end, window); },
        [&](const Arc& a) { return arcCrossesBox(spanOf(a), window); },
        [&](const Circle& c) { return circleCrossesBox(c.center, c.radius, window); },
        [&](const Polyline& pl) {
            if (pl.segmentCount() == 0)
                return !pl.vertices.empty() && window.contains(pl.vertices.front().point);
            bool crosses = false;
            forEachSegment(pl, [&](const Point3d& a, const Point3d& b, double bulge) {
                if (crosses) return;
                if (auto arc = bulgeArc(a, b, bulge)) crosses = arcCrossesBox(*arc, window);
                else crosses = segmentCrossesBox(a, b, window);
            });
            return crosses;
        },
        [&](const Text& t) { return textBounds(t).intersects(window); },
        [&](const BlockReference& r) { return window.contains(r.position); },
        [](const OtherEntity&) { return false; },
    });
}

ObjectId Dictionary::find(std::wstring_view name) const {
    for (const Entry& e : entries_)
        if (equalsNoCase(e.name, name)) return e.id;
    return {};
}

void Dictionary::set(std::wstring_view name, ObjectId id) {
    for (Entry& e : entries_)
        if (equalsNoCase(e.name, name)) {
            e.id = id;
            return;
        }
    entries_.push_back({std::wstring(name), id});
}

ObjectId Dictionary::remove(std::wstring_view name) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (equalsNoCase(it->name, name)) {
            const ObjectId id = it->id;
            entries_.erase(it);
            return id;
        }
    return {};
}

}  // namespace host
