#pragma once
// A static R-tree packed once over its entries, whose bottom level is the entries array itself, sorted
// in place: a million entries need 20 MB and their inner levels about one fifteenth as many boxes more.
// Children are found by index arithmetic (node i of a level holds items 16i to 16i+15 of the level
// below), so the tree keeps no pointers. Removing an entry marks it dead; what is added later belongs
// in another tree.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/db/geometry.h"
#include "host/db/large_blocks.h"

namespace host {

// Extents in single precision, rounded outwards from the double ones so that they still hold them.
struct FloatBox {
    float minX, minY, maxX, maxY;

    static FloatBox outside(const Box2d& b);
    Box2d toBox2d() const { return {minX, minY, maxX, maxY}; }
    // Touching counts as meeting. A dead entry's box (not a number) meets nothing.
    bool meets(const FloatBox& o) const { return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY; }
    friend bool operator==(const FloatBox&, const FloatBox&) = default;
};

// An entry: the box and the handle of what it stands for. Handles that fit in 32 bits (a drawing's
// own, given in sequence from 1) make 20-byte entries; any handle fits the 24-byte ones.
template <class Handle>
struct PackedEntry {
    FloatBox box;
    Handle handle;

    bool isDead() const { return box.minX != box.minX; }
    friend bool operator==(const PackedEntry&, const PackedEntry&) = default;
};
static_assert(sizeof(PackedEntry<std::uint32_t>) == 20 && sizeof(PackedEntry<std::uint64_t>) == 24);

template <class Handle>
class PackedRTree {
public:
    using Entry = PackedEntry<Handle>;
    using Entries = std::vector<Entry, LargeBlockAllocator<Entry>>;
    static constexpr std::size_t kFanout = 16;

    PackedRTree() = default;
    // Reorders the entries in place and builds the levels above them.
    explicit PackedRTree(Entries entries);

    std::size_t size() const { return entries_.size() - dead_; }
    std::size_t dead() const { return dead_; }
    // Hands back the live entries (compacted in place) and leaves the tree empty.
    Entries takeLive();
    // Marks one live entry equal to e dead; false when there is none.
    bool kill(const Entry& e);

    // Visits each live entry whose box meets the window.
    template <class Visit>
    void query(const FloatBox& window, Visit&& visit) const {
        if (!entries_.empty()) walk(height(), 0, count(height()), window, visit);
    }

    // For a best-first walk: levels above the entries; items of a level (0: the entries); an item's
    // box; the items of the level below that an item holds.
    std::size_t height() const { return levels_.size(); }
    std::size_t count(std::size_t level) const { return level == 0 ? entries_.size() : levels_[level - 1].size(); }
    const FloatBox& box(std::size_t level, std::size_t i) const { return level == 0 ? entries_[i].box : levels_[level - 1][i]; }
    const Entry& entry(std::size_t i) const { return entries_[i]; }
    std::size_t firstChild(std::size_t i) const { return i * kFanout; }
    std::size_t endOfChildren(std::size_t level, std::size_t i) const { return std::min((i + 1) * kFanout, count(level - 1)); }

private:
    template <class Visit>
    void walk(std::size_t level, std::size_t first, std::size_t last, const FloatBox& window, Visit& visit) const {
        if (level == 0) {
            for (std::size_t i = first; i < last; ++i)
                if (entries_[i].box.meets(window)) visit(entries_[i]);
            return;
        }
        const auto& nodes = levels_[level - 1];
        for (std::size_t i = first; i < last; ++i)
            if (nodes[i].meets(window)) walk(level - 1, firstChild(i), endOfChildren(level, i), window, visit);
    }

    Entries entries_;
    std::vector<std::vector<FloatBox>> levels_;  // levels_[k]: the nodes of level k + 1
    std::size_t dead_ = 0;
};

}  // namespace host
