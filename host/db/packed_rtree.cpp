#include "host/db/packed_rtree.h"

#include <cmath>
#include <limits>

// Packing is sort-tile-recursive, top down: the entries under a node are cut into about √c vertical
// slices of whole children by the centres' x, each slice into its children by y, and each child in
// turn. Every cut is a selection (nth_element) in place, so packing needs no memory beyond the entries,
// and no key per entry as a space-filling curve's order would. Whole subtrees of 16^k entries then lie
// at multiples of 16^k, which is what lets a node find its children by arithmetic.

namespace host {

namespace {

constexpr std::size_t kFanout = PackedRTree<std::uint64_t>::kFanout;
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

// A box reaching both infinities has no centre; 0 keeps the order strict.
double centre(float lo, float hi) {
    const double c = 0.5 * lo + 0.5 * hi;
    return c == c ? c : 0;
}
// Objects, not functions, so that the selections inline them.
constexpr auto leftOf = [](const auto& a, const auto& b) { return centre(a.box.minX, a.box.maxX) < centre(b.box.minX, b.box.maxX); };
constexpr auto belowOf = [](const auto& a, const auto& b) { return centre(a.box.minY, a.box.maxY) < centre(b.box.minY, b.box.maxY); };

// Orders [first, last) so that each run of `run` entries (the last may be shorter) comes wholly
// before the next by `less`, without ordering within a run.
template <class Entry, class Less>
void cutIntoRuns(Entry* first, Entry* last, std::size_t run, Less less) {
    const auto n = static_cast<std::size_t>(last - first);
    if (n <= run) return;
    Entry* middle = first + (n / run + (n % run != 0)) / 2 * run;
    std::nth_element(first, middle, last, less);
    cutIntoRuns(first, middle, run, less);
    cutIntoRuns(middle, last, run, less);
}

// Arranges the n entries under one node whose children hold `unit` entries each.
template <class Entry>
void tile(Entry* first, std::size_t n, std::size_t unit) {
    if (unit == 1) return;
    const std::size_t children = (n + unit - 1) / unit;
    const auto slices = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(children))));
    const std::size_t slice = slices * unit;
    cutIntoRuns(first, first + n, slice, leftOf);
    for (std::size_t s = 0; s < n; s += slice) {
        const std::size_t inSlice = std::min(slice, n - s);
        cutIntoRuns(first + s, first + s + inSlice, unit, belowOf);
        for (std::size_t c = 0; c < inSlice; c += unit) tile(first + s + c, std::min(unit, inSlice - c), unit / kFanout);
    }
}

FloatBox unite(const FloatBox& a, const FloatBox& b) {
    return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX), std::max(a.maxY, b.maxY)};
}

}  // namespace

FloatBox FloatBox::outside(const Box2d& b) { return {below(b.minX), below(b.minY), above(b.maxX), above(b.maxY)}; }

template <class Handle>
PackedRTree<Handle>::PackedRTree(Entries entries) : entries_(std::move(entries)) {
    std::size_t unit = 1;
    while (unit * kFanout < entries_.size()) unit *= kFanout;
    tile(entries_.data(), entries_.size(), unit);
    for (std::size_t level = 0; count(level) > kFanout; ++level) {
        std::vector<FloatBox> nodes((count(level) + kFanout - 1) / kFanout);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            FloatBox b = box(level, firstChild(i));
            for (std::size_t c = firstChild(i) + 1; c < endOfChildren(level + 1, i); ++c) b = unite(b, box(level, c));
            nodes[i] = b;
        }
        levels_.push_back(std::move(nodes));
    }
}

template <class Handle>
typename PackedRTree<Handle>::Entries PackedRTree<Handle>::takeLive() {
    if (dead_ > 0) entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.isDead(); }), entries_.end());
    Entries live;
    live.swap(entries_);
    levels_.clear();
    dead_ = 0;
    return live;
}

template <class Handle>
bool PackedRTree<Handle>::kill(const Entry& e) {
    const Entry* found = nullptr;
    query(e.box, [&](const Entry& candidate) {
        if (!found && candidate == e) found = &candidate;
    });
    if (!found) return false;
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    entries_[static_cast<std::size_t>(found - entries_.data())].box = {kNaN, kNaN, kNaN, kNaN};
    ++dead_;
    return true;
}

template class PackedRTree<std::uint32_t>;
template class PackedRTree<std::uint64_t>;

}  // namespace host
