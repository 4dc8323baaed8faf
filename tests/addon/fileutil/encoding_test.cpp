// Encodings: what each writes, what the reader detects, and that no input bytes can break the reader.
#include <gtest/gtest.h>

#include <random>

#include "addon/fileutil/encoding.h"

using namespace fileutil;

TEST(Encoding, EachEncodingRoundTripsAndIsDetected) {
    const std::wstring text = L"[一板块道路]\r\nDEFAULT=22(3+16+3)\n道路宽度=40 ；注释\n";
    struct Case {
        Encoding encoding;
        std::string prefix;
    };
    const Case cases[] = {{Encoding::Utf8, ""},
                          {Encoding::Utf8Bom, "\xEF\xBB\xBF"},
                          {Encoding::Utf16LE, "\xFF\xFE"},
                          {Encoding::Utf16BE, "\xFE\xFF"},
                          {Encoding::Gbk, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "encoding " << static_cast<int>(c.encoding));
        std::string bytes;
        ASSERT_TRUE(EncodeText(text, c.encoding, bytes));
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix);
        const DecodedText d = DecodeText(bytes);
        EXPECT_EQ(d.text, text);
        EXPECT_EQ(d.encoding, c.encoding);
        EXPECT_TRUE(d.exact);
    }
}

TEST(Encoding, GbkBytesAreTheCodePage) {
    std::string bytes;
    ASSERT_TRUE(EncodeText(L"道路A", Encoding::Gbk, bytes));
    EXPECT_EQ(bytes, "\xB5\xC0\xC2\xB7" "A");
    EXPECT_EQ(DecodeText("\xB5\xC0\xC2\xB7").text, L"道路");
}

TEST(Encoding, CharactersOutsideAnEncodingAreRefusedNotDropped) {
    std::string bytes;
    EXPECT_FALSE(EncodeText(L"路\U0001F600", Encoding::Gbk, bytes)) << "GBK has no emoji";
    ASSERT_TRUE(EncodeText(L"路\U0001F600", Encoding::Utf16LE, bytes)) << "a surrogate pair";
    EXPECT_EQ(DecodeText(bytes).text, L"路\U0001F600");
    EXPECT_FALSE(EncodeText(std::wstring(1, wchar_t(0xD800)), Encoding::Utf8, bytes)) << "a lone surrogate";
}

TEST(Encoding, UndecodableBytesReadAsReplacementAndAreFlagged) {
    const DecodedText gbk = DecodeText("ok\xB5\xC0\xFF");  // a valid pair, then a byte GBK does not define
    EXPECT_EQ(gbk.encoding, Encoding::Gbk);
    EXPECT_EQ(gbk.text, L"ok道\uFFFD");
    EXPECT_FALSE(gbk.exact);
    const DecodedText stray = DecodeText("[一板块道路]\nDEFAULT=22(3+16+3)\xFF\n人行道=3\n");
    EXPECT_EQ(stray.encoding, Encoding::Utf8) << "a stray byte among many UTF-8 characters";
    EXPECT_EQ(stray.text, L"[一板块道路]\nDEFAULT=22(3+16+3)\uFFFD\n人行道=3\n");
    EXPECT_FALSE(stray.exact);
    const DecodedText odd = DecodeText("\xFF\xFE" "A");  // UTF-16 with half a unit left
    EXPECT_EQ(odd.text, L"\uFFFD");
    EXPECT_FALSE(odd.exact);
}

TEST(Encoding, RandomBytesNeverBreakTheReader) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string bytes(random() % 64, '\0');
        for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
        if (round % 3 == 0) bytes.insert(0, round % 2 ? "\xFF\xFE" : "\xFE\xFF");
        const DecodedText d = DecodeText(bytes);
        if (d.exact) {  // what reads exactly writes back to the same bytes
            std::string again;
            ASSERT_TRUE(EncodeText(d.text, d.encoding, again));
            EXPECT_EQ(again, bytes);
        }
    }
}

TEST(Encoding, NativePathTakesBackslashesAndChinese) {
    EXPECT_EQ(NativePath(L"/tmp/root/config\\jckdata.ss").string(), "/tmp/root/config/jckdata.ss");
    EXPECT_EQ(PathText(NativePath(L"参数配置\\道路扩展数据.ini")), L"参数配置/道路扩展数据.ini");
}
