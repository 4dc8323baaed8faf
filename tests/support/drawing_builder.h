#pragma once
// Builds test drawings in a line each: add(line({0,0},{10,0}).onLayer(L"ROAD").withXData(L"APP", {...})).

#include <array>
#include <initializer_list>
#include <string>

#include "host/db/database.h"

namespace host::testing {

class EntitySpec {
public:
    explicit EntitySpec(Geometry g) : entity_(std::move(g)) {}
    EntitySpec& onLayer(std::wstring layer) { return entity_.layer = std::move(layer), *this; }
    EntitySpec& colored(std::int16_t color) { return entity_.color = color, *this; }
    EntitySpec& withXData(std::wstring app, ValueChain values) { return entity_.setXData(app, std::move(values)), *this; }
    const Entity& entity() const { return entity_; }

private:
    Entity entity_;
};

inline Point3d pt(double x, double y) { return {x, y, 0}; }

inline EntitySpec line(Point3d a, Point3d b) { return EntitySpec(Line{a, b}); }
inline EntitySpec arc(Point3d c, double r, double fromDeg, double toDeg) {
    return EntitySpec(Arc{c, r, fromDeg * kPi / 180, toDeg * kPi / 180});
}
inline EntitySpec circle(Point3d c, double r) { return EntitySpec(Circle{c, r}); }
// Vertices as (x, y, bulge) triples.
inline EntitySpec polyline(std::initializer_list<std::array<double, 3>> vertices, bool closed = false, bool legacy2d = false) {
    Polyline p;
    for (const auto& v : vertices) p.vertices.push_back({{v[0], v[1], 0}, v[2]});
    p.closed = closed;
    p.legacy2d = legacy2d;
    return EntitySpec(std::move(p));
}
inline EntitySpec text(Point3d at, std::wstring value, double height = 2.5) {
    Text t;
    t.position = at;
    t.value = std::move(value);
    t.height = height;
    return EntitySpec(std::move(t));
}

// Adds the entity to the model space, registering its layer and applications as the host would.
inline ObjectId add(Database& db, const EntitySpec& spec) {
    const Entity& e = spec.entity();
    if (db.findRecord(SymbolTable::Layer, e.layer).isNull()) db.addLayer(e.layer);
    for (const XDataEntry& x : e.xdata) db.registerApplication(x.application);
    return db.addEntity(e);
}

}  // namespace host::testing
