// Every file the host and the add-on write, under every fault a planner's machine can have: the disk
// full, no permission in the folder, the folder removed, the file read-only, and the process killed
// between writing the temporary file and renaming it over the old one. After each the old file is
// intact, the failure is told in words naming the file, nothing in memory is lost, and a later save
// (the fault mended) works. Each case runs in a child process, with the privileges of an ordinary user
// when the tests run as root.

#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/roadbase/jck_data.h"
#include "addon/roadbase/road_base.h"
#include "addon_folders.h"
#include "host/dxf/dxf.h"
#include "host_session.h"
#include "kill_at_rename.h"

namespace {

namespace fs = std::filesystem;
using addontest::AddonFolders;
using addontest::readBytes;
using addontest::writeBytes;

// One writer: the first version of its file, then a change in memory and a save.
class Writer {
public:
    explicit Writer(fs::path file) : file_(std::move(file)) {}
    virtual ~Writer() = default;
    const fs::path& file() const { return file_; }
    virtual void create() = 0;
    // Changes what is in memory and saves it; false with the words the planner is given when it fails.
    virtual bool changeAndSave(std::string& message) = 0;
    virtual bool memoryHoldsChange() const = 0;
    virtual bool fileHoldsChange() const = 0;
    // The writer makes its folder when it is missing (the settings do).
    virtual bool makesItsFolder() const { return false; }

protected:
    static std::string lastWriteError() { return fileutil::ToUtf8(fileutil::LastWriteError()); }
    std::wstring path() const { return fileutil::PathText(file_); }

private:
    fs::path file_;
};

class DrawingWriter : public Writer {
public:
    using Writer::Writer;
    void create() override {
        db_.addEntity(host::Entity(host::Line{{0, 0, 0}, {10, 0, 0}}));
        ASSERT_TRUE(host::dxf::saveDrawing(db_, file()));
    }
    bool changeAndSave(std::string& message) override {
        if (db_.modelSpaceEntityCount() == 1) db_.addEntity(host::Entity(host::Circle{{0, 0, 0}, 5}));
        const host::dxf::SaveResult r = host::dxf::saveDrawing(db_, file());
        message = r.error;
        return bool(r);
    }
    bool memoryHoldsChange() const override { return db_.modelSpaceEntityCount() == 2; }
    bool fileHoldsChange() const override {
        const host::dxf::ReadResult r = host::dxf::readDrawing(file());
        return r && r.database->modelSpaceEntityCount() == 2;
    }

private:
    host::Database db_;
};

// An INI file of the standards, kept open with its change pending until it is saved.
class IniWriter : public Writer {
public:
    using Writer::Writer;
    void create() override {
        writeBytes(file(), "[config]\r\n小于90度=15,30,5,1\r\n");
        ini_ = std::make_unique<fileutil::CIniFile>(path(), false);
    }
    bool changeAndSave(std::string& message) override {
        ini_->SetValue(L"config", L"大于90度", L"15,30,5,2");
        if (ini_->Save()) return true;
        message = lastWriteError();
        return false;
    }
    bool memoryHoldsChange() const override { return ini_->GetValue(L"config", L"大于90度") == L"15,30,5,2"; }
    bool fileHoldsChange() const override { return fileutil::CIniFile(path(), false).GetValue(L"config", L"大于90度") == L"15,30,5,2"; }

private:
    std::unique_ptr<fileutil::CIniFile> ini_;
};

class CrossingTableWriter : public Writer {
public:
    using Writer::Writer;
    void create() override {
        table_.ResumeData();
        ASSERT_TRUE(table_.WriteToFile(path()));
    }
    bool changeAndSave(std::string& message) override {
        table_.InsertLK(33.5);
        if (table_.WriteToFile(path())) return true;
        message = lastWriteError();
        return false;
    }
    bool memoryHoldsChange() const override { return holds(table_); }
    bool fileHoldsChange() const override {
        CKsRoadJckData read;
        return read.ReadFromFile(path()) && holds(read);
    }

private:
    static bool holds(const CKsRoadJckData& t) {
        std::vector<double> radii;
        return t.GetData(33.5, radii) != 0;
    }
    CKsRoadJckData table_;
};

// The board-defaults file as the board sub-dialogs write it: each change saved at once; the dialog
// keeps the value in its fields.
class BoardDefaultsWriter : public Writer {
public:
    using Writer::Writer;
    void create() override {
        std::wstring shipped;  // the add-on's folder is seeded with the shipped file on first use
        ASSERT_TRUE(GetRoadBoardFile(shipped));
        ASSERT_EQ(fileutil::NativePath(shipped), file());
    }
    bool changeAndSave(std::string& message) override {
        if (fileutil::CIniFile(path(), true).SetValue(L"一板块道路", L"DEFAULT", kValue)) return true;
        message = lastWriteError();
        return false;
    }
    bool memoryHoldsChange() const override { return true; }
    bool fileHoldsChange() const override { return fileutil::CIniFile(path(), false).GetValue(L"一板块道路", L"DEFAULT") == kValue; }

private:
    static constexpr const wchar_t* kValue = L"30(5+20+5)";
};

// The road base library's settings: each switch saved when it is set; what failed is printed.
class SettingsWriter : public Writer {
public:
    using Writer::Writer;
    void create() override {
        SetTwoYqjRadius(1.5);
        ASSERT_EQ(GetTwoYqjRadius(), 1.5);
    }
    bool changeAndSave(std::string& message) override {
        SetTwoYqjRadius(2.5);
        message = lastWriteError();
        return GetTwoYqjRadius() == 2.5;
    }
    bool memoryHoldsChange() const override { return true; }
    bool fileHoldsChange() const override { return GetTwoYqjRadius() == 2.5; }
    bool makesItsFolder() const override { return true; }
};

enum class Fault { NoSpace, NoPermission, FolderRemoved, ReadOnlyFile, KilledBeforeRename };

const char* faultName(Fault f) {
    switch (f) {
    case Fault::NoSpace: return "NoSpace";
    case Fault::NoPermission: return "NoPermission";
    case Fault::FolderRemoved: return "FolderRemoved";
    case Fault::ReadOnlyFile: return "ReadOnlyFile";
    case Fault::KilledBeforeRename: return "KilledBeforeRename";
    }
    return "";
}

struct WriterCase {
    const char* name;
    std::function<std::unique_ptr<Writer>(const AddonFolders&)> make;
};

const WriterCase kWriters[] = {
    {"Drawing", [](const AddonFolders& f) { return std::make_unique<DrawingWriter>(f.root() / "work" / "plan.dxf"); }},
    {"IniFile", [](const AddonFolders& f) { return std::make_unique<IniWriter>(f.root() / "work" / "道路半径推算.ini"); }},
    {"CrossingTable", [](const AddonFolders& f) { return std::make_unique<CrossingTableWriter>(f.root() / "work" / "jckdata.ss"); }},
    {"BoardDefaults", [](const AddonFolders& f) { return std::make_unique<BoardDefaultsWriter>(f.root() / "config" / "RoadBoard.ini"); }},
    {"Settings", [](const AddonFolders& f) { return std::make_unique<SettingsWriter>(f.root() / "config" / "RoadBaseSettings.ini"); }},
};

// Root may write anywhere: the child gives the folder to an ordinary user and becomes that user.
void becomeOrdinaryUser(const fs::path& top) {
    if (::geteuid() != 0) return;
    constexpr uid_t kNobody = 65534;
    for (const auto& entry : fs::recursive_directory_iterator(top))
        if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) ::_exit(90);
    if (::chown(top.c_str(), kNobody, kNobody) != 0 || ::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 ||
        ::setuid(kNobody) != 0)
        ::_exit(91);
}

struct Report {
    bool saved = true, intact = false, memory = false, noTemporary = false, later = false;
    std::string message;
};

// Temporary files a failed write left in the folder.
bool noTemporaryIn(const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().filename().string().starts_with(".")) return false;
    return true;
}

class WriteFaults : public ::testing::TestWithParam<std::tuple<int, Fault>> {};

TEST_P(WriteFaults, OldFileIntactFailureToldNothingLostLaterSaveWorks) {
    const auto [index, fault] = GetParam();
    host::testing::HostSession session;
    AddonFolders folders;
    std::unique_ptr<Writer> writer = kWriters[index].make(folders);
    fs::create_directories(writer->file().parent_path());
    writer->create();
    const fs::path file = writer->file(), folder = file.parent_path();
    const std::string old = readBytes(file);
    ASSERT_FALSE(old.empty());

    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFds[0]);
        becomeOrdinaryUser(folders.temp());
        rlimit oldLimit{};
        ::getrlimit(RLIMIT_FSIZE, &oldLimit);
        switch (fault) {
        case Fault::NoSpace: {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{8, oldLimit.rlim_max};
            ::setrlimit(RLIMIT_FSIZE, &small);
            break;
        }
        case Fault::NoPermission: fs::permissions(folder, fs::perms(0555)); break;
        case Fault::FolderRemoved: fs::remove_all(folder); break;
        case Fault::ReadOnlyFile: fs::permissions(file, fs::perms(0444)); break;
        case Fault::KilledBeforeRename: faults::KillAtNextRename(); break;
        }
        Report r;
        r.saved = writer->changeAndSave(r.message);
        r.memory = writer->memoryHoldsChange();
        r.intact = fault == Fault::FolderRemoved ? !fs::exists(file) || writer->makesItsFolder() : readBytes(file) == old;
        r.noTemporary = noTemporaryIn(folder);
        switch (fault) {
        case Fault::NoSpace: ::setrlimit(RLIMIT_FSIZE, &oldLimit); break;
        case Fault::NoPermission: fs::permissions(folder, fs::perms(0755)); break;
        case Fault::FolderRemoved: fs::create_directories(folder); break;
        case Fault::ReadOnlyFile: fs::permissions(file, fs::perms(0644)); break;
        case Fault::KilledBeforeRename: break;
        }
        std::string ignored;
        r.later = writer->changeAndSave(ignored) && writer->fileHoldsChange();
        std::ostringstream out;
        out << r.saved << r.intact << r.memory << r.noTemporary << r.later << r.message;
        const std::string text = out.str();
        const bool written = ::write(pipeFds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
        ::_exit(written ? 0 : 92);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    if (fault == Fault::KilledBeforeRename) {
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was killed at the rename";
        EXPECT_EQ(readBytes(file), old) << "old file intact";
        // The process is gone, and with it its memory: the work is done again and saved.
        std::string message;
        EXPECT_TRUE(writer->changeAndSave(message)) << message;
        EXPECT_TRUE(writer->fileHoldsChange()) << "a later save works";
        return;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    ASSERT_GE(text.size(), 5u);
    Report r;
    r.saved = text[0] == '1', r.intact = text[1] == '1', r.memory = text[2] == '1', r.noTemporary = text[3] == '1';
    r.later = text[4] == '1', r.message = text.substr(5);
    if (fault == Fault::FolderRemoved && writer->makesItsFolder()) {
        EXPECT_TRUE(r.saved) << "the folder is made again";
    } else {
        EXPECT_FALSE(r.saved) << "the save fails";
        EXPECT_NE(r.message.find(file.filename().string()), std::string::npos) << "the words name the file: " << r.message;
    }
    EXPECT_TRUE(r.intact) << "old file intact";
    EXPECT_TRUE(r.memory) << "nothing in memory lost";
    EXPECT_TRUE(r.noTemporary) << "no temporary file left";
    EXPECT_TRUE(r.later) << "a later save works";
    std::cout << "[ table ] " << kWriters[index].name << " x " << faultName(fault) << ": " << (r.saved ? "saved" : r.message) << "\n";
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryFault, WriteFaults,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kWriters))),
                                            ::testing::Values(Fault::NoSpace, Fault::NoPermission, Fault::FolderRemoved,
                                                              Fault::ReadOnlyFile, Fault::KilledBeforeRename)),
                         [](const auto& testParam) {
                             return std::string(kWriters[std::get<0>(testParam.param)].name) + "_" + faultName(std::get<1>(testParam.param));
                         });

}  // namespace
