#include "host/db/spatial_index.h"

#include "host/db/large_blocks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <boost/geometry.hpp>
#include <boost/geometry/index/rtree.hpp>
#include <boost/iterator/function_output_iterator.hpp>

// Removals wait like insertions until the next query, so that removing most of a drawing (a million
// pieces replaced by their joined lines) repacks the rest once instead of removing entry by entry.

namespace host {

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

// Boxes are held in single precision, rounded outwards: an entry takes 24 bytes instead of 40 (a
// million entities' tree, and the copy packing makes of it, shrink by as much), and a box that still
// holds the entity's extents can only make a query consider a little more, never less.
using BgPoint = bg::model::point<float, 2, bg::cs::cartesian>;
using BgBox = bg::model::box<BgPoint>;
using Value = std::pair<BgBox, std::uint64_t>;
using Tree = bgi::rtree<Value, bgi::rstar<16>>;

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr double kLargest = std::numeric_limits<float>::max();

// The largest float not above v, and the smallest not below; out of range (or not a number) they
// go to the infinity on their side, so that nothing is ever left out.
float below(double v) {
    if (!(v > -kLargest)) return -kInfinity;
    if (v >= kLargest) return std::numeric_limits<float>::max();
    const auto f = static_cast<float>(v);
    return f > v ? std::nextafter(f, -kInfinity) : f;
}
float above(double v) {
    if (!(v < kLargest)) return kInfinity;
    if (v <= -kLargest) return -std::numeric_limits<float>::max();
    const auto f = static_cast<float>(v);
    return f < v ? std::nextafter(f, kInfinity) : f;
}

BgBox toBg(const Box2d& b) { return {BgPoint(below(b.minX), below(b.minY)), BgPoint(above(b.maxX), above(b.maxY))}; }

}  // namespace

struct SpatialIndex::Impl {
    std::function<Box2d(std::uint64_t)> boxOf;
    Tree tree;
    std::vector<std::uint64_t, LargeBlockAllocator<std::uint64_t>> pending;  // since the tree was last brought up to date
    // Entries of the tree to go, in the order removed; they were all in the tree before anything
    // now pending, so they go first.
    std::vector<Value> removed;

    // Brings the tree up to date: removals, then insertions. Much of either (reading a drawing,
    // replacing a million pieces by their joined lines) packs the tree anew; a few go one by one.
    void sync() {
        if (!removed.empty()) dropRemoved();
        if (pending.empty()) return;
        std::vector<Value> values;
        values.reserve(pending.size() + (pending.size() > tree.size() / 4 ? tree.size() : 0));
        for (std::uint64_t handle : pending)
            if (const Box2d box = boxOf(handle); !box.isEmpty()) values.emplace_back(toBg(box), handle);
        pending = {};  // freed before the tree is packed, which needs room of its own
        if (values.size() > tree.size() / 4) {
            values.insert(values.end(), tree.begin(), tree.end());
            tree = Tree(values.begin(), values.end());  // packing (bulk loading) builds a better tree, fast
        } else {
            tree.insert(values.begin(), values.end());
        }
    }

    void dropRemoved() {
        if (removed.size() <= tree.size() / 4) {
            for (const Value& v : removed) tree.remove(v);
        } else {
            // Each removal takes one equal entry, as the tree's own remove does.
            auto byHandle = [](const Value& a, const Value& b) { return a.second < b.second; };
            std::sort(removed.begin(), removed.end(), byHandle);
            std::vector<char> taken(removed.size(), 0);
            std::vector<Value> kept;
            kept.reserve(tree.size() - std::min(tree.size(), removed.size()));
            for (const Value& v : tree) {
                bool drop = false;
                for (auto it = std::lower_bound(removed.begin(), removed.end(), v, byHandle); it != removed.end() && it->second == v.second; ++it) {
                    const std::size_t i = static_cast<std::size_t>(it - removed.begin());
                    if (!taken[i] && bg::equals(it->first, v.first)) {
                        taken[i] = drop = true;
                        break;
                    }
                }
                if (!drop) kept.push_back(v);
            }
            tree = Tree(kept.begin(), kept.end());
        }
        removed.clear();
        removed.shrink_to_fit();
    }
};

SpatialIndex::SpatialIndex(std::function<Box2d(std::uint64_t)> boxOf) : impl_(std::make_unique<Impl>()) {
    impl_->boxOf = std::move(boxOf);
}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(std::uint64_t handle) { impl_->pending.push_back(handle); }

void SpatialIndex::remove(std::uint64_t handle, const Box2d& box) {
    if (box.isEmpty()) return;
    // What is pending may be the entry to remove: it goes into the tree first.
    if (!impl_->pending.empty()) impl_->sync();
    impl_->removed.emplace_back(toBg(box), handle);
}

void SpatialIndex::reserve(std::size_t entries) { impl_->pending.reserve(entries); }

std::size_t SpatialIndex::size() const {
    impl_->sync();
    return impl_->tree.size();
}

void SpatialIndex::query(const Box2d& window, const std::function<void(std::uint64_t)>& visit) const {
    if (window.isEmpty()) return;
    impl_->sync();
    // The tree's own query walk, not the type-erased query iterator: several times faster when a
    // caller asks millions of small windows (joining the pieces of hand-drawn lines).
    impl_->tree.query(bgi::intersects(toBg(window)), boost::make_function_output_iterator([&](const Value& v) { visit(v.second); }));
}

void SpatialIndex::query(const Box2d& window, const std::function<void(std::uint64_t, const Box2d&)>& visit) const {
    if (window.isEmpty()) return;
    impl_->sync();
    // The output-iterator form of the query: the query iterators are type-erased and cost several
    // times as much per entry, which a view of a whole drawing feels.
    struct Visitor {
        const std::function<void(std::uint64_t, const Box2d&)>* visit;
        Visitor& operator=(const Value& v) {
            (*visit)(v.second, Box2d{v.first.min_corner().get<0>(), v.first.min_corner().get<1>(), v.first.max_corner().get<0>(),
                                     v.first.max_corner().get<1>()});
            return *this;
        }
        Visitor& operator*() { return *this; }
        Visitor& operator++() { return *this; }
        Visitor& operator++(int) { return *this; }
    };
    impl_->tree.query(bgi::intersects(toBg(window)), Visitor{&visit});
}

void SpatialIndex::nearest(const Point3d& p, const std::function<bool(std::uint64_t, double)>& visit) const {
    impl_->sync();
    // The tree orders its entries by their distance from q, p in single precision. What the caller is
    // told is a bound that no entry from there on can beat: the distance less q's own rounding and
    // that of the tree's arithmetic.
    auto finite = [](double v) { return static_cast<float>(std::clamp(static_cast<double>(below(v)), -kLargest, kLargest)); };
    const BgPoint q(finite(p.x), finite(p.y));
    const double shift = std::hypot(p.x - bg::get<0>(q), p.y - bg::get<1>(q));
    auto bound = [&](double d) { return std::max(0.0, d * (1 - 1e-6) - shift); };
    // A k-nearest query costs with k, so ask for a few and widen only when the caller wants more.
    // Entries seen in an earlier round are not visited again: those nearer than its farthest, and
    // those it had at that distance (single-precision distances tie often, and ties may come in
    // another order in the next round).
    double before = -1;
    std::vector<std::uint64_t> tied;  // sorted
    for (std::size_t k = 16;; k *= 8) {
        std::size_t count = 0;
        double last = -1;
        std::vector<std::uint64_t> atLast;
        for (auto it = impl_->tree.qbegin(bgi::nearest(q, static_cast<unsigned>(k))); it != impl_->tree.qend(); ++it, ++count) {
            const double d = bg::distance(q, it->first);
            if (d != last) {
                last = d;
                atLast.clear();
            }
            atLast.push_back(it->second);
            if (d < before || (d == before && std::binary_search(tied.begin(), tied.end(), it->second))) continue;
            if (!visit(it->second, bound(d))) return;
        }
        if (count < k) return;  // the tree has no more entries
        before = last;
        tied = std::move(atLast);
        std::sort(tied.begin(), tied.end());
    }
}

}  // namespace host
