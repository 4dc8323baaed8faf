// Faults other DXF programs are known for, one case each: escapes at the end of a value and malformed
// ones, a GBK lead byte cut off, malformed UTF-8, an embedded NUL, extended data of an application
// the table does not register, comma decimals, and a drawing past 2 GB. None may crash the reader;
// each reads, keeping what can be kept, or is refused with a message naming the line.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "fixtures.h"
#include "roundtrip.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;

namespace {

// A drawing of one text with extended data, in the given version and code page.
std::string drawing(std::string_view acadver, std::string_view codepage, std::string_view text, std::string_view xdataApp = "QD_DLLX",
                    std::string_view height = "2.5") {
    std::string s = "0 SECTION\n2 HEADER\n9 $ACADVER\n1 " + std::string(acadver) + "\n9 $DWGCODEPAGE\n3 " + std::string(codepage) +
                    "\n9 $HANDSEED\n5 30\n0 ENDSEC\n";
    s += "0 SECTION\n2 TABLES\n0 TABLE\n2 APPID\n5 9\n330 0\n100 AcDbSymbolTable\n70 1\n";
    s += "0 APPID\n5 12\n330 9\n100 AcDbSymbolTableRecord\n100 AcDbRegAppTableRecord\n2 QD_DLLX\n70 0\n0 ENDTAB\n0 ENDSEC\n";
    s += "0 SECTION\n2 ENTITIES\n0 TEXT\n5 20\n330 1F\n100 AcDbEntity\n8 0\n100 AcDbText\n10 0.0\n20 0.0\n30 0.0\n40 " +
         std::string(height) + "\n1 " + std::string(text) + "\n100 AcDbText\n1001 " + std::string(xdataApp) + "\n1000 kept\n0 ENDSEC\n0 EOF\n";
    return expand(s).text;
}

const Entity* onlyEntity(const Database& db) {
    const Entity* found = nullptr;
    db.forEachEntity([&](const Entity& e) { found = &e; });
    return found;
}

}  // namespace

TEST(DxfPeers, BrokenTextReadsAsWhatCanBeKeptOrIsRefusedNamingTheLine) {
    struct Case {
        const char* name;
        std::string file;
        std::optional<std::wstring> text;  // as read; none: refused, naming the line
    };
    const Case cases[] = {
        {"\\U+ at the end", drawing("AC1024", "ANSI_1252", "road \\U+4EBA"), L"road 人"},
        {"\\U+ cut short at the end", drawing("AC1024", "ANSI_1252", "road \\U+4E"), L"road \\U+4E"},
        {"\\U+ not hexadecimal", drawing("AC1024", "ANSI_1252", "\\U+ZZZZ road"), L"\\U+ZZZZ road"},
        {"\\M+ cut short", drawing("AC1015", "ANSI_936", "\\M+5D6"), L"\\M+5D6"},
        {"\\M+ of an unknown code page", drawing("AC1015", "ANSI_936", "\\M+9D6D0"), L"\\M+9D6D0"},
        {"GBK lead byte cut off at the end", drawing("AC1015", "ANSI_936", "\xB5\xC0\xC2"), std::nullopt},
        {"malformed UTF-8", drawing("AC1024", "ANSI_936", "a\xC3(b\xE4\xBA"), std::nullopt},
        {"an embedded NUL", drawing("AC1024", "ANSI_1252", std::string("a\0b", 3)), std::wstring(L"a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReadResult r = readDrawingFromMemory(c.file);
        if (!c.text) {
            EXPECT_FALSE(r);
            EXPECT_TRUE(r.error.starts_with("line ") && r.line > 0) << r.error;
            continue;
        }
        ASSERT_TRUE(r) << r.error;
        const Entity* e = onlyEntity(*r.database);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->geometry.get<Text>().value, c.text);
        expectRoundTrip(*r.database, c.name);
    }
}

TEST(DxfPeers, ExtendedDataOfAnUnregisteredApplicationIsKeptAndRegistered) {
    const ReadResult r = readDrawingFromMemory(drawing("AC1024", "ANSI_1252", "t", "NOT_IN_TABLE"));
    ASSERT_TRUE(r) << r.error;
    const auto* xdata = onlyEntity(*r.database)->xdataOf(L"NOT_IN_TABLE");
    ASSERT_TRUE(xdata);
    EXPECT_EQ((*xdata)[0].string(), L"kept");
    const std::string out = expectRoundTrip(*r.database);
    EXPECT_NE(out.find("NOT_IN_TABLE"), std::string::npos);
}

TEST(DxfPeers, CommaDecimalsAreRefusedNamingTheLineAndRecoveredOnRequest) {
    const std::string file = drawing("AC1024", "ANSI_1252", "t", "QD_DLLX", "2,5");
    const ReadResult r = readDrawingFromMemory(file);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("line"), std::string::npos) << r.error;
    EXPECT_GT(r.line, 0u);
    ReadOptions recover;
    recover.recover = true;
    const ReadResult recovered = readDrawingFromMemory(file, recover);
    ASSERT_TRUE(recovered) << recovered.error;
    EXPECT_FALSE(recovered.repairs.empty());
}

TEST(DxfPeers, ADrawingPast2GbIsReadOrRefusedInWordsNeverACrash) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() / ("rdui-2gb-" + std::to_string(::getpid()) + ".dxf");
    const std::string head = drawing("AC1024", "ANSI_1252", "t");
    struct Shape {
        const char* name;
        std::string start;  // then a hole of zero bytes to past 2 GB
    };
    for (const Shape& s : {Shape{"a drawing and then zeros", head}, Shape{"zeros from the start", ""},
                           Shape{"a drawing cut into by zeros", head.substr(0, head.size() / 2)}}) {
        SCOPED_TRACE(s.name);
        {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, s.start.data(), s.start.size()), static_cast<ssize_t>(s.start.size()));
            ASSERT_EQ(::ftruncate(fd, (off_t{2} << 30) + 4096), 0);  // sparse: no disk is used
            ::close(fd);
        }
        const ReadResult r = readDrawing(path);
        EXPECT_TRUE(r || !r.error.empty());
        if (!r) {
            EXPECT_NE(r.error.find(path.string()), std::string::npos) << r.error;
        }
    }
    std::filesystem::remove(path);
}
