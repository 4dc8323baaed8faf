#pragma once
// The entities of one drawing, built in place in blocks that grow to a large block each and destroyed
// with the drawing. Nothing is freed one by one: the database keeps an erased entity (it can be
// unerased), so an entity lives exactly as long as its drawing.

#include <cstddef>
#include <vector>

#include "host/db/entity.h"

namespace host {

class EntityPool {
public:
    EntityPool() = default;
    ~EntityPool();
    EntityPool(const EntityPool&) = delete;
    EntityPool& operator=(const EntityPool&) = delete;

    Entity* add(Entity&& entity);

private:
    struct Block {
        Entity* slots;
        std::size_t capacity;
        std::size_t used;
    };
    std::vector<Block> blocks_;
};

}  // namespace host
