// Saving: the drawing goes to a temporary file in the target's folder, which is flushed to disk and
// then renamed over the target, so that a crash or a full disk never leaves a half-written drawing.
// The file that was there becomes the backup through a hard link (a copy where links are not
// possible), which is renamed over the old backup: the target itself is never removed first.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "host/dxf/dxf.h"
#include "host/dxf/writer.h"

namespace host::dxf {

namespace {

namespace fs = std::filesystem;
using detail::WriteError;

std::string lastError() { return std::strerror(errno); }

void writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw WriteError("writing failed: " + lastError());
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

// A file descriptor that is closed, and its file removed, unless the save goes through.
class TempFile {
public:
    explicit TempFile(const fs::path& dir, const std::string& stem) {
        name_ = (dir / ("." + stem + ".XXXXXX")).string();
        fd_ = ::mkstemp(name_.data());
        if (fd_ < 0) throw WriteError("cannot create a temporary file in " + dir.string() + ": " + lastError());
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(name_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    void close() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw WriteError("writing failed: " + lastError());
    }
    void keep() { kept_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

void copyFile(const fs::path& from, int toFd) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) throw WriteError("cannot read " + from.string() + " for the backup: " + lastError());
    char buf[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string e = lastError();
            ::close(in);
            throw WriteError("cannot read " + from.string() + " for the backup: " + e);
        }
        if (n == 0) break;
        try {
            writeAll(toFd, std::string_view(buf, static_cast<std::size_t>(n)));
        } catch (...) {
            ::close(in);
            throw;
        }
    }
    ::close(in);
}

// The current file becomes the backup, replacing the one before; the current file stays in place.
void makeBackup(const fs::path& path, const fs::path& dir) {
    const fs::path backup = backupPathOf(path);
    TempFile staging(dir, backup.filename().string());
    ::unlink(staging.name().c_str());
    if (::link(path.c_str(), staging.name().c_str()) != 0) {
        // No hard links on this file system: copy the file instead.
        const int fd = ::open(staging.name().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) throw WriteError("cannot create the backup " + backup.string() + ": " + lastError());
        try {
            copyFile(path, fd);
            if (::fsync(fd) != 0) throw WriteError("cannot write the backup " + backup.string() + ": " + lastError());
        } catch (...) {
            ::close(fd);
            throw;
        }
        if (::close(fd) != 0) throw WriteError("cannot write the backup " + backup.string() + ": " + lastError());
    }
    if (::rename(staging.name().c_str(), backup.c_str()) != 0)
        throw WriteError("cannot keep the backup " + backup.string() + ": " + lastError());
    staging.keep();
}

mode_t newFileMode(const fs::path& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

fs::path backupPathOf(const fs::path& path) {
    fs::path backup = path;
    backup.replace_extension(".bak");
    return backup;
}

WriteResult writeDrawingToString(const Database& db) {
    WriteResult r;
    try {
        detail::writeDrawing(db, r.text, {});
    } catch (const WriteError& e) {
        r.text.clear();
        r.error = e.what();
    } catch (const std::bad_alloc&) {
        r.text.clear();
        r.error = "not enough memory to write the drawing";
    }
    return r;
}

SaveResult saveDrawing(const Database& db, const fs::path& path) {
    SaveResult result;
    const fs::path dir = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    try {
        if (path.filename().empty()) throw WriteError("the path names no file");
        struct stat st;
        if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw WriteError("it is a folder");
        const bool exists = ::stat(path.c_str(), &st) == 0;
        // Read-only for everyone stays so even where the system would let us (as root) replace it.
        if (exists && (::access(path.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0)) throw WriteError("the file is read-only");

        TempFile temp(dir, path.filename().string());
        if (::fchmod(temp.fd(), newFileMode(path)) != 0) throw WriteError("cannot set the file's permissions: " + lastError());
        std::string buffer;
        const std::function<void(std::string_view)> sink = [&](std::string_view bytes) { writeAll(temp.fd(), bytes); };
        detail::writeDrawing(db, buffer, sink);
        if (::fsync(temp.fd()) != 0) throw WriteError("writing failed: " + lastError());
        temp.close();

        if (exists) makeBackup(path, dir);
        if (::rename(temp.name().c_str(), path.c_str()) != 0) throw WriteError("cannot replace the file: " + lastError());
        temp.keep();
        // Make the rename itself durable; a failure here no longer loses anything.
        const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd >= 0) {
            ::fsync(dirFd);
            ::close(dirFd);
        }
    } catch (const WriteError& e) {
        result.error = "cannot save " + path.string() + ": " + e.what();
    } catch (const std::bad_alloc&) {
        result.error = "cannot save " + path.string() + ": not enough memory";
    }
    return result;
}

}  // namespace host::dxf
