// INI files: what a reader finds, what a writer changes (and only that), and what a malformed or
// unwritable file does.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "temp_folder.h"

using namespace fileutil;
using addontest::readBytes;
using addontest::TempFolder;
using addontest::wide;
using addontest::writeBytes;

namespace {

const std::string kBoardIni =
    "; 道路断面\r\n"
    "[一板块道路]\r\n"
    "DEFAULT = 22(3+16+3)\r\n"
    "22(3+16+3)=1\r\n"
    "30(0+5+20+5+0);主干路=2\r\n"
    "\r\n"
    "; 二板块的说明\r\n"
    "[二板块道路]\r\n"
    "Default=40(5+12+6+12+5)\r\n";

}  // namespace

TEST(IniFile, LooksUpSectionsAndKeysWithoutCaseAndListsInFileOrder) {
    TempFolder dir;
    writeBytes(dir / "board.ini", kBoardIni);
    CIniFile ini(wide(dir / "board.ini"), true);
    EXPECT_TRUE(ini.IsLoaded());
    EXPECT_EQ(ini.GetValue(L"一板块道路", L"default"), L"22(3+16+3)");
    EXPECT_EQ(ini.GetValue(L"二板块道路", L"DEFAULT"), L"40(5+12+6+12+5)");
    EXPECT_EQ(ini.GetValue(L"一板块道路", L"missing"), L"");
    EXPECT_EQ(ini.GetValue(L"三板块道路", L"DEFAULT"), L"");
    std::vector<std::wstring> keys, values;
    ASSERT_TRUE(ini.GetValue(L"一板块道路", keys, values));
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"DEFAULT", L"22(3+16+3)", L"30(0+5+20+5+0);主干路"}));
    EXPECT_EQ(values, (std::vector<std::wstring>{L"22(3+16+3)", L"1", L"2"}));
    EXPECT_FALSE(ini.GetValue(L"无此段", keys, values));
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(ini.GetSectionNames(), (std::vector<std::wstring>{L"一板块道路", L"二板块道路"}));
}

TEST(IniFile, WritingChangesOnlyWhatWasSetAndKeepsEncodingAndLineEnds) {
    TempFolder dir;
    const auto path = dir / "board.ini";
    // The same file as the Windows side kept it: GBK.
    std::string gbk;
    ASSERT_TRUE(EncodeText(DecodeText(kBoardIni).text, Encoding::Gbk, gbk));
    writeBytes(path, gbk);

    CIniFile ini(wide(path), true);
    ASSERT_EQ(ini.GetEncoding(), Encoding::Gbk);
    ASSERT_TRUE(ini.SetValue(L"一板块道路", L"default", L"30(0+5+20+5+0);主干路"));
    ASSERT_TRUE(ini.SetValue(L"一板块道路", L"24(4+16+4)", L""));
    ASSERT_TRUE(ini.SetValue(L"四板块道路", L"DEFAULT", L"60"));
    EXPECT_FALSE(ini.SetValue(L"二板块道路", L"absent", L"1", false)) << "without create only existing keys change";

    const DecodedText after = DecodeText(readBytes(path));
    EXPECT_EQ(after.encoding, Encoding::Gbk);
    EXPECT_EQ(after.text,
              L"; 道路断面\r\n"
              L"[一板块道路]\r\n"
              L"DEFAULT = 30(0+5+20+5+0);主干路\r\n"
              L"22(3+16+3)=1\r\n"
              L"30(0+5+20+5+0);主干路=2\r\n"
              L"24(4+16+4)=\r\n"
              L"\r\n"
              L"; 二板块的说明\r\n"
              L"[二板块道路]\r\n"
              L"Default=40(5+12+6+12+5)\r\n"
              L"\r\n"
              L"[四板块道路]\r\n"
              L"DEFAULT=60\r\n");
}

TEST(IniFile, LinesLeftAloneKeepTheirOwnEndingsInAFileThatMixesThem) {
    // A changed or new line takes the ending of the file's first line.
    const std::pair<std::string, std::string> cases[] = {
        {"; c\n[a]\r\nk=1\nold=2\r\r\n[b]\nx=3",
         "; c\n[a]\r\nk=5\nold=2\r\r\n[b]\nx=3\ny=4"},
        {"[a]\r\nk=1\nold=2\r\r\n; c\n\n[b]\r\nx=3\n",
         "[a]\r\nk=5\r\nold=2\r\r\n; c\n\n[b]\r\nx=3\ny=4\r\n"},
    };
    for (const auto& [before, after] : cases) {
        TempFolder dir;
        const auto path = dir / "mixed.ini";
        writeBytes(path, before);
        CIniFile ini(wide(path), true);
        EXPECT_EQ(ini.GetValue(L"a", L"old"), L"2");
        ASSERT_TRUE(ini.SetValue(L"a", L"k", L"5"));
        ASSERT_TRUE(ini.SetValue(L"b", L"y", L"4"));
        EXPECT_EQ(readBytes(path), after) << testing::PrintToString(before);
        EXPECT_EQ(CIniFile(wide(path), false).GetValue(L"b", L"x"), L"3");
    }
}

TEST(IniFile, AMissingFileIsCreatedOnFirstWriteAsUtf8) {
    TempFolder dir;
    const auto path = dir / "new.ini";
    CIniFile ini(wide(path), true);
    EXPECT_FALSE(ini.IsLoaded());
    EXPECT_EQ(ini.GetValue(L"config", L"小于90度"), L"");
    ASSERT_TRUE(ini.SetValue(L"config", L"小于90度", L"75,15,10,1"));
    EXPECT_EQ(readBytes(path), "[config]\n小于90度=75,15,10,1\n");
    EXPECT_TRUE(ini.DeleteKey(L"config", L"小于90度"));
    EXPECT_EQ(readBytes(path), "[config]\n");
}

TEST(IniFile, TextGbkCannotHoldTurnsTheFileIntoUtf8InsteadOfLosingIt) {
    TempFolder dir;
    const auto path = dir / "a.ini";
    std::string gbk;
    ASSERT_TRUE(EncodeText(L"[段]\n键=值\n", Encoding::Gbk, gbk));
    writeBytes(path, gbk);
    CIniFile ini(wide(path), true);
    ASSERT_TRUE(ini.SetValue(L"段", L"键", L"值\U0001F600"));
    const DecodedText after = DecodeText(readBytes(path));
    EXPECT_EQ(after.encoding, Encoding::Utf8Bom);
    EXPECT_EQ(after.text, L"[段]\n键=值\U0001F600\n");
}

TEST(IniFile, AnotherInstanceSeesAndKeepsEarlierWrites) {
    TempFolder dir;
    const auto path = dir / "shared.ini";
    CIniFile first(wide(path), true), second(wide(path), true);
    ASSERT_TRUE(first.SetValue(L"一板块道路", L"DEFAULT", L"a"));
    EXPECT_EQ(second.GetValue(L"一板块道路", L"DEFAULT"), L"a");
    ASSERT_TRUE(second.SetValue(L"二板块道路", L"DEFAULT", L"b"));
    CIniFile third(wide(path), true);
    EXPECT_EQ(third.GetValue(L"一板块道路", L"DEFAULT"), L"a") << "the second writer did not write a stale copy";
    EXPECT_EQ(third.GetValue(L"二板块道路", L"DEFAULT"), L"b");
}

TEST(IniFile, MalformedFilesReadAsNothingAndAreNeverOverwritten) {
    TempFolder dir;
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* expected;  // value of [段] 键
        bool writable;
    };
    const Case cases[] = {
        {"binary", std::string("\x00\x01[\xFF\xFE\x00=\x80\x81\x82", 11), L"", false},
        {"unclosed header", "[段\n键=1\n", L"", true},
        {"line without =", "[段]\n键\n键 1\n", L"", true},
        {"value before any section", "键=1\n[段]\n", L"", true},
        {"undecodable byte", "[\xB6\xCE]\n\xBC\xFC=\xFF\n", L"\uFFFD", false},
        {"only a header", "[段]", L"", true},
        {"huge line", "[段]\n键=" + std::string(1 << 20, 'x') + "\n", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir / (std::string(c.name) + ".ini");
        writeBytes(path, c.bytes);
        CIniFile ini(wide(path), true);
        if (c.expected) EXPECT_EQ(ini.GetValue(L"段", L"键"), c.expected);
        else EXPECT_EQ(ini.GetValue(L"段", L"键").size(), 1u << 20);
        EXPECT_EQ(ini.IsWritable(), c.writable);
        if (!c.writable) {
            EXPECT_FALSE(ini.SetValue(L"段", L"新", L"1"));
            EXPECT_EQ(readBytes(path), c.bytes) << "a file that did not read exactly is left as it was";
        }
    }
}

TEST(IniFile, KeysAndValuesThatWouldBreakTheFileAreRefused) {
    TempFolder dir;
    const auto path = dir / "a.ini";
    CIniFile ini(wide(path), true);
    EXPECT_FALSE(ini.SetValue(L"段", L"a=b", L"1"));
    EXPECT_FALSE(ini.SetValue(L"段", L";注释", L"1"));
    EXPECT_FALSE(ini.SetValue(L"段", L"键", L"1\n[其他]"));
    EXPECT_FALSE(ini.SetValue(L"段]", L"键", L"1"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(IniFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    const auto path = dir / "a.ini";
    writeBytes(path, "[段]\n键=旧\n");
    CIniFile ini(wide(path), true);
    // The file system refuses to grow any file beyond a few bytes: the temporary cannot be written.
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tiny = old;
    tiny.rlim_cur = 8;
    ::setrlimit(RLIMIT_FSIZE, &tiny);
    const bool written = ini.SetValue(L"段", L"键", L"新的比八个字节长得多的值");
    ::setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    EXPECT_EQ(readBytes(path), "[段]\n键=旧\n");
    EXPECT_EQ(ini.GetValue(L"段", L"键"), L"旧") << "the instance dropped the change it could not save";
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(IniFile, BinaryGarbageIsNamedByLineAndNeverWritten) {
    TempFolder dir;
    const auto path = dir / "garbage.ini";
    struct Case {
        const char* name;
        std::string bytes;
        const wchar_t* problem;
    };
    const Case cases[] = {
        {"bytes GBK does not define", std::string("[a]\nk=v\n\xFF\xFF\x80\n", 11), L"garbage.ini: line 3 holds bytes that are not GBK text"},
        {"NUL bytes", std::string("\x01\x02\0\0\x7f\nx\0y\n", 10), L"garbage.ini: lines 1, 2 hold bytes that are not UTF-8 text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.bytes);
        CIniFile ini(wide(path), true);
        EXPECT_FALSE(ini.IsWritable());
        EXPECT_NE(ini.Problem().find(c.problem), std::wstring::npos) << ToUtf8(ini.Problem());
        EXPECT_FALSE(ini.SetValue(L"a", L"k", L"w"));
        EXPECT_EQ(LastWriteError(), ini.Problem()) << "a save says the same";
        EXPECT_EQ(readBytes(path), c.bytes);
    }
    writeBytes(path, "[a]\nk=v\n");
    EXPECT_TRUE(CIniFile(wide(path), true).Problem().empty());
}
