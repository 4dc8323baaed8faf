/*
 * Maps handles to objects, keeping handles near the filled range in the array and far ones in the
 * hash table; growing the array moves the hash entries it now covers.
 */
#include "host/db/handle_table.h"

#include <algorithm>

namespace host {

void HandleTable::insert(std::uint64_t handle, DbObject* object) {
    ++count_;
    // Growing by half again spares sequential inserts a resize each: with 100 slots, handle 100
    // grows the array to 150.
    if (handle >= dense_.size() && fitsDense(handle)) growDense(std::max<std::uint64_t>(handle + 1, dense_.size() * 3 / 2));
    if (handle < dense_.size()) dense_[handle] = object;
    else sparse_.emplace(handle, object);
}

void HandleTable::reserve(std::size_t handles) {
    if (handles > dense_.size()) growDense(handles);
}

void HandleTable::growDense(std::uint64_t size) {
    dense_.resize(size, nullptr);
    // Handles the hash table held that the array now covers move into it.
    for (auto it = sparse_.begin(); it != sparse_.end();) {
        if (it->first < size) {
            dense_[it->first] = it->second;
            // it++ steps past the entry before it is erased.
            sparse_.erase(it++);
        } else {
            ++it;
        }
    }
}

}  // namespace host
