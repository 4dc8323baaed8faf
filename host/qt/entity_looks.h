#pragma once
// The colour each model-space entity is drawn in, and the entity itself, by handle, kept from one
// redraw to the next. A view
// of a whole large drawing plots most entities as single pixels; reading each entity and its layer
// for that colour visits entities scattered through memory and costs far more than the pixel. The
// table is rebuilt, in one pass in drawing order, whenever the drawing's revision moves on (an entity
// stays where it is for as long as its drawing: the pointers hold while the revision does).

#include <QColor>

#include <cstdint>
#include <vector>

#include "host/db/geometry.h"

namespace host {
class Database;
class Entity;
}

namespace host::qt {

class EntityLooks {
public:
    static constexpr QRgb kNone = 0;    // no entity of the model space under this handle
    static constexpr QRgb kHidden = 1;  // on a layer that is off or frozen
    QRgb at(std::uint64_t handle) const { return handle < rgb_.size() ? rgb_[handle] : kNone; }
    const Entity* entity(std::uint64_t handle) const { return handle < entities_.size() ? entities_[handle] : nullptr; }
    // True when the table must be rebuilt for this drawing.
    bool staleFor(const Database& db) const;
    // Starts a rebuild for db: every handle none until set.
    void reset(const Database& db);
    void set(const Entity& e, QRgb rgb);

    // The outlines of the hatches, which the spatial index does not hold (their extents are not
    // modelled): their boundary loops and the box around them.
    struct Outline {
        std::uint64_t handle = 0;
        Box2d box;
        std::vector<std::vector<Point3d>> loops;
    };
    const std::vector<Outline>& outlines() const { return outlines_; }
    void addOutline(Outline outline) { outlines_.push_back(std::move(outline)); }

private:
    const Database* db_ = nullptr;
    std::uint64_t revision_ = 0;
    std::vector<QRgb> rgb_;               // apart from the entities: points need only these
    std::vector<const Entity*> entities_;
    std::vector<Outline> outlines_;
};

}  // namespace host::qt
