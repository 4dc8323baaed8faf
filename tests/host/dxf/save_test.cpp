// Saving: atomic replacement with the previous file kept as the backup; a failed save says why and
// leaves the file, the backup and the drawing as they were.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>

#include "fixtures.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::size_t entitiesIn(const fs::path& file) {
    const ReadResult r = readDrawing(file);
    return r ? r.database->modelSpaceEntityCount() : 0;
}

// Files may grow to `bytes` only, as on a full disk; restored when the guard ends.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST(DxfSave, SavingReplacesTheFileAndKeepsThePreviousOneAsBackup) {
    TempFolder dir;
    const fs::path path = dir / "plan.dxf";
    Database db;
    db.addEntity(Entity(Line{{0, 0, 0}, {1, 1, 0}}));
    ASSERT_TRUE(saveDrawing(db, path));
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plan.dxf"});
    ::chmod(path.c_str(), 0640);
    const std::string first = readFile(path);

    db.addEntity(Entity(Circle{{0, 0, 0}, 1}));
    const SaveResult saved = saveDrawing(db, path);
    ASSERT_TRUE(saved) << saved.error;
    EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"plan.bak", "plan.dxf"})) << "no temporary file is left";
    EXPECT_EQ(readFile(dir / "plan.bak"), first);
    EXPECT_EQ(entitiesIn(path), 2u);
    struct stat st;
    ::stat(path.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";

    // The drawing read back and saved again unchanged gives the same file, the backup the one before.
    const ReadResult reread = readDrawing(path);
    ASSERT_TRUE(reread);
    const std::string second = readFile(path);
    ASSERT_TRUE(saveDrawing(*reread.database, path));
    EXPECT_EQ(readFile(path), second);
    EXPECT_EQ(readFile(dir / "plan.bak"), second);
}

TEST(DxfSave, AFailedSaveSaysWhyAndLeavesEverythingAsItWas) {
    TempFolder dir;
    const fs::path path = dir / "plan.dxf";
    Database db;
    db.addEntity(Entity(Line{{0, 0, 0}, {1, 1, 0}}));
    ASSERT_TRUE(saveDrawing(db, path));
    db.addEntity(Entity(Circle{{0, 0, 0}, 1}));
    ASSERT_TRUE(saveDrawing(db, path));
    writeFile(dir / "notes.txt", "a file, not a folder");
    fs::create_directory(dir / "sub");
    const std::string file = readFile(path), backup = readFile(dir / "plan.bak");

    for (int i = 0; i < 100; ++i) db.addEntity(Entity(Line{{0, 0, 0}, {double(i), 1, 0}}));
    const std::uint64_t revision = db.revision();

    struct Case {
        const char* name;
        fs::path target;
        std::string reason;  // the system's words, in the process's language
        bool fullDisk = false;
    };
    const Case cases[] = {
        {"folder gone", dir / "gone" / "plan.dxf", std::strerror(ENOENT)},
        {"parent is a file", dir / "notes.txt" / "plan.dxf", std::strerror(ENOTDIR)},
        {"target is a folder", dir / "sub", "it is a folder"},
        {"disk full", path, std::strerror(EFBIG), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveResult r;
        {
            std::optional<FileSizeLimit> limit;
            if (c.fullDisk) limit.emplace(4096);
            r = saveDrawing(db, c.target);
        }
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error.rfind("cannot save " + c.target.string() + ": ", 0), 0u) << r.error;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << r.error;
        EXPECT_EQ(readFile(path), file);
        EXPECT_EQ(readFile(dir / "plan.bak"), backup);
        EXPECT_EQ(namesIn(dir.path()), (std::vector<std::string>{"notes.txt", "plan.bak", "plan.dxf", "sub"}));
        EXPECT_EQ(db.revision(), revision) << "the drawing in memory is untouched";
    }
    ASSERT_TRUE(saveDrawing(db, path)) << "a later save goes through";
    EXPECT_EQ(entitiesIn(path), 102u);
    EXPECT_EQ(readFile(dir / "plan.bak"), file);
}

TEST(DxfSave, SavingIntoAReadOnlyFolderFailsCleanly) {
    if (::geteuid() == 0) GTEST_SKIP() << "permission bits do not stop the superuser";
    TempFolder dir;
    const fs::path path = dir / "plan.dxf";
    Database db;
    ASSERT_TRUE(saveDrawing(db, path));
    const std::string file = readFile(path);
    ::chmod(dir.path().c_str(), 0555);
    db.addEntity(Entity(Line{{0, 0, 0}, {1, 1, 0}}));
    const SaveResult r = saveDrawing(db, path);
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
    EXPECT_EQ(readFile(path), file);
    EXPECT_EQ(namesIn(dir.path()), std::vector<std::string>{"plan.dxf"});
}

TEST(DxfSave, AFileRewrittenInPlaceByAnotherProgramIsNotCopiedFrom) {
    // The parts the drawing does not model are copied from the file it was read from; when another
    // program has rewritten that file in place since, saving says so instead of copying other bytes.
    TempFolder dir;
    const fs::path path = dir / "plan.dxf";
    Database built;
    built.addEntity(Entity(Line{{0, 0, 0}, {1, 1, 0}}));
    ASSERT_TRUE(saveDrawing(built, path));
    ReadResult r = readDrawing(path);
    ASSERT_TRUE(r);
    writeFile(path, "  0\nEOF\n");

    const SaveResult saved = saveDrawing(*r.database, dir / "copy.dxf");
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error.find("changed by another program"), std::string::npos) << saved.error;
    EXPECT_FALSE(fs::exists(dir / "copy.dxf"));
    EXPECT_FALSE(writeDrawingToString(*r.database));

    // A file replaced whole (renamed over, as saving does) leaves the bytes that were read intact.
    ASSERT_TRUE(saveDrawing(built, path));
    ReadResult fresh = readDrawing(path);
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(saveDrawing(built, path));
    const SaveResult copied = saveDrawing(*fresh.database, dir / "copy.dxf");
    EXPECT_TRUE(copied) << copied.error;
    EXPECT_EQ(readFile(dir / "copy.dxf"), readFile(path));
}
