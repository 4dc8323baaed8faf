#include "host/db/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>

namespace host {

namespace {

std::size_t roundUp(std::size_t bytes) { return (bytes + kLargeBlock - 1) / kLargeBlock * kLargeBlock; }

}  // namespace

void* allocateLargeBlocks(std::size_t bytes) {
    bytes = roundUp(bytes);
    // The kernel aligns a mapping to a page only: map a block more and give back the unaligned ends.
    void* mapped = ::mmap(nullptr, bytes + kLargeBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kLargeBlock - 1) & ~(std::uintptr_t{kLargeBlock} - 1);
    const std::uintptr_t end = start + bytes + kLargeBlock;
    if (aligned > start) ::munmap(mapped, aligned - start);
    if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);  // a hint: without huge pages, small ones
    return reinterpret_cast<void*>(aligned);
}

void freeLargeBlocks(void* p, std::size_t bytes) {
    if (p) ::munmap(p, roundUp(bytes));
}

}  // namespace host
