// Drawings of other programs and years: R12 dimension styles, versions older than R12, binary files,
// code pages missing or declared wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "drawings.h"
#include "fixtures.h"
#include "host/db/database.h"
#include "host/dxf/binary.h"
#include "host/dxf/dxf.h"
#include "roundtrip.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;

namespace {

std::vector<const Entity*> entitiesOf(const Database& db) {
    std::vector<const Entity*> out;
    db.forEachEntity([&](const Entity& e) { out.push_back(&e); });
    return out;
}

bool mentions(const std::vector<std::string>& notes, std::string_view part) {
    for (const std::string& n : notes)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

// kR12 with a dimension style as R12 writes it: 105 its handle, 5 the (here empty) arrow block name.
std::string r12WithDimstyle(std::string_view acadver = "AC1009") {
    std::string s(kR12);
    s.replace(s.find("AC1009"), 6, acadver);
    s.replace(s.find("0 TABLE\n2 APPID"), 0,
              "0 TABLE\n2 DIMSTYLE\n70 1\n0 DIMSTYLE\n105 1D\n2 STANDARD\n70 0\n3 \n4 \n5 \n6 \n7 \n40 1.0\n0 ENDTAB\n");
    return expand(s).text;
}

}  // namespace

TEST(DxfOtherPrograms, R12DimensionStylesAndOlderVersionsRead) {
    for (const char* version : {"AC1009", "AC1006", "AC1003"}) {
        SCOPED_TRACE(version);
        const std::string text = r12WithDimstyle(version);
        const ReadResult r = readDrawingFromMemory(text);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(entitiesOf(*r.database).size(), 4u);
        EXPECT_EQ(writeDrawingToString(*r.database).text, text) << "written back as read, in its own version";
        expectRoundTrip(*r.database);
        // Changed, an older drawing is written as R12 is: no subclass markers.
        if (auto w = r.database->openEntity(entitiesOf(*r.database)[0]->id())) w->color = 1;
        const std::string out = expectRoundTrip(*r.database);
        EXPECT_FALSE(hasTag(tagsOf(out), 100, "AcDbEntity"));
        EXPECT_TRUE(hasTag(tagsOf(out), 1, version));
    }
}

// A binary file reads as its text form does, and is written back as binary: unchanged byte for byte.
TEST(DxfOtherPrograms, BinaryDrawingsRoundTripAsBinary) {
    for (const std::string& text : {expand(kForeignR2000, "\n").text, r12WithDimstyle()}) {
        const bool r12 = text.find("AC1009") != std::string::npos;
        const ReadResult fromText = readDrawingFromMemory(text);
        ASSERT_TRUE(fromText) << fromText.error;
        detail::BinaryLayout layout;
        layout.codeBytes = r12 ? 1 : 2;
        layout.signature = std::string("AutoCAD Binary DXF\r\n\x1a\0", 22);
        const std::string binary = detail::textToBinary(writeDrawingToString(*fromText.database).text, layout);
        ASSERT_TRUE(detail::isBinaryDxf(binary));

        const ReadResult r = readDrawingFromMemory(binary);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(describe(*r.database), describe(*fromText.database));
        EXPECT_TRUE(writeDrawingToString(*r.database).text == binary) << "an unchanged binary drawing is written back as it was";

        if (auto w = r.database->openEntity(entitiesOf(*r.database)[0]->id())) w->color = 5;
        Text t;
        t.value = L"新文字 ^I";
        r.database->addEntity(Entity(t));
        const std::string out = expectRoundTrip(*r.database);
        ASSERT_TRUE(detail::isBinaryDxf(out)) << "written back as binary";
        const ReadResult back = readDrawingFromMemory(out);
        ASSERT_TRUE(back);
        const auto entities = entitiesOf(*back.database);
        EXPECT_EQ(entities[0]->color, 5);
        EXPECT_EQ(entities.back()->geometry.get<Text>().value, L"新文字 ^I");

        // A real that is no number (NaN, infinity) has no text form: the file is refused, never read
        // into a drawing that cannot be written back. Here in a table record kept as read (the
        // viewport's centre, the dimension style's scale).
        std::string broken = binary;
        const std::string code = r12 ? std::string("\x28") : std::string("\x0a\0", 2);
        const std::size_t value = binary.find(code, binary.find(r12 ? "STANDARD" : "*Active")) + code.size();
        for (const double bad : {std::nan(""), -std::numeric_limits<double>::infinity()}) {
            std::memcpy(broken.data() + value, &bad, sizeof bad);
            const ReadResult refused = readDrawingFromMemory(broken);
            EXPECT_FALSE(refused);
            EXPECT_NE(refused.error.find(std::string("is not a number (group code ") + (r12 ? "40)" : "10)")), std::string::npos)
                << refused.error;
        }
    }
}

// GBK bytes under a Latin code page, or with no code page at all, are read as GBK (the host's
// setting for drawings that declare none); UTF-8 under GBK as UTF-8. The user hears of it once; the
// text's own bytes go back unchanged.
TEST(DxfOtherPrograms, TextIsReadInTheCodePageItIsReallyIn) {
    auto drawing = [](std::string_view codepage, std::string_view text) {
        std::string s = "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n";
        if (!codepage.empty()) s += "9 $DWGCODEPAGE\n3 " + std::string(codepage) + "\n";
        s += "9 $HANDSEED\n5 30\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 TEXT\n5 20\n100 AcDbEntity\n8 " + std::string(text) +
             "\n100 AcDbText\n10 0\n20 0\n30 0\n40 2.5\n1 " + std::string(text) + " K0+100\n100 AcDbText\n0 ENDSEC\n0 EOF\n";
        return expand(s).text;
    };
    const std::string gbk = "\xB5\xC0\xC2\xB7\xD6\xD0\xCF\xDF";  // 道路中线
    const std::string utf8 = "道路中线";
    struct Case {
        std::string codepage, bytes, note;
        std::wstring text;
    };
    const Case cases[] = {
        {"ANSI_1252", gbk, "declares code page ANSI_1252 but its text is GBK", L"道路中线 K0+100"},
        {"", gbk, "declares no code page: its text is read as ANSI_936", L"道路中线 K0+100"},
        {"ANSI_936", utf8, "declares code page ANSI_936 but its text is UTF-8", L"道路中线 K0+100"},
        {"ANSI_1252", "caf\xE9 cr\xE8me", "", L"café crème K0+100"},
        {"ANSI_1251", "\xCF\xF0\xE8\xE2\xE5\xF2", "", L"Привет K0+100"},
        {"ANSI_936", gbk, "", L"道路中线 K0+100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codepage + " " + c.note);
        const std::string text = drawing(c.codepage, c.bytes);
        const ReadResult r = readDrawingFromMemory(text);
        ASSERT_TRUE(r) << r.error;
        const Entity& e = *entitiesOf(*r.database).at(0);
        EXPECT_EQ(e.geometry.get<Text>().value, c.text);
        if (c.note.empty()) EXPECT_TRUE(r.notes.empty()) << r.notes.front();
        else EXPECT_TRUE(mentions(r.notes, c.note)) << (r.notes.empty() ? "no note" : r.notes.front());
        EXPECT_EQ(r.notes.size(), c.note.empty() ? 0u : 1u) << "said once";
        const std::string entity = text.substr(text.find("0\r\nTEXT"), text.find("0\r\nENDSEC", text.find("0\r\nTEXT")) - text.find("0\r\nTEXT"));
        EXPECT_NE(writeDrawingToString(*r.database).text.find(entity), std::string::npos) << "unchanged, the text's bytes are as read";
        // Changed, the text is written in the encoding it was read in, and reads back the same.
        if (auto w = r.database->openEntity(e.id())) w->geometry.get<Text>().value += L" 新";
        const std::string out = expectRoundTrip(*r.database);
        const ReadResult back = readDrawingFromMemory(out);
        ASSERT_TRUE(back);
        EXPECT_EQ(entitiesOf(*back.database).at(0)->geometry.get<Text>().value, c.text + L" 新");
    }

    // The setting decides for drawings that declare nothing.
    ReadOptions western;
    western.codePage = "ANSI_1252";
    const ReadResult r = readDrawingFromMemory(drawing("", "caf\xE9"), western);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(entitiesOf(*r.database).at(0)->geometry.get<Text>().value, L"café K0+100");
    EXPECT_TRUE(r.notes.empty());
    EXPECT_EQ(defaultCodePage(), "ANSI_936");
}

// Some programs (dxflib among them) write an OBJECTS section into R12 files: the drawing is written
// back with it, not refused for holding dictionaries R12 has no place for.
TEST(DxfOtherPrograms, AnR12DrawingWithObjectsIsWrittenBackWithThem) {
    std::string s(kR12);
    s.replace(s.rfind("0 EOF"), 5, "0 SECTION\n2 OBJECTS\n0 DICTIONARY\n5 C\n330 0\n100 AcDbDictionary\n3 ACAD_GROUP\n350 D\n"
                                    "0 DICTIONARY\n5 D\n330 C\n100 AcDbDictionary\n0 ENDSEC\n0 EOF");
    const std::string text = expand(s).text;
    const ReadResult r = readDrawingFromMemory(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(writeDrawingToString(*r.database).text, text);
    if (auto w = r.database->openEntity(entitiesOf(*r.database)[0]->id())) w->color = 4;
    EXPECT_FALSE(expectRoundTrip(*r.database).empty()) << writeDrawingToString(*r.database).error;
}
