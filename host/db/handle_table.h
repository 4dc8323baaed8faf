#pragma once
// The drawing's objects by handle. Handles are given in sequence, so most of a drawing's handles fill
// a range from 1: those live in an array indexed by the handle (8 bytes an object, where a hash table
// takes about 34 at its usual load), the few far outside it (a file that numbers a handful of objects
// from FFFF0000) in a hash table.

#include <algorithm>
#include <cstdint>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "host/db/large_blocks.h"
#include "host/db/object_id.h"

namespace host {

class DbObject;

class HandleTable {
public:
    DbObject* find(std::uint64_t handle) const {
        if (handle < dense_.size()) return dense_[handle];
        const auto it = sparse_.find(handle);
        return it == sparse_.end() ? nullptr : it->second;
    }
    bool contains(std::uint64_t handle) const { return find(handle) != nullptr; }
    // Adds an object under a handle no object has.
    void insert(std::uint64_t handle, DbObject* object);
    // Room for handles up to `handles` without growing.
    void reserve(std::size_t handles);

    // Visits the objects in handle order; objects that visit adds are not visited.
    template <class Visit>
    void forEachInOrder(Visit&& visit) const {
        const std::size_t denseEnd = dense_.size();
        std::vector<std::uint64_t> far;
        far.reserve(sparse_.size());
        for (const auto& [handle, object] : sparse_) far.push_back(handle);
        std::sort(far.begin(), far.end());
        // By index and by handle: what visit adds may move the array and the hash table.
        for (std::size_t h = 0; h < denseEnd; ++h)
            if (DbObject* o = dense_[h]) visit(*o);
        for (std::uint64_t h : far) visit(*find(h));
    }

private:
    // Whether the array may grow to hold `handle`: it stays at most about twice the objects held.
    bool fitsDense(std::uint64_t handle) const { return handle < 2 * (count_ + 1024); }
    void growDense(std::uint64_t size);

    std::vector<DbObject*, LargeBlockAllocator<DbObject*>> dense_;
    absl::flat_hash_map<std::uint64_t, DbObject*, HandleHash> sparse_;
    std::size_t count_ = 0;
};

}  // namespace host
