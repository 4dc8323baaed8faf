// Encodings: code pages of older files through $DWGCODEPAGE, UTF-8 of R2007 and later, the \U+ and
// \M+ escapes, caret-escaped control characters, and files written back in the encoding they came in.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "roundtrip.h"
#include "host/db/database.h"
#include "host/dxf/codec.h"
#include "host/dxf/dxf.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;

namespace {

// A drawing of one layer and one text, in the given version and code page.
std::string drawing(std::string_view acadver, std::string_view codepage, std::string_view layer, std::string_view text,
                    std::string_view xdata = "x") {
    std::string s = "0 SECTION\n2 HEADER\n9 $ACADVER\n1 " + std::string(acadver) + "\n9 $DWGCODEPAGE\n3 " +
                    std::string(codepage) + "\n9 $HANDSEED\n5 30\n0 ENDSEC\n";
    s += "0 SECTION\n2 TABLES\n0 TABLE\n2 APPID\n5 9\n330 0\n100 AcDbSymbolTable\n70 1\n";
    s += "0 APPID\n5 12\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 QD_DLLX\n70 0\n0 ENDTAB\n";
    s += "0 TABLE\n2 LAYER\n5 2\n330 0\n100 AcDbSymbolTable\n70 1\n";
    s += "0 LAYER\n5 10\n330 2\n100 AcDbSymbolTableRecord\n100 AcDbLayerTableRecord\n2 " + std::string(layer) +
         "\n70 0\n62 7\n6 Continuous\n0 ENDTAB\n0 ENDSEC\n";
    s += "0 SECTION\n2 ENTITIES\n0 TEXT\n5 20\n330 1F\n100 AcDbEntity\n8 " + std::string(layer) +
         "\n100 AcDbText\n10 0.0\n20 0.0\n30 0.0\n40 2.5\n1 " + std::string(text) + "\n100 AcDbText\n1001 QD_DLLX\n1000 " +
         std::string(xdata) + "\n0 ENDSEC\n0 EOF\n";
    return expand(s).text;
}

const Entity& onlyEntity(const Database& db) {
    const Entity* found = nullptr;
    db.forEachEntity([&](const Entity& e) { found = &e; });
    if (!found) throw std::runtime_error("no entity");
    return *found;
}

std::wstring textOf(const Database& db) { return onlyEntity(db).geometry.get<Text>().value; }

std::unique_ptr<Database> read(std::string_view text) { return readChecked(text); }

}  // namespace

TEST(DxfEncoding, CodePageDrawingsDecodeAndWriteBackInTheirCodePage) {
    // GBK: 道路 as a layer, 中文 in a text with a \U+ escape (a Thai letter GBK lacks) and a \M+ escape
    // (中 as code page 936 bytes D6 D0), 人民路 as extended data.
    const std::string gbk = drawing("AC1015", "ANSI_936", "\xB5\xC0\xC2\xB7", "\xD6\xD0\xCE\xC4 \\U+0E01 \\M+5D6D0",
                                    "\xC8\xCB\xC3\xF1\xC2\xB7");
    auto db = read(gbk);
    ASSERT_TRUE(db);
    EXPECT_EQ(onlyEntity(*db).layer, L"道路");
    EXPECT_EQ(textOf(*db), L"中文 ก 中");
    EXPECT_EQ((*onlyEntity(*db).xdataOf(L"QD_DLLX"))[0].string(), L"人民路");
    EXPECT_FALSE(db->findRecord(SymbolTable::Layer, L"道路").isNull());
    EXPECT_EQ(db->variables().getString(L"DWGCODEPAGE"), L"ANSI_936");
    // Unchanged, the text goes back as the very bytes it came in.
    const std::string entity = gbk.substr(gbk.find("0\r\nTEXT"), gbk.find("0\r\nENDSEC", gbk.find("0\r\nTEXT")) - gbk.find("0\r\nTEXT"));
    EXPECT_NE(expectRoundTrip(*db).find(entity), std::string::npos);

    // A changed text is written in GBK; what GBK cannot hold becomes \U+ escapes, read back whole.
    if (auto w = db->openEntity(onlyEntity(*db).id())) w->geometry.get<Text>().value = L"中文 ก € 😀";
    const std::string out = expectRoundTrip(*db);
    EXPECT_NE(out.find("\xD6\xD0\xCE\xC4 \\U+0E01 \x80 \\U+D83D\\U+DE00"), std::string::npos);
    auto again = read(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(textOf(*again), L"中文 ก € 😀");

    // Western European: é is one byte; Chinese text becomes escapes.
    auto western = read(drawing("AC1018", "ANSI_1252", "0", "caf\xE9"));
    ASSERT_TRUE(western);
    EXPECT_EQ(textOf(*western), L"café");
    if (auto w = western->openEntity(onlyEntity(*western).id())) w->geometry.get<Text>().value = L"café 人民路";
    const std::string westernOut = expectRoundTrip(*western);
    EXPECT_NE(westernOut.find("caf\xE9 \\U+4EBA\\U+6C11\\U+8DEF"), std::string::npos);
    EXPECT_EQ(textOf(*read(westernOut)), L"café 人民路");
}

TEST(DxfEncoding, R2007AndLaterAreUtf8WhateverTheCodePage) {
    const std::string utf8 = drawing("AC1024", "ANSI_936", "道路", "中文 \\U+4EBA");
    auto db = read(utf8);
    ASSERT_TRUE(db);
    EXPECT_EQ(onlyEntity(*db).layer, L"道路");
    EXPECT_EQ(textOf(*db), L"中文 人");
    if (auto w = db->openEntity(onlyEntity(*db).id())) w->geometry.get<Text>().value = L"中文 ก 😀";
    const std::string out = expectRoundTrip(*db);
    EXPECT_NE(out.find("中文 ก 😀"), std::string::npos);
}

TEST(DxfEncoding, ControlCharactersAndCaretsAreCaretEscaped) {
    auto db = read(drawing("AC1024", "ANSI_1252", "0", "tab^Iand^ caret"));
    ASSERT_TRUE(db);
    EXPECT_EQ(textOf(*db), L"tab\tand^caret");
    if (auto w = db->openEntity(onlyEntity(*db).id())) w->geometry.get<Text>().value = L"line\nbreak, x^2, ^ and ^J";
    const std::string out = expectRoundTrip(*db);
    EXPECT_NE(out.find("line^Jbreak, x^2, ^  and ^ J"), std::string::npos);
    EXPECT_EQ(textOf(*read(out)), L"line\nbreak, x^2, ^ and ^J");
}

TEST(DxfEncoding, CodePageNamesMapToConverters) {
    EXPECT_EQ(iconvNameOfCodePage("ANSI_936"), "GBK");
    EXPECT_EQ(iconvNameOfCodePage("ansi_1252"), "CP1252");
    EXPECT_EQ(iconvNameOfCodePage("DOS850"), "CP850");
    EXPECT_EQ(iconvNameOfCodePage("ANSI_12345"), "");
    EXPECT_TRUE(isUtf8Version("AC1021"));
    EXPECT_TRUE(isUtf8Version("AC1032"));
    EXPECT_FALSE(isUtf8Version("AC1018"));
    EXPECT_FALSE(isUtf8Version("AC1009"));
}
