#pragma once
// The R-tree over the model space's entity extents. Entries added in bulk (a drawing being read)
// wait in a queue, as handles, and are measured and packed into the tree at the first query or
// removal; later edits wait likewise.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/db/geometry.h"

namespace host {

class SpatialIndex {
public:
    // boxOf gives the extents of an entity by its handle, at the time the index takes it in.
    explicit SpatialIndex(std::function<Box2d(std::uint64_t)> boxOf);
    ~SpatialIndex();
    SpatialIndex(const SpatialIndex&) = delete;
    SpatialIndex& operator=(const SpatialIndex&) = delete;

    // A handle is inserted once, and removed with the box it has had since: the index keeps no table
    // of its own from handles to boxes, the entities' extents are that table. Empty boxes are not
    // indexed.
    void insert(std::uint64_t handle);
    void remove(std::uint64_t handle, const Box2d& box);
    std::size_t size() const;

    // Handles whose box meets the window, in no particular order.
    void query(const Box2d& window, const std::function<void(std::uint64_t)>& visit) const;
    // The same, with the box the index holds for each.
    void query(const Box2d& window, const std::function<void(std::uint64_t, const Box2d&)>& visit) const;
    // Visits handles in the order of their box's distance from p; visit gets the box distance and
    // returns false to stop.
    void nearest(const Point3d& p, const std::function<bool(std::uint64_t, double)>& visit) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
