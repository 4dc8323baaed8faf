// The recover open: a damaged drawing is repaired as far as it can be made sense of, each repair is
// listed, and the damaged file is left alone.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"
#include "roundtrip.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;

namespace {

// A small R2000 drawing; the cases below damage it.
constexpr std::string_view kDrawing = R"(
0 SECTION
2 HEADER
9 $ACADVER
1 AC1015
9 $HANDSEED
5 40
0 ENDSEC
0 SECTION
2 TABLES
0 TABLE
2 LAYER
5 2
100 AcDbSymbolTable
70 1
0 LAYER
5 10
100 AcDbSymbolTableRecord
100 AcDbLayerTableRecord
2 ROAD
70 0
62 1
6 Continuous
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
100 AcDbSymbolTable
70 1
0 BLOCK_RECORD
5 20
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 MARK
0 ENDTAB
0 ENDSEC
0 SECTION
2 BLOCKS
0 BLOCK
5 21
330 20
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 MARK
70 0
10 0.0
20 0.0
30 0.0
3 MARK
0 CIRCLE
5 22
330 20
100 AcDbEntity
8 0
100 AcDbCircle
10 0.0
20 0.0
30 0.0
40 1.0
0 ENDBLK
5 23
330 20
100 AcDbEntity
8 0
100 AcDbBlockEnd
0 ENDSEC
0 SECTION
2 ENTITIES
0 LINE
5 30
100 AcDbEntity
8 ROAD
100 AcDbLine
10 0.0
20 0.0
30 0.0
11 1.0
21 1.0
31 0.0
0 LINE
5 31
100 AcDbEntity
8 ROAD
100 AcDbLine
10 5.0
20 5.0
30 0.0
11 6.0
21 6.0
31 0.0
0 ENDSEC
0 EOF
)";

std::string damaged(std::string_view from, std::string_view to, std::string_view tail = {}) {
    std::string s(kDrawing);
    if (!from.empty()) s.replace(s.find(from), from.size(), to);
    return expand(s, "\n").text + std::string(tail);
}

// The drawing with its TABLES section moved to the end, after the sections that use its records.
std::string tablesLast() {
    std::string s(kDrawing);
    const std::size_t begin = s.find("0 SECTION\n2 TABLES"), end = s.find("0 ENDSEC\n", begin) + 9;
    const std::string tables = s.substr(begin, end - begin);
    s.erase(begin, end - begin);
    s.insert(s.find("0 EOF"), tables);
    return expand(s, "\n").text;
}

std::size_t entityCount(const Database& db, ObjectId block = {}) {
    std::size_t n = 0;
    db.forEachEntity([&](const Entity&) { ++n; }, block);
    return n;
}

}  // namespace

TEST(DxfRecover, EachKindOfDamageIsRepairedAndListed) {
    struct Case {
        const char* name;
        std::string text;
        const char* repair;                             // a part of the repair listed
        std::function<void(const Database&)> check;     // what the repaired drawing holds
    };
    const std::vector<Case> cases = {
        {"a block without a name", damaged("2 MARK\n70 0", "70 0"), "BLOCK without a name is named MARK",
         [](const Database& db) { EXPECT_EQ(entityCount(db, db.findRecord(SymbolTable::BlockRecord, L"MARK")), 1u); }},
        {"a block of no record without a name", damaged("330 20\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 MARK", "100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 "),
         "BLOCK without a name is named RECOVERED_1",
         [](const Database& db) { EXPECT_EQ(entityCount(db, db.findRecord(SymbolTable::BlockRecord, L"RECOVERED_1")), 1u); }},
        {"header variables after the header", damaged("0 ENDSEC\n0 SECTION\n2 TABLES", "0 ENDSEC\n9 $LTSCALE\n40 2.5\n0 SECTION\n2 TABLES"),
         "moved header variable $LTSCALE into the HEADER section",
         [](const Database& db) { EXPECT_DOUBLE_EQ(db.variables().getReal(L"LTSCALE"), 2.5); }},
        {"a table cut short", damaged("6 Continuous\n0 ENDTAB\n", "6 Continuous\n"), "table LAYER was cut short: ENDTAB added",
         [](const Database& db) { EXPECT_FALSE(db.findRecord(SymbolTable::Layer, L"ROAD").isNull()); }},
        {"a handle used twice", damaged("5 31", "5 30"), "LINE with handle 30 used before takes handle 41",
         [](const Database& db) {
             EXPECT_EQ(entityCount(db), 2u);
             EXPECT_NE(db.entity(ObjectId(0x41)), nullptr);
         }},
        {"an empty handle", damaged("5 31", "5 "), "LINE with an empty handle takes handle 41",
         [](const Database& db) { EXPECT_EQ(entityCount(db), 2u); }},
        {"trash after EOF", damaged({}, {}, "\x01\x02garbage\n\xFF"), "dropped what follows EOF (11 bytes)",
         [](const Database& db) { EXPECT_EQ(entityCount(db), 2u); }},
        {"a value that is no number", damaged("11 6.0", "11 six"), "dropped a value that is no number (group code 11) of LINE",
         [](const Database& db) { EXPECT_EQ(entityCount(db), 2u); }},
        {"a file cut short", damaged("0 ENDSEC\n0 EOF", ""), "section ENTITIES was cut short: ENDSEC added",
         [](const Database& db) { EXPECT_EQ(entityCount(db), 2u); }},
        {"tables after the entities", tablesLast(), "moved the TABLES section before the sections that use its records",
         [](const Database& db) {
             EXPECT_EQ(db.get<LayerRecord>(db.findRecord(SymbolTable::Layer, L"ROAD"))->color, 1);
             EXPECT_EQ(entityCount(db, db.findRecord(SymbolTable::BlockRecord, L"MARK")), 1u);
             EXPECT_EQ(db.records(SymbolTable::Layer).size(), 2u) << "ROAD and the standard 0, each once";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const auto file = dir / "damaged.dxf";
        writeFile(file, c.text);
        ReadOptions recover;
        recover.recover = true;
        const ReadResult r = readDrawing(file, recover);
        ASSERT_TRUE(r) << r.error;
        bool listed = false;
        std::string all;
        for (const std::string& repair : r.repairs) {
            listed = listed || repair.find(c.repair) != std::string::npos;
            all += repair + "\n";
        }
        EXPECT_TRUE(listed) << all;
        c.check(*r.database);
        expectRoundTrip(*r.database, c.name);

        // The damaged file stays as it was until the user saves, and the repaired drawing saves.
        EXPECT_EQ(readFile(file), c.text);
        ASSERT_TRUE(saveDrawing(*r.database, dir / "repaired.dxf"));
        const ReadResult again = readDrawing(dir / "repaired.dxf");
        ASSERT_TRUE(again) << again.error;
        EXPECT_EQ(describe(*again.database), describe(*readDrawingFromMemory(writeDrawingToString(*r.database).text).database));
    }
}

TEST(DxfRecover, AnUndamagedDrawingNeedsNoRepair) {
    const std::string text = expand(kDrawing).text;
    ReadOptions recover;
    recover.recover = true;
    const ReadResult r = readDrawingFromMemory(text, recover);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(r.repairs.empty());
    EXPECT_EQ(writeDrawingToString(*r.database).text, writeDrawingToString(*readDrawingFromMemory(text).database).text);
}
