#include "host/db/spatial_index.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "host/db/packed_rtree.h"

// The index is packed whole at its first query: a drawing being read adds a million handles, and a
// packed tree over them costs its entries and no more. Edits after that go into two small trees
// beside it (the newest few, packed again at each query that follows an insertion, and those since
// the last pack, packed again each time the newest few are merged in) and removals mark entries dead,
// until the edits reach a quarter of the packed tree and everything is packed anew.
//
// Removals wait like insertions until the next query, so that removing most of a drawing (a million
// pieces replaced by their joined lines) repacks the rest once instead of removing entry by entry.

namespace host {

namespace {

constexpr std::size_t kNewest = 256;  // merged into the recent ones beyond that

// Gives a vector's memory back (assigning {} would pick the initializer-list assignment, which only
// clears).
template <class Vector>
void release(Vector& v) {
    Vector().swap(v);
}

// Handles in the order given, as runs of consecutive ones: a drawing being read gives its entities
// handles in sequence, so a million pending handles take a few runs, not 8 MB.
class HandleRuns {
public:
    void push_back(std::uint64_t handle) {
        if (runs_.empty() || runs_.back().first + runs_.back().count != handle) runs_.push_back({handle, 0});
        ++runs_.back().count;
        ++size_;
    }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    template <class Visit>
    void forEach(Visit&& visit) const {
        for (const Run& run : runs_)
            for (std::uint64_t k = 0; k < run.count; ++k) visit(run.first + k);
    }
    void clear() {
        release(runs_);
        size_ = 0;
    }

private:
    struct Run {
        std::uint64_t first;
        std::uint64_t count;
    };
    std::vector<Run> runs_;
    std::size_t size_ = 0;
};

// The trees over entries of one handle width, and the removals waiting for them.
template <class Handle>
struct Forest {
    using Tree = PackedRTree<Handle>;
    using Entry = PackedEntry<Handle>;

    Tree packed;  // as last packed whole
    Tree recent;  // added since, but for the newest
    Tree newest;
    // Entries to go, in the order removed; they were all in the trees before anything now pending.
    typename Tree::Entries removed;

    std::array<const Tree*, 3> trees() const { return {&packed, &recent, &newest}; }
    void removeLater(std::uint64_t handle, const Box2d& box) { removed.push_back({FloatBox::outside(box), static_cast<Handle>(handle)}); }

    void sync(HandleRuns& pending, const std::function<Box2d(std::uint64_t)>& boxOf) {
        if (removed.empty() && pending.empty()) return;
        const std::size_t edits = packed.dead() + removed.size() + recent.size() + newest.size() + pending.size();
        if (edits > packed.size() / 4) return repack(pending, boxOf);
        for (const Entry& e : removed)
            if (!newest.kill(e) && !recent.kill(e)) packed.kill(e);
        release(removed);
        if (pending.empty()) return;
        typename Tree::Entries added = newest.takeLive();
        takePending(added, pending, boxOf);
        if (added.size() <= kNewest) {
            newest = Tree(std::move(added));
        } else {
            typename Tree::Entries merged = recent.takeLive();
            merged.insert(merged.end(), added.begin(), added.end());
            recent = Tree(std::move(merged));
        }
    }

    // Everything into one packed tree, in the packed tree's own array where it has room: loading a
    // drawing needs room for its handles and its entries, never for a second copy of the entries.
    void repack(HandleRuns& pending, const std::function<Box2d(std::uint64_t)>& boxOf) {
        typename Tree::Entries all = packed.takeLive();
        all.reserve(all.size() + recent.size() + newest.size() + pending.size());
        for (Tree* tree : {&recent, &newest}) {
            const typename Tree::Entries live = tree->takeLive();
            all.insert(all.end(), live.begin(), live.end());
        }
        dropRemoved(all);
        takePending(all, pending, boxOf);
        if (all.capacity() / 2 > all.size()) all.shrink_to_fit();
        packed = Tree(std::move(all));
    }

    // Each removal takes one equal entry, the first found.
    void dropRemoved(typename Tree::Entries& all) {
        if (removed.empty()) return;
        auto byHandle = [](const Entry& a, const Entry& b) { return a.handle < b.handle; };
        std::sort(removed.begin(), removed.end(), byHandle);
        std::vector<char> taken(removed.size(), 0);
        auto isRemoved = [&](const Entry& e) {
            for (auto it = std::lower_bound(removed.begin(), removed.end(), e, byHandle); it != removed.end() && it->handle == e.handle; ++it)
                if (const auto i = static_cast<std::size_t>(it - removed.begin()); !taken[i] && *it == e) {
                    taken[i] = 1;
                    return true;
                }
            return false;
        };
        all.erase(std::remove_if(all.begin(), all.end(), isRemoved), all.end());
        release(removed);
    }

    // Measures the pending handles into `into` and lets go of them. Every one fits Handle: a wider one
    // widened the index when it came.
    static void takePending(typename Tree::Entries& into, HandleRuns& pending, const std::function<Box2d(std::uint64_t)>& boxOf) {
        into.reserve(into.size() + pending.size());
        pending.forEach([&](std::uint64_t handle) {
            if (const Box2d box = boxOf(handle); !box.isEmpty()) into.push_back({FloatBox::outside(box), static_cast<Handle>(handle)});
        });
        pending.clear();
    }
};

// What a narrow forest holds, in a wide one: its live entries packed anew, and its removals.
Forest<std::uint64_t> widened(Forest<std::uint32_t>& narrow) {
    Forest<std::uint64_t> wide;
    PackedRTree<std::uint64_t>::Entries all;
    all.reserve(narrow.packed.size() + narrow.recent.size() + narrow.newest.size());
    for (PackedRTree<std::uint32_t>* tree : {&narrow.packed, &narrow.recent, &narrow.newest})
        for (const auto& e : tree->takeLive()) all.push_back({e.box, e.handle});
    wide.packed = PackedRTree<std::uint64_t>(std::move(all));
    for (const auto& e : narrow.removed) wide.removed.push_back({e.box, e.handle});
    return wide;
}

// Visits the entries of all trees in the order of their box's distance from p: best first over the
// trees' items, as a node's box holds its children's, so its distance is a bound none of them beats,
// and an entry taken from the queue is the nearest not yet visited. Distances are those of the
// single-precision boxes, in double. Squares are compared; p is held within a little beyond the
// largest float, where no finite box is, so that they cannot overflow and each is still no more than
// the true one.
template <class Handle>
void nearestIn(const Forest<Handle>& forest, const Point3d& p, const std::function<bool(std::uint64_t, double)>& visit) {
    using Tree = PackedRTree<Handle>;
    constexpr double kFar = 1e39;
    const double px = std::clamp(p.x, -kFar, kFar), py = std::clamp(p.y, -kFar, kFar);
    auto squared = [&](const FloatBox& b) {
        const double dx = px < b.minX ? b.minX - px : px > b.maxX ? px - b.maxX : 0;
        const double dy = py < b.minY ? b.minY - py : py > b.maxY ? py - b.maxY : 0;
        return dx * dx + dy * dy;
    };
    struct Item {
        double squared;
        const Tree* tree;
        std::size_t level;  // 0: an entry
        std::size_t index;
    };
    auto farther = [](const Item& a, const Item& b) { return a.squared > b.squared; };
    std::vector<Item> queue;
    auto push = [&](const Tree* tree, std::size_t level, std::size_t i) {
        if (level == 0 && tree->entry(i).isDead()) return;
        queue.push_back({squared(tree->box(level, i)), tree, level, i});
        std::push_heap(queue.begin(), queue.end(), farther);
    };
    for (const Tree* tree : forest.trees())
        for (std::size_t i = 0, top = tree->height(); i < tree->count(top); ++i) push(tree, top, i);
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), farther);
        const Item item = queue.back();
        queue.pop_back();
        if (item.level == 0) {
            if (!visit(item.tree->entry(item.index).handle, std::sqrt(item.squared))) return;
            continue;
        }
        for (std::size_t c = item.tree->firstChild(item.index); c < item.tree->endOfChildren(item.level, item.index); ++c)
            push(item.tree, item.level - 1, c);
    }
}

}  // namespace

struct SpatialIndex::Impl {
    std::function<Box2d(std::uint64_t)> boxOf;
    HandleRuns pending;  // since the last query
    // Entries of 32-bit handles until a handle beyond them comes (in a damaged or foreign file).
    std::variant<Forest<std::uint32_t>, Forest<std::uint64_t>> forest;

    void fit(std::uint64_t handle) {
        if (handle > UINT32_MAX && forest.index() == 0) forest = widened(std::get<0>(forest));
    }
    void sync() {
        std::visit([&](auto& f) { f.sync(pending, boxOf); }, forest);
    }
    // Calls f with the forest as it is now (its trees synced).
    template <class F>
    void withTrees(F&& f) {
        sync();
        std::visit(f, forest);
    }
};

SpatialIndex::SpatialIndex(std::function<Box2d(std::uint64_t)> boxOf) : impl_(std::make_unique<Impl>()) {
    impl_->boxOf = std::move(boxOf);
}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(std::uint64_t handle) {
    impl_->fit(handle);
    impl_->pending.push_back(handle);
}

void SpatialIndex::remove(std::uint64_t handle, const Box2d& box) {
    if (box.isEmpty()) return;
    // What is pending may be the entry to remove: it goes into the trees first.
    if (!impl_->pending.empty()) impl_->sync();
    impl_->fit(handle);
    std::visit([&](auto& f) { f.removeLater(handle, box); }, impl_->forest);
}

std::size_t SpatialIndex::size() const {
    std::size_t n = 0;
    impl_->withTrees([&](const auto& f) {
        for (const auto* tree : f.trees()) n += tree->size();
    });
    return n;
}

void SpatialIndex::query(const Box2d& window, const std::function<void(std::uint64_t)>& visit) const {
    if (window.isEmpty()) return;
    const FloatBox w = FloatBox::outside(window);
    impl_->withTrees([&](const auto& f) {
        for (const auto* tree : f.trees()) tree->query(w, [&](const auto& e) { visit(e.handle); });
    });
}

void SpatialIndex::query(const Box2d& window, const std::function<void(std::uint64_t, const Box2d&)>& visit) const {
    if (window.isEmpty()) return;
    const FloatBox w = FloatBox::outside(window);
    impl_->withTrees([&](const auto& f) {
        for (const auto* tree : f.trees()) tree->query(w, [&](const auto& e) { visit(e.handle, e.box.toBox2d()); });
    });
}

void SpatialIndex::nearest(const Point3d& p, const std::function<bool(std::uint64_t, double)>& visit) const {
    impl_->withTrees([&](const auto& f) { nearestIn(f, p, visit); });
}

}  // namespace host
