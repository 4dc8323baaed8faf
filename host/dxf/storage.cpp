#include "host/dxf/storage.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::dxf::detail {

SourceStorage::~SourceStorage() {
    if (map_) ::munmap(map_, mapSize_);
    if (fd_ >= 0) ::close(fd_);
}

void SourceStorage::keep(std::string bytes) {
    owned_ = std::move(bytes);
    view_ = owned_;
}

bool SourceStorage::map(int fd, std::size_t size) {
    fd_ = fd;
    struct stat st;
    if (size == 0 || ::fstat(fd, &st) != 0) return false;
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) return false;
    ::madvise(p, size, MADV_SEQUENTIAL);
    map_ = p;
    mapSize_ = size;
    view_ = std::string_view(static_cast<const char*>(p), size);
    dev_ = st.st_dev;
    ino_ = st.st_ino;
    size_ = st.st_size;
    mtime_ = st.st_mtim;
    return true;
}

void SourceStorage::release(std::size_t offset) const {
    if (!map_) return;
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t bytes = std::min(offset, mapSize_) / page * page;
    if (bytes > 0) ::madvise(map_, bytes, MADV_DONTNEED);
}

std::string SourceStorage::changedOnDisk() const {
    if (!map_) return {};
    struct stat st;
    if (::fstat(fd_, &st) != 0) return "the file it was read from can no longer be checked";
    if (st.st_size != size_ || st.st_mtim.tv_sec != mtime_.tv_sec || st.st_mtim.tv_nsec != mtime_.tv_nsec)
        return "the file it was read from was changed by another program since; the parts of the drawing kept "
               "as read can no longer be copied from it";
    return {};
}

}  // namespace host::dxf::detail
