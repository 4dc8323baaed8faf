#pragma once
// The bytes of a file a drawing was read from, kept for writing back what the drawing does not model.
// A file is memory-mapped, and the pages behind the reader are handed back to the kernel as it goes:
// the page cache, not the process, holds them until a save reads them again. Text given in memory is
// kept in memory. Internal to host/dxf.

#include <sys/types.h>

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>

namespace host::dxf::detail {

class SourceStorage {
public:
    SourceStorage() = default;
    ~SourceStorage();
    SourceStorage(const SourceStorage&) = delete;
    SourceStorage& operator=(const SourceStorage&) = delete;

    void keep(std::string bytes);
    // Maps the open file; false when it cannot be mapped (the caller reads it instead). Takes the
    // descriptor either way.
    bool map(int fd, std::size_t size);

    std::string_view view() const { return view_; }
    // Hands the pages before `offset` back; the bytes stay readable, from the page cache.
    void release(std::size_t offset) const;
    void releaseAll() const { release(view_.size()); }
    // Empty while the mapped file is as it was read; otherwise why its bytes cannot be trusted.
    std::string changedOnDisk() const;

private:
    std::string owned_;
    std::string_view view_;
    void* map_ = nullptr;
    std::size_t mapSize_ = 0;
    int fd_ = -1;
    dev_t dev_ = 0;
    ino_t ino_ = 0;
    off_t size_ = 0;
    timespec mtime_{};
};

}  // namespace host::dxf::detail
