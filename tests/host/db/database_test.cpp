// The drawing's objects: dictionaries and xrecords, extended data, handles, tables and variables.
#include <gtest/gtest.h>

#include <algorithm>

#include "drawing_builder.h"
#include "host/db/database.h"

using namespace host;
using namespace host::testing;

TEST(Database, XrecordsLiveInNestedDictionariesAndAreReplacedWhole) {
    Database db;
    const ObjectId road = db.ensureDictionary(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    const ObjectId nested = db.ensureDictionary(road, L"SECTIONS");
    ASSERT_FALSE(nested.isNull());
    EXPECT_EQ(db.ensureDictionary(db.namedObjectsDictionary(), L"kesta_roaddesign_2008"), road) << "names ignore case";

    const ObjectId first = db.setXrecord(nested, L"A", {{70, std::int16_t{1}}, {40, 2.5}, {1, std::wstring(L"主干路")}});
    const ObjectId again = db.setXrecord(nested, L"A", {{90, std::int32_t{7}}});
    EXPECT_EQ(first, again) << "an existing xrecord keeps its handle";
    ASSERT_NE(db.xrecordData(nested, L"a"), nullptr);
    EXPECT_EQ(*db.xrecordData(nested, L"A"), (ValueChain{{90, std::int32_t{7}}}));

    // Looking the record up through the objects themselves, as any reader of the drawing would.
    const auto* nod = db.get<Dictionary>(db.namedObjectsDictionary());
    const auto* roadDict = db.get<Dictionary>(nod->find(L"KESTA_ROADDESIGN_2008"));
    const auto* sections = db.get<Dictionary>(roadDict->find(L"SECTIONS"));
    const auto* xrec = db.get<Xrecord>(sections->find(L"A"));
    ASSERT_NE(xrec, nullptr);
    EXPECT_EQ(xrec->owner(), nested);

    EXPECT_TRUE(db.ensureDictionary(nested, L"A").isNull()) << "a name holding an xrecord is no dictionary";
    EXPECT_TRUE(db.removeEntry(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008"));
    EXPECT_EQ(db.object(first), nullptr) << "removing a dictionary erases what it owned";
    EXPECT_FALSE(db.removeEntry(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008"));
}

TEST(Database, ExtendedDataIsKeptPerApplicationInOrder) {
    Database db;
    const ObjectId id = add(db, line(pt(0, 0), pt(10, 0))
                                    .withXData(L"QD_DLLX", {{1000, std::wstring(L"1.5+2")}})
                                    .withXData(L"QS_HDMBH", {{1000, std::wstring(L"A")}, {1040, 3.0}}));
    {
        EntityWriter w = db.openEntity(id);
        w->setXData(L"qd_dllx", {{1000, std::wstring(L"3+4")}});  // replaces, keeps its place
    }
    const Entity* e = db.entity(id);
    ASSERT_EQ(e->xdata.size(), 2u);
    EXPECT_EQ(e->xdata[0].application, L"QD_DLLX");
    EXPECT_EQ(e->xdataOf(L"QD_DLLX")->front().string(), L"3+4");
    EXPECT_EQ(e->xdataOf(L"QS_HDMBH")->at(1).real(), 3.0);
    EXPECT_EQ(e->xdataOf(L"OTHER"), nullptr);
    EXPECT_FALSE(db.findRecord(SymbolTable::RegApp, L"QS_HDMBH").isNull());
}

TEST(Database, HandlesStayStableAcrossEraseAndReAdd) {
    Database db;
    const ObjectId a = add(db, line(pt(0, 0), pt(1, 0)));
    const ObjectId b = add(db, line(pt(0, 1), pt(1, 1)));
    ASSERT_TRUE(db.erase(a));
    EXPECT_EQ(db.entity(a), nullptr);
    EXPECT_NE(db.object(a, /*includeErased=*/true), nullptr);

    const ObjectId c = add(db, line(pt(0, 2), pt(1, 2)));
    EXPECT_GT(c.handle(), b.handle()) << "an erased handle is never given again";
    EXPECT_EQ(db.entity(b)->id(), b);

    ASSERT_TRUE(db.unerase(a));
    EXPECT_EQ(db.entity(a)->id(), a) << "unerasing brings the entity back under its own handle";
    EXPECT_EQ(db.entitiesCrossingWindow(Box2d::of(pt(-1, -0.5), pt(2, 0.5))), std::vector{a});

    EXPECT_TRUE(db.addEntity(Entity(Line{}), {}, b.handle()).isNull()) << "a taken handle is refused";
    db.reserveHandle(1000);
    EXPECT_EQ(add(db, line(pt(0, 0), pt(1, 1))).handle(), 1001u);
}

TEST(Database, HandlesOfAFileAreFoundWhereverTheyLie) {
    // A reader adds objects under the file's handles: in sequence, out of order, and a few far beyond
    // the rest, one of which the drawing's own sequence later reaches.
    Database db;
    std::vector<std::uint64_t> handles = {0x100, 0xFFFF0000, 0xFF, std::uint64_t{1} << 40, 0x5000};
    for (std::uint64_t h = 0x120; h < 0x6000; ++h)
        if (h != 0x5000) handles.push_back(h);
    for (std::uint64_t h : handles) ASSERT_EQ(db.addEntity(Entity(Line{}), {}, h).handle(), h);
    for (std::uint64_t h : handles) {
        ASSERT_NE(db.entity(ObjectId(h)), nullptr) << std::hex << h;
        EXPECT_EQ(db.entity(ObjectId(h))->id().handle(), h);
        EXPECT_TRUE(db.addEntity(Entity(Line{}), {}, h).isNull()) << "taken: " << std::hex << h;
    }
    for (std::uint64_t h : {std::uint64_t{0x101}, std::uint64_t{0x6000}, std::uint64_t{0xFFFF0001}, ~std::uint64_t{0}})
        EXPECT_EQ(db.object(ObjectId(h), true), nullptr) << std::hex << h;

    std::vector<std::uint64_t> visited;
    db.forEachObject([&](const DbObject& o) { visited.push_back(o.id().handle()); });
    EXPECT_TRUE(std::is_sorted(visited.begin(), visited.end())) << "objects are visited in handle order";
    for (std::uint64_t h : handles) EXPECT_TRUE(std::binary_search(visited.begin(), visited.end(), h)) << std::hex << h;
}

TEST(Database, ACopyOfAnEntitySharesNothingWithIt) {
    Text text;
    text.value = L"人民路";
    Entity original(text);
    original.layer = L"道路中线";
    original.setXData(L"QD_DLLX", {{1000, std::wstring(L"主干路")}});

    Entity copy = original;
    copy.geometry.get<Text>().value = L"K0+100";
    copy.geometry.get<Text>().style = L"HZ";
    copy.layer = L"0";
    copy.setXData(L"QD_DLLX", {{1000, std::wstring(L"次干路")}});
    copy.setXData(L"QS_HDMBH", {});

    EXPECT_EQ(original.geometry.get<Text>().value, L"人民路");
    EXPECT_EQ(original.geometry.get<Text>().style, L"Standard");
    EXPECT_EQ(original.layer, L"道路中线");
    ASSERT_EQ(original.xdata.size(), 1u);
    EXPECT_EQ(original.xdataOf(L"QD_DLLX")->front().string(), L"主干路");

    original = copy;  // and back: assignment copies as well
    copy.geometry.get<Text>().value = L"K0+200";
    EXPECT_EQ(original.geometry.get<Text>().value, L"K0+100");
    EXPECT_EQ(original.xdata.size(), 2u);
}

// Widths live apart from the vertices: a vertex never given any has none, and a copy has its own.
TEST(Database, PolylineWidthsBelongToTheirVerticesAndTheirCopy) {
    Polyline original;
    original.vertices = {{{0, 0, 0}, 0}, {{5, 0, 0}, 0}, {{5, 5, 0}, 0}};
    EXPECT_EQ(original.widths.at(1), (SegmentWidths{}));
    original.widths.set(1, {0.5, 1});
    original.widths.setConstant(0.25);

    Polyline copy = original;
    copy.widths.set(1, {2, 2});
    copy.widths.set(2, {3, 0});
    copy.widths.setConstant(0);

    EXPECT_EQ(original.widths.at(0), (SegmentWidths{}));
    EXPECT_EQ(original.widths.at(1), (SegmentWidths{0.5, 1}));
    EXPECT_EQ(original.widths.at(2), (SegmentWidths{}));
    EXPECT_EQ(original.widths.constant(), 0.25);
    EXPECT_EQ(copy.widths.at(1), (SegmentWidths{2, 2}));
    EXPECT_EQ(copy.widths.at(2), (SegmentWidths{3, 0}));
    EXPECT_EQ(copy.widths.constant(), 0);
}

TEST(Database, NewDrawingHoldsTheStandardObjects) {
    Database db;
    for (auto [table, name] : {std::pair{SymbolTable::Layer, L"0"}, {SymbolTable::Linetype, L"CONTINUOUS"},
                               {SymbolTable::RegApp, L"ACAD"}, {SymbolTable::BlockRecord, L"*model_space"}})
        EXPECT_FALSE(db.findRecord(table, name).isNull()) << static_cast<int>(table);
    EXPECT_NE(db.get<Dictionary>(db.namedObjectsDictionary()), nullptr);
    EXPECT_TRUE(db.addLayer(L"0").isNull()) << "names are unique within a table";

    Database bare{Database::Bare{}};
    EXPECT_TRUE(bare.modelSpace().isNull());
    bare.addStandardObjects();
    EXPECT_FALSE(bare.modelSpace().isNull());
}

TEST(Variables, AnswerHostDefaultsAndKeepTheirTypes) {
    Database db;
    Variables& vars = db.variables();
    EXPECT_EQ(vars.getReal(L"DIMLFAC"), 1.0);
    EXPECT_EQ(vars.getInt(L"osmode"), 4133);
    EXPECT_EQ(vars.getString(L"CLAYER"), L"0");

    EXPECT_TRUE(vars.set(L"DIMLFAC", std::int16_t{2})) << "an integer is widened for a real variable";
    EXPECT_EQ(vars.getReal(L"DIMLFAC"), 2.0);
    EXPECT_FALSE(vars.set(L"DIMLFAC", std::wstring(L"x")));
    EXPECT_FALSE(vars.set(L"OSMODE", std::int32_t{70000})) << "too large for a 16-bit variable";
    EXPECT_EQ(vars.getInt(L"OSMODE"), 4133);

    EXPECT_TRUE(vars.set(L"$CUSTOMVAR", 1.5)) << "unknown variables a file carries are kept";
    EXPECT_TRUE(vars.isSet(L"$customvar"));
    EXPECT_FALSE(vars.get(L"NOSUCHVAR").has_value());
}
