#include "host/db/spatial_index.h"

#include <algorithm>
#include <array>
#include <cmath>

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

}  // namespace

struct SpatialIndex::Impl {
    std::function<Box2d(std::uint64_t)> boxOf;
    PackedRTree packed;  // as last packed whole
    PackedRTree recent;  // added since, but for the newest
    PackedRTree newest;
    HandleRuns pending;  // since the last query
    // Entries to go, in the order removed; they were all in the trees before anything now pending.
    std::vector<PackedEntry, LargeBlockAllocator<PackedEntry>> removed;

    std::array<const PackedRTree*, 3> trees() const { return {&packed, &recent, &newest}; }

    void sync() {
        if (removed.empty() && pending.empty()) return;
        const std::size_t edits = packed.dead() + removed.size() + recent.size() + newest.size() + pending.size();
        if (edits > packed.size() / 4) return repack();
        for (const PackedEntry& e : removed)
            if (!newest.kill(e) && !recent.kill(e)) packed.kill(e);
        release(removed);
        if (pending.empty()) return;
        PackedRTree::Entries added = newest.takeLive();
        takePending(added);
        if (added.size() <= kNewest) {
            newest = PackedRTree(std::move(added));
        } else {
            PackedRTree::Entries merged = recent.takeLive();
            merged.insert(merged.end(), added.begin(), added.end());
            recent = PackedRTree(std::move(merged));
        }
    }

    // Everything into one packed tree, in the packed tree's own array where it has room: loading a
    // drawing needs room for its handles and its entries, never for a second copy of the entries.
    void repack() {
        PackedRTree::Entries all = packed.takeLive();
        all.reserve(all.size() + recent.size() + newest.size() + pending.size());
        for (PackedRTree* tree : {&recent, &newest}) {
            const PackedRTree::Entries live = tree->takeLive();
            all.insert(all.end(), live.begin(), live.end());
        }
        dropRemoved(all);
        takePending(all);
        if (all.capacity() / 2 > all.size()) all.shrink_to_fit();
        packed = PackedRTree(std::move(all));
    }

    // Each removal takes one equal entry, the first found.
    void dropRemoved(PackedRTree::Entries& all) {
        if (removed.empty()) return;
        auto byHandle = [](const PackedEntry& a, const PackedEntry& b) { return a.handle < b.handle; };
        std::sort(removed.begin(), removed.end(), byHandle);
        std::vector<char> taken(removed.size(), 0);
        auto isRemoved = [&](const PackedEntry& e) {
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

    // Measures the pending handles into `into` and lets go of them.
    void takePending(PackedRTree::Entries& into) {
        into.reserve(into.size() + pending.size());
        pending.forEach([&](std::uint64_t handle) {
            if (const Box2d box = boxOf(handle); !box.isEmpty()) into.push_back({FloatBox::outside(box), handle});
        });
        pending.clear();
    }
};

SpatialIndex::SpatialIndex(std::function<Box2d(std::uint64_t)> boxOf) : impl_(std::make_unique<Impl>()) {
    impl_->boxOf = std::move(boxOf);
}
SpatialIndex::~SpatialIndex() = default;

void SpatialIndex::insert(std::uint64_t handle) { impl_->pending.push_back(handle); }

void SpatialIndex::remove(std::uint64_t handle, const Box2d& box) {
    if (box.isEmpty()) return;
    // What is pending may be the entry to remove: it goes into the trees first.
    if (!impl_->pending.empty()) impl_->sync();
    impl_->removed.push_back({FloatBox::outside(box), handle});
}

std::size_t SpatialIndex::size() const {
    impl_->sync();
    std::size_t n = 0;
    for (const PackedRTree* tree : impl_->trees()) n += tree->size();
    return n;
}

void SpatialIndex::query(const Box2d& window, const std::function<void(std::uint64_t)>& visit) const {
    if (window.isEmpty()) return;
    impl_->sync();
    const FloatBox w = FloatBox::outside(window);
    for (const PackedRTree* tree : impl_->trees()) tree->query(w, [&](const PackedEntry& e) { visit(e.handle); });
}

void SpatialIndex::query(const Box2d& window, const std::function<void(std::uint64_t, const Box2d&)>& visit) const {
    if (window.isEmpty()) return;
    impl_->sync();
    const FloatBox w = FloatBox::outside(window);
    for (const PackedRTree* tree : impl_->trees()) tree->query(w, [&](const PackedEntry& e) { visit(e.handle, e.box.toBox2d()); });
}

void SpatialIndex::nearest(const Point3d& p, const std::function<bool(std::uint64_t, double)>& visit) const {
    impl_->sync();
    // Best first over the items of all trees: a node's box holds its children's, so its distance is a
    // bound none of them beats, and an entry taken from the queue is the nearest not yet visited.
    // Distances are those of the single-precision boxes, in double. Squares are compared; p is held
    // within a little beyond the largest float, where no finite box is, so that they cannot overflow
    // and each is still no more than the true one.
    constexpr double kFar = 1e39;
    const double px = std::clamp(p.x, -kFar, kFar), py = std::clamp(p.y, -kFar, kFar);
    auto squared = [&](const FloatBox& b) {
        const double dx = px < b.minX ? b.minX - px : px > b.maxX ? px - b.maxX : 0;
        const double dy = py < b.minY ? b.minY - py : py > b.maxY ? py - b.maxY : 0;
        return dx * dx + dy * dy;
    };
    struct Item {
        double squared;
        const PackedRTree* tree;
        std::size_t level;  // 0: an entry
        std::size_t index;
    };
    auto farther = [](const Item& a, const Item& b) { return a.squared > b.squared; };
    std::vector<Item> queue;
    auto push = [&](const PackedRTree* tree, std::size_t level, std::size_t i) {
        if (level == 0 && tree->entry(i).isDead()) return;
        queue.push_back({squared(tree->box(level, i)), tree, level, i});
        std::push_heap(queue.begin(), queue.end(), farther);
    };
    for (const PackedRTree* tree : impl_->trees())
        for (std::size_t i = 0, top = tree->height(); i < tree->count(top); ++i) push(tree, top, i);
    while (!queue.empty()) {
        std::pop_heap(queue.begin(), queue.end(), farther);
        const Item item = queue.back();
        queue.pop_back();
        if (item.level == 0) {
            if (!visit(item.tree->entry(item.index).handle, std::sqrt(item.squared))) return;
            continue;
        }
        for (std::size_t c = item.tree->firstChild(item.index); c < item.tree->endOfChildren(item.level, item.index); ++c) push(item.tree, item.level - 1, c);
    }
}

}  // namespace host
