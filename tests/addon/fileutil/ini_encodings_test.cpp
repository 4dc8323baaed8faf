// An INI file reads the same in every encoding the Windows side and we write (GBK, UTF-8 with and
// without a byte-order mark, UTF-16 LE and BE), and a change is written back in the file's own
// encoding, the lines left alone byte for byte.
#include <gtest/gtest.h>

#include "addon/fileutil/ini_file.h"
#include "temp_folder.h"

using namespace fileutil;
using addontest::readBytes;
using addontest::TempFolder;
using addontest::wide;
using addontest::writeBytes;

TEST(IniEncodings, EveryEncodingReadsTheSameAndIsWrittenBackInItself) {
    const std::wstring before = L"; 道路属性\r\n[QS_TYPE]\r\nWIDTH=50;40;24;0\r\n名称=主干路\r\n";
    const std::wstring after = L"; 道路属性\r\n[QS_TYPE]\r\nWIDTH=50;40;24;0\r\n名称=次干路\r\n";
    for (const Encoding encoding : {Encoding::Gbk, Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16LE, Encoding::Utf16BE}) {
        SCOPED_TRACE(std::string(ToUtf8(EncodingName(encoding))));
        TempFolder dir;
        const auto path = dir / "RoadAttribute.ini";
        std::string bytes, expected;
        ASSERT_TRUE(EncodeText(before, encoding, bytes));
        ASSERT_TRUE(EncodeText(after, encoding, expected));
        writeBytes(path, bytes);

        CIniFile ini(wide(path), true);
        EXPECT_EQ(ini.GetEncoding(), encoding);
        EXPECT_TRUE(ini.IsWritable());
        EXPECT_EQ(ini.GetValue(L"qs_type", L"width"), L"50;40;24;0");
        EXPECT_EQ(ini.GetValue(L"QS_TYPE", L"名称"), L"主干路");
        ASSERT_TRUE(ini.SetValue(L"QS_TYPE", L"名称", L"次干路"));
        EXPECT_EQ(readBytes(path), expected);
    }
}
