// Damaged and hostile files: each gives a clear message naming the line, never a crash, and leaves
// any drawing that is open as it was.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "fixtures.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;

namespace {

std::string r2010(std::string_view entities) {
    return "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1024\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n" + std::string(entities) +
           "\n0 ENDSEC\n0 EOF\n";
}

std::string header(std::string_view acadver, std::string_view codepage) {
    return "0 SECTION\n2 HEADER\n9 $ACADVER\n!1 " + std::string(acadver) + "\n9 $DWGCODEPAGE\n3 " + std::string(codepage) +
           "\n0 ENDSEC\n0 EOF\n";
}

struct Case {
    const char* name;
    std::string text;      // compact, see fixtures.h; the tag marked "!" is where the error is
    const char* message;   // a part of the expected message
    int lineOffset;        // the error names the marked tag's code line (0) or value line (1); -1: any
};

std::vector<Case> cases() {
    const std::string big(5u << 20, 'x');
    return {
        {"empty file", "", "the file is empty", -1},
        {"text that is no DXF", "!hello world", "a group code was expected, found \"hello\"", 0},
        {"group code out of range", r2010("0 LINE\n!5000 x"), "group code 5000 is not a DXF group code", 0},
        {"coordinate that is no number", r2010("0 LINE\n8 0\n!10 abc\n20 0"), "\"abc\" is not a number (group code 10)", 1},
        {"colour beyond 16 bits", r2010("0 LINE\n!62 70000"), "is not a 16-bit integer (group code 62)", 1},
        {"handle that is no hexadecimal", r2010("0 LINE\n!5 XYZ"), "is not a handle", 1},
        {"handle used twice", r2010("0 LINE\n5 20\n!0 LINE\n5 20"), "handle 20 is used twice", 0},
        {"file without EOF", "0 SECTION\n2 ENTITIES\n0 ENDSEC", "ends without EOF", -1},
        {"section without ENDSEC", "0 SECTION\n2 ENTITIES\n0 LINE\n8 0\n!0 EOF", "has no ENDSEC", 0},
        {"section inside a section", "0 SECTION\n2 ENTITIES\n!0 SECTION\n2 OBJECTS", "has no ENDSEC", 0},
        {"section without its name", "!0 SECTION\n0 ENDSEC\n0 EOF", "a SECTION without its name", 0},
        {"file cut inside an entity", "0 SECTION\n2 ENTITIES\n!0 LINE\n8 0\n10 1.0", "ends inside LINE begun on line", -1},
        {"vertex count beyond the vertices", r2010("0 LWPOLYLINE\n100 AcDbPolyline\n!90 1000000000\n10 0\n20 0\n10 1\n20 1"),
         "declares 1000000000 vertices but holds 2", 1},
        {"negative vertex count", r2010("0 LWPOLYLINE\n100 AcDbPolyline\n!90 -3"), "a negative vertex count", 1},
        {"absurdly long line", r2010("0 TEXT\n!1 " + big), "the line is longer than", 1},
        {"broken UTF-8", r2010("0 TEXT\n!1 \xE4\xB8 x"), "broken multi-byte sequence", 1},
        {"broken GBK",
         "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n9 $DWGCODEPAGE\n3 ANSI_936\n0 ENDSEC\n"
         "0 SECTION\n2 ENTITIES\n0 TEXT\n!1 \xB5\n0 ENDSEC\n0 EOF",
         "broken multi-byte sequence: the text is not valid GBK", 1},
        {"unknown code page", header("AC1015", "ANSI_9999"), "$DWGCODEPAGE \"ANSI_9999\" is not a code page", 5},
        {"unknown version", header("XYZ", "ANSI_1252"), "$ACADVER \"XYZ\" is not a DXF version", 1},
        {"extended data with a drawing code", r2010("0 LINE\n1001 APP\n1000 a\n!10 1.0"), "group code 10 inside extended data", 0},
        {"value before the first entity", r2010("!8 0\n0 LINE"), "an entity was expected, found group code 8", 0},
        {"table without ENDTAB", "0 SECTION\n2 TABLES\n0 TABLE\n2 LAYER\n70 1\n!0 ENDSEC\n0 EOF", "has no ENDTAB", 0},
        {"binary DXF cut inside a tag", "", "the binary file ends inside a tag at byte 24 (truncated file?)", -1},
        {"section given twice", "0 SECTION\n2 ENTITIES\n0 ENDSEC\n!0 SECTION\n2 ENTITIES\n0 ENDSEC\n0 EOF",
         "a second ENTITIES section", 0},
        {"table given twice", "0 SECTION\n2 TABLES\n0 TABLE\n2 LTYPE\n0 ENDTAB\n!0 TABLE\n2 LTYPE\n0 ENDTAB\n0 ENDSEC\n0 EOF",
         "a second LTYPE table", 0},
    };
}

}  // namespace

TEST(DxfErrors, EachDamagedFileGivesAClearErrorNamingTheLine) {
    // A drawing open in the meantime is not touched by any of the failures.
    Database open;
    open.addEntity(Entity(Line{{0, 0, 0}, {1, 1, 0}}));
    const std::uint64_t revision = open.revision();

    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        Fixture f = expand(c.text);
        if (std::string_view(c.name) == "binary DXF cut inside a tag")
            f.text = std::string("Program Binary DXF\r\n\x1a\0", 22) + std::string("\0\0SECT", 6);
        const ReadResult r = readDrawingFromMemory(f.text);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.database, nullptr);
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
        if (c.lineOffset >= 0) {
            EXPECT_EQ(r.line, f.marked + static_cast<std::uint32_t>(c.lineOffset)) << r.error;
            EXPECT_EQ(r.error.rfind("line " + std::to_string(r.line) + ": ", 0), 0u) << r.error;
        }
    }
    EXPECT_EQ(open.revision(), revision);
    EXPECT_EQ(open.modelSpaceEntityCount(), 1u);
}

// Tables read after blocks or entities would stand beside the standard records made for those: each
// save added the standard names once more. Refused; the recover open moves the tables back.
TEST(DxfErrors, TablesAfterTheSectionsThatUseThemAreRefused) {
    const ReadResult r = readDrawingFromMemory(expand("0 SECTION\n2 ENTITIES\n0 LINE\n5 30\n100 AcDbEntity\n8 ROAD\n100 AcDbLine\n"
                                                      "10 0\n20 0\n11 1\n21 1\n0 ENDSEC\n0 SECTION\n2 TABLES\n0 TABLE\n2 LTYPE\n"
                                                      "5 5\n100 AcDbSymbolTable\n70 1\n0 LTYPE\n5 14\n100 AcDbSymbolTableRecord\n"
                                                      "100 AcDbLinetypeTableRecord\n2 ByBlock\n70 0\n3 \n72 65\n73 0\n40 0.0\n0 ENDTAB\n"
                                                      "0 ENDSEC\n0 EOF").text);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("the TABLES section comes after the sections that use its records"), std::string::npos) << r.error;
}

TEST(DxfErrors, FileErrorsNameTheFile) {
    TempFolder dir;
    const ReadResult missing = readDrawing(dir / "missing.dxf");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find(std::string("missing.dxf: cannot open the file: ") + std::strerror(ENOENT)), std::string::npos)
        << missing.error;

    writeFile(dir / "cut.dxf", expand("0 SECTION\n2 ENTITIES\n0 LINE\n10 1.0").text + "20\r\n");
    const ReadResult cut = readDrawing(dir / "cut.dxf");
    EXPECT_FALSE(cut);
    EXPECT_NE(cut.error.find("cut.dxf: line 9: the file ends after group code 20 without its value"), std::string::npos)
        << cut.error;
}
