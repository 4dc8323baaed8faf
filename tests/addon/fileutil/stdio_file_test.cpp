// Text files read line by line in any of the add-on's encodings, and written back in theirs.
#include <gtest/gtest.h>

#include "addon/fileutil/files.h"
#include "addon/fileutil/stdio_file.h"
#include "temp_folder.h"

using namespace fileutil;
using addontest::readBytes;
using addontest::TempFolder;
using addontest::wide;
using addontest::writeBytes;

TEST(StdioFile, ReadsTheSameLinesWhateverTheEncoding) {
    TempFolder dir;
    const std::wstring text = L"; 道路数据\r\n$城市型道路\r\n@主干路\r\n#三块板型:4.5+3.5+2+8+0+8+2+3.5+4.5\r\n\r\n最后一行";
    const std::vector<std::wstring> expected = {L"; 道路数据", L"$城市型道路", L"@主干路",
                                                L"#三块板型:4.5+3.5+2+8+0+8+2+3.5+4.5", L"", L"最后一行"};
    for (Encoding e : {Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16LE, Encoding::Utf16BE, Encoding::Gbk}) {
        SCOPED_TRACE(static_cast<int>(e));
        std::string bytes;
        ASSERT_TRUE(EncodeText(text, e, bytes));
        writeBytes(dir / "data.ss", bytes);
        std::vector<std::wstring> lines;
        Encoding found{};
        ASSERT_TRUE(CVStdioFile::ReadAllLines(wide(dir / "data.ss"), lines, &found));
        EXPECT_EQ(lines, expected);
        EXPECT_EQ(found, e);
    }
}

TEST(StdioFile, WritingKeepsTheFileEncodingAndLineEnds) {
    TempFolder dir;
    const auto path = dir / "out.ss";
    std::string gbk;
    ASSERT_TRUE(EncodeText(L"旧\r\n", Encoding::Gbk, gbk));
    writeBytes(path, gbk);
    CVStdioFile file;
    ASSERT_TRUE(file.Open(wide(path), CVStdioFile::modeWrite | CVStdioFile::modeCreate));
    file.WriteString(L"第一行\n第二行\n");
    ASSERT_TRUE(file.Close());
    std::string expected;
    ASSERT_TRUE(EncodeText(L"第一行\r\n第二行\r\n", Encoding::Gbk, expected));
    EXPECT_EQ(readBytes(path), expected);
}

TEST(StdioFile, MissingFilesAndFolders) {
    TempFolder dir;
    CVStdioFile file;
    EXPECT_FALSE(file.Open(wide(dir / "none.ss"), CVStdioFile::modeRead));
    EXPECT_FALSE(file.Open(wide(dir / "none.ss"), CVStdioFile::modeWrite)) << "writing without create needs the file";
    ASSERT_TRUE(file.Open(wide(dir / "no-folder" / "x.ss"), CVStdioFile::modeWrite | CVStdioFile::modeCreate));
    file.WriteString(L"x");
    EXPECT_FALSE(file.Close()) << "a folder that does not exist makes the write fail";
    EXPECT_EQ(FileExist(wide(dir / "none.ss")), 0);
    EXPECT_EQ(FileExist(wide(dir.path())), 0) << "a folder is not a file";
    writeBytes(dir / "sub" / "f.ss", "x");
    EXPECT_EQ(FileExist(wide(dir.path()) + L"\\sub\\f.ss"), 1);
}
