#include "host/db/entity_pool.h"

#include <algorithm>
#include <memory>
#include <new>

#include "host/db/large_blocks.h"

namespace host {

namespace {

// A small drawing takes small blocks; a large one goes on in blocks of a few huge pages.
constexpr std::size_t kFirstBlock = 16;
constexpr std::size_t kLargestBlock = 4 * kLargeBlock / sizeof(Entity);

}  // namespace

EntityPool::~EntityPool() {
    LargeBlockAllocator<Entity> memory;
    for (Block& b : blocks_) {
        std::destroy_n(b.slots, b.used);
        memory.deallocate(b.slots, b.capacity);
    }
}

Entity* EntityPool::add(Entity&& entity) {
    if (blocks_.empty() || blocks_.back().used == blocks_.back().capacity) {
        const std::size_t capacity = blocks_.empty() ? kFirstBlock : std::min(kLargestBlock, 2 * blocks_.back().capacity);
        blocks_.push_back({LargeBlockAllocator<Entity>().allocate(capacity), capacity, 0});
    }
    Block& b = blocks_.back();
    Entity* e = new (b.slots + b.used) Entity(std::move(entity));
    ++b.used;
    return e;
}

}  // namespace host
