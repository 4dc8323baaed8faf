#include "addon/fileutil/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include "addon/fileutil/encoding.h"

namespace fileutil {

bool ReadFileBytes(const std::filesystem::path& path, std::string& bytes) {
    bytes.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileSize) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.resize(static_cast<std::size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
}

namespace {

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

namespace {

thread_local std::wstring lastWriteError;

// Fails the write with the system's reason.
bool failed(const std::filesystem::path& path, const char* doing) {
    SetLastWriteError(path, std::string(doing) + ": " + std::strerror(errno));
    return false;
}

}  // namespace

const std::wstring& LastWriteError() { return lastWriteError; }

void SetLastWriteError(std::wstring why) { lastWriteError = std::move(why); }

void SetLastWriteError(const std::filesystem::path& path, std::string_view why) {
    lastWriteError = PathText(path) + L": " + FromUtf8(why);
}

bool WriteFileAtomic(const std::filesystem::path& path, std::string_view bytes) {
    lastWriteError.clear();
    if (path.filename().empty()) {
        SetLastWriteError(path, "the path names no file");
        return false;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    struct stat old {};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    // Read-only for everyone counts even where the system would let us (as root) replace it.
    if (exists && (::access(path.c_str(), W_OK) != 0 || (old.st_mode & 0222) == 0)) {
        errno = EACCES;
        return failed(path, "the file is read-only");
    }
    std::string pattern = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return failed(path, "cannot create a file in its folder");
    const char* step = "cannot write the file";
    bool ok = writeAll(fd, bytes) && ::fchmod(fd, exists ? old.st_mode & 07777 : 0644) == 0 && ::fsync(fd) == 0;
    int why = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) ok = false, why = errno;
    if (ok && ::rename(pattern.c_str(), path.c_str()) != 0) ok = false, why = errno, step = "cannot replace the file";
    if (!ok) {
        ::unlink(pattern.c_str());
        errno = why;
        return failed(path, step);
    }
    // Make the rename itself durable.
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

int FileExist(const std::wstring& path) {
    if (path.empty()) return 0;
    std::error_code ec;
    return std::filesystem::is_regular_file(NativePath(path), ec) ? 1 : 0;
}

}  // namespace fileutil
