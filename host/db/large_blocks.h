#pragma once
// Memory for the large, long-lived structures of a drawing (its entities, its indexes), taken from
// the system in blocks that huge pages back where the system offers them. A drawing of a million
// entities fills half a gigabyte; faulting that in 4 KB pages costs about as much as reading the file.

#include <cstddef>
#include <new>

namespace host {

inline constexpr std::size_t kLargeBlock = std::size_t{2} << 20;  // one huge page

// `bytes` rounded up to whole large blocks, aligned to one; throws std::bad_alloc.
void* allocateLargeBlocks(std::size_t bytes);
void freeLargeBlocks(void* p, std::size_t bytes);

// An allocator for containers that may grow large: buffers of a large block or more come from
// allocateLargeBlocks, smaller ones from the ordinary heap.
template <class T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <class U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlock) return static_cast<T*>(allocateLargeBlocks(bytes));
        return static_cast<T*>(::operator new(bytes, std::align_val_t{alignof(T)}));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        const std::size_t bytes = n * sizeof(T);
        if (bytes >= kLargeBlock) freeLargeBlocks(p, bytes);
        else ::operator delete(p, bytes, std::align_val_t{alignof(T)});
    }
    template <class U>
    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator<U>&) noexcept {
        return true;
    }
};

}  // namespace host
