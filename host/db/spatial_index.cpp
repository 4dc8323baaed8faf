#include "host/db/spatial_index.h"

#include <unordered_map>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace host {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

using BgPoint = bg::model::point<double, 2, bg::cs::cartesian>;
using BgBox = bg::model::box<BgPoint>;
using Value = std::pair<BgBox, std::uint64_t>;
using Tree = bgi::rtree<Value, bgi::rstar<16>>;

namespace {

BgBox toBg(const Box2d& b) { return {BgPoint(b.minX, b.minY), BgPoint(b.maxX, b.maxY)}; }

}  // namespace

struct SpatialIndex::Impl {
    struct Slot {
        BgBox box;
        bool inTree = false;
    };
    std::unordered_map<std::uint64_t, Slot> slots;  // every indexed handle: the truth
    std::vector<std::uint64_t> pending;             // added since the tree was last brought up to date
    Tree tree;

    // Brings the tree up to date: packs everything anew when much is pending (reading a drawing),
    // otherwise inserts the few entries one by one.
    void sync() {
        if (pending.empty()) return;
        if (pending.size() > tree.size() / 4) {
            std::vector<Value> all;
            all.reserve(slots.size());
            for (auto& [handle, slot] : slots) {
                slot.inTree = true;
                all.emplace_back(slot.box, handle);
            }
            tree = Tree(all.begin(), all.end());  // packing (bulk loading) builds a better tree, fast
        } else {
            for (std::uint64_t handle : pending) {
                auto it = slots.find(handle);
                if (it == slots.end() || it->second.inTree) continue;
                it->second.inTree = true;
                tree.insert(Value(it->second.box, handle));
            }
        }
        pending.clear();
    }
};

SpatialIndex::SpatialIndex() : impl_(std::make_unique<Impl>()) {}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(std::uint64_t handle, const Box2d& box) {
    if (box.isEmpty()) return;
    remove(handle);
    impl_->slots[handle] = {toBg(box), false};
    impl_->pending.push_back(handle);
}

void SpatialIndex::remove(std::uint64_t handle) {
    auto it = impl_->slots.find(handle);
    if (it == impl_->slots.end()) return;
    if (it->second.inTree) impl_->tree.remove(Value(it->second.box, handle));
    impl_->slots.erase(it);  // a pending entry is skipped when the tree is synced
}

void SpatialIndex::reserve(std::size_t entries) {
    impl_->slots.reserve(entries);
    impl_->pending.reserve(entries);
}

std::size_t SpatialIndex::size() const { return impl_->slots.size(); }

void SpatialIndex::query(const Box2d& window, const std::function<void(std::uint64_t)>& visit) const {
    if (window.isEmpty()) return;
    impl_->sync();
    const BgBox w = toBg(window);
    for (auto it = impl_->tree.qbegin(bgi::intersects(w)); it != impl_->tree.qend(); ++it) visit(it->second);
}

void SpatialIndex::nearest(const Point3d& p, const std::function<bool(std::uint64_t, double)>& visit) const {
    impl_->sync();
    const BgPoint q(p.x, p.y);
    // A k-nearest query costs with k, so ask for a few and widen only when the caller wants more;
    // entries seen in an earlier round are not visited again.
    std::size_t seen = 0;
    for (std::size_t k = 16;; k *= 8) {
        std::size_t index = 0;
        for (auto it = impl_->tree.qbegin(bgi::nearest(q, static_cast<unsigned>(k))); it != impl_->tree.qend(); ++it, ++index) {
            if (index < seen) continue;
            if (!visit(it->second, bg::distance(q, it->first))) return;
        }
        if (index < k) return;  // the tree has no more entries
        seen = index;
    }
}

}  // namespace host
