// Reading drawings into the host's database and writing them back: what is modelled, what is kept as
// read, how changes and new objects are written, handles, applications and header variables.
#include <gtest/gtest.h>


#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <set>

#include "drawings.h"
#include "fixtures.h"
#include "roundtrip.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"
#include "host/dxf/tags.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;

namespace {

using Tags = std::vector<std::pair<int, std::string>>;

// readChecked comes from the fixtures; every caller asserts the pointer before use, so a null
// result stops that test instead of dereferencing.
std::unique_ptr<Database> read(std::string_view text) { return readChecked(text); }

// Every file a test writes is also read back and written again (roundtrip.h).
std::string write(const Database& db) {
    // The round trip through roundtrip.h is run only when the write succeeded. On failure the test
    // is already marked failed by EXPECT_TRUE, and the caller still gets w.text back, so any
    // comparison against it fails as well.
    WriteResult w = writeDrawingToString(db);
    EXPECT_TRUE(w) << w.error;
    if (w) expectRoundTrip(db, "written drawing");
    return w.text;
}

// Lets the tests name objects by the hexadecimal handles the fixture files use, so h(0x30) is the
// line written under handle 30.
ObjectId h(std::uint64_t handle) { return ObjectId(handle); }

// Handles come back in the order forEachEntity visits them, and the tests compare ordered vectors.
// The tests leave the block as the empty default for model space, and pass paperSpace() or a block
// record's id for the others.
std::vector<std::uint64_t> handlesOf(const Database& db, ObjectId block = {}) {
    std::vector<std::uint64_t> out;
    db.forEachEntity([&](const Entity& e) { out.push_back(e.id().handle()); }, block);
    return out;
}

// Every handle an object of the file is written under (5, and 105 of dimension styles).
std::vector<std::uint64_t> definedHandles(std::string_view text) {
    std::vector<std::uint64_t> out;
    // Starts true and turns false at the first ENDSEC, which closes the HEADER section. Without
    // it, a header variable carried in group code 5, such as $HANDSEED, would be counted as an
    // object's handle.
    bool header = true;
    for (const auto& [code, value] : tagsOf(text)) {
        if (code == 0 && value == "ENDSEC") header = false;
        // Values are parsed as hexadecimal, so "3B" gives 59. A value that is not hexadecimal
        // makes stoull throw, which ends the test with an error.
        if (!header && (code == 5 || code == 105)) out.push_back(std::stoull(value, nullptr, 16));
    }
    return out;
}

std::uint64_t writtenHandseed(std::string_view text) {
    const Tags tags = tagsOf(text);
    // Stops one short of the end so the tag after $HANDSEED always exists. That tag's value is
    // parsed as hexadecimal.
    for (std::size_t i = 0; i + 1 < tags.size(); ++i)
        if (tags[i].first == 9 && tags[i].second == "$HANDSEED") return std::stoull(tags[i + 1].second, nullptr, 16);
    // A file without $HANDSEED gives 0, which fails any check that the seed lies above the written
    // handles.
    return 0;
}

// A drawing with a bit of everything the host models, as the module and the editor build one.
std::unique_ptr<Database> builtDrawing() {
    auto db = std::make_unique<Database>();
    db->addLayer(L"道路", 3);
    db->registerApplication(L"QD_DLLX");
    db->variables().set(L"DIMLFAC", 0.001);
    // 1e6 / 3 has no short decimal form and -2.5e-7 needs an exponent, so writing this line tests
    // reals written at full precision.
    Entity line(Line{{0.1, 0.2, 0}, {1e6 / 3, -2.5e-7, 1}});
    line.layer = L"道路";
    // Carries one value of each kind (string, 16-bit integer, real, handle) under a registered
    // application.
    line.setXData(L"QD_DLLX", {{1000, std::wstring(L"主干路")}, {1070, std::int16_t{2}}, {1040, 0.1}, {1005, ObjectId(1)}});
    // Deliberately not passed to registerApplication. The application-id test expects the writer
    // to add it to the APPID table on its own.
    line.setXData(L"UNREGISTERED", {{1010, Point3d{1, 2, 3}}, {1071, std::int32_t{-5}}});
    db->addEntity(line);
    db->addEntity(Entity(Arc{{1, 1, 0}, 2, kPi / 6, 5 * kPi / 3}));
    db->addEntity(Entity(Circle{{3, 4, 0}, 0.7}));
    Polyline lw;
    // Each vertex is a point and a bulge. Only the first segment is curved, with bulge 0.25.
    lw.vertices = {{{0, 0, 0}, 0.25}, {{4, 0, 0}, 0}, {{4, 4, 0}, 0}};
    lw.widths.set(1, {0.5, 0.5});
    lw.closed = true;
    db->addEntity(Entity(lw));
    // The copy keeps lw's vertices and widths, but is then made the older polyline kind and left
    // open, so both polyline kinds are written.
    Polyline old = lw;
    old.legacy2d = true;
    old.closed = false;
    db->addEntity(Entity(old));
    Text t;
    t.position = {2, 2, 0};
    // The line break and the Chinese characters are checked after two write-and-read passes in the
    // own-files test.
    t.value = L"人民路 K0+100\n二行";
    t.rotation = kPi / 2;
    t.style = L"HZ";
    db->addEntity(Entity(t));
    // The own-files test expects this base point {1, 1, 0} and this single circle back in MARK
    // after reading.
    const ObjectId block = db->addBlock(L"MARK", {1, 1, 0});
    db->addEntity(Entity(Circle{{0, 0, 0}, 1}), block);
    BlockReference ref;
    ref.blockName = L"MARK";
    ref.position = {10, 10, 0};
    ref.scale = {2, 2, 1};
    db->addEntity(Entity(ref));
    Text title;
    title.value = L"Title";
    // The only paper-space entity, so the own-files test expects exactly one entity there after
    // reading.
    db->addEntity(Entity(title), db->paperSpace());
    const ObjectId dict = db->ensureDictionary(db->namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    db->setXrecord(dict, L"ROADPARAM", {{70, std::int16_t{1}}, {40, 7.0}, {40, -1.0}, {1, std::wstring(L"交叉口")}});
    // The own-files test reads this record back through the ROAD_DATA entry and compares its
    // single 1000 value.
    db->setXrecord(db->ensureDictionary(db->namedObjectsDictionary(), L"ROAD_DATA"), L"REPAIR",
                   {{1000, std::wstring(L"是")}});
    return db;
}

}  // namespace

TEST(DxfRead, ForeignDrawingGivesTheHostWhatItModels) {
    auto db = read(expand(kForeignR2000).text);
    ASSERT_TRUE(db);
    const Variables& v = db->variables();
    EXPECT_DOUBLE_EQ(v.getReal(L"DIMLFAC"), 0.001);
    EXPECT_EQ(v.getInt(L"OSMODE"), 37);
    EXPECT_EQ(v.getString(L"ACADVER"), L"AC1015");
    EXPECT_EQ(v.getString(L"PROJECTNAME"), L"Ring road");
    EXPECT_EQ(std::get<Point3d>(*v.get(L"LIMMAX")), (Point3d{420, 297, 0}));
    // The seed read from the header, above every handle the fixture defines.
    EXPECT_EQ(db->handseed(), 0x50u);

    const auto* road = db->get<LayerRecord>(db->findRecord(SymbolTable::Layer, L"road"));
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->id(), h(0x18));
    EXPECT_EQ(road->color, 1);
    EXPECT_EQ(road->linetype, L"DASHED");
    const auto* dashed = db->get<LinetypeRecord>(db->findRecord(SymbolTable::Linetype, L"DASHED"));
    ASSERT_NE(dashed, nullptr);
    EXPECT_EQ(dashed->pattern, (std::vector<double>{0.5, -0.25}));
    EXPECT_EQ(db->findRecord(SymbolTable::RegApp, L"QD_DLLX"), h(0x1A));

    EXPECT_EQ(db->modelSpace(), h(0x1F));
    EXPECT_EQ(db->paperSpace(), h(0x1B));
    // The model-space entities in the order they are visited, which is the order the comparison
    // needs.
    EXPECT_EQ(handlesOf(*db), (std::vector<std::uint64_t>{0x30, 0x31, 0x32, 0x35, 0x36}));
    EXPECT_EQ(handlesOf(*db, db->paperSpace()), (std::vector<std::uint64_t>{0x3B}));

    const Entity* line = db->entity(h(0x30));
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->geometry.get<Line>().end, (Point3d{11, 12, 0}));
    EXPECT_EQ(line->layer, L"ROAD");
    EXPECT_EQ(line->color, 1);
    EXPECT_EQ(line->extensionDictionary, h(0x3A));
    ASSERT_NE(line->xdataOf(L"QD_DLLX"), nullptr);
    EXPECT_EQ(*line->xdataOf(L"QD_DLLX"),
              (ValueChain{{1000, std::wstring(L"trunk road")}, {1070, std::int16_t{2}}, {1040, 7.5}}));
    // Braces given as 1002 values and a 1005 handle are kept as plain items of the chain, in file
    // order.
    EXPECT_EQ(*line->xdataOf(L"OTHERAPP"), (ValueChain{{1002, std::wstring(L"{")}, {1000, std::wstring(L"nested")},
                                                       {1005, ObjectId(0x31)}, {1002, std::wstring(L"}")}}));
    // Looked up in lower case, yet it finds the entity stored under QD_DLLX. The lookup name's
    // case does not have to match.
    EXPECT_EQ(db->entitiesWithXData(L"qd_dllx"), std::vector<ObjectId>{h(0x30)}) << "read entities are indexed";
    // The line runs from (1, 2) to (11, 12), so y = x + 1. It enters the window {4..5, 5.2..5.8}
    // through the bottom edge at x = 4.2 and leaves through the top edge at x = 4.8. It crosses
    // the window without either end lying in it.
    EXPECT_EQ(db->entitiesCrossingWindow(Box2d::of({4, 5.2, 0}, {5, 5.8, 0})), std::vector<ObjectId>{h(0x30)});

    // MTEXT is not modelled, so it reads as an OtherEntity that keeps its type name; its extended
    // data is still indexed.
    EXPECT_EQ(db->entity(h(0x31))->geometry.get<OtherEntity>().dxfType, L"MTEXT");
    EXPECT_EQ(db->entity(h(0x31))->xdataOf(L"OTHERAPP")->size(), 1u);
    EXPECT_EQ(db->entity(h(0x32))->geometry.get<BlockReference>().blockName, L"MARK");
    const auto& lw = db->entity(h(0x35))->geometry.get<Polyline>();
    EXPECT_TRUE(lw.closed);
    ASSERT_EQ(lw.vertices.size(), 3u);
    EXPECT_EQ(lw.vertices[0].bulge, 0.5);
    const auto& old = db->entity(h(0x36))->geometry.get<Polyline>();
    EXPECT_TRUE(old.legacy2d);
    ASSERT_EQ(old.vertices.size(), 2u);
    EXPECT_EQ(old.vertices[1].bulge, 1.0);
    EXPECT_EQ(db->entity(h(0x3B))->geometry.get<Text>().value, L"Title");

    const auto* mark = db->get<BlockRecord>(db->findRecord(SymbolTable::BlockRecord, L"MARK"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->basePoint, (Point3d{1, 2, 0}));
    EXPECT_EQ(handlesOf(*db, mark->id()), (std::vector<std::uint64_t>{0x24, 0x25}));

    EXPECT_EQ(db->namedObjectsDictionary(), h(0xC));
    const ObjectId kesta = db->dictionaryEntry(db->namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    ASSERT_NE(db->xrecordData(kesta, L"ROADPARAM"), nullptr);
    // The chain keeps two items with code 70 in file order; equal codes do not merge.
    EXPECT_EQ(*db->xrecordData(kesta, L"ROADPARAM"), (ValueChain{{70, std::int16_t{1}}, {70, std::int16_t{2}}, {40, 7.0},
                                                                 {40, -1.0}, {1, std::wstring(L"Crossing")}}));
    EXPECT_EQ(*db->xrecordData(h(0x3A), L"NOTE"), (ValueChain{{1, std::wstring(L"pinned")}}));
    EXPECT_EQ(db->get<Xrecord>(h(0x3D))->owner(), h(0x3A));
}

TEST(DxfWrite, UnchangedForeignDrawingIsWrittenBackByteForByte) {
    // Both line endings are tried, because the byte-for-byte check depends on the writer using the
    // file's own line ending.
    for (std::string_view eol : {"\r\n", "\n"}) {
        const std::string text = expand(kForeignR2000, eol).text;
        auto db = read(text);
        ASSERT_TRUE(db);
        EXPECT_EQ(write(*db), text);
    }
}

// An object is fingerprinted when first opened for a change: opened and left as it was, or changed
// and changed back, it is still copied as read; a copy of it under a new handle leaves it alone.
TEST(DxfWrite, ObjectsOpenedButNotChangedAreWrittenAsRead) {
    const std::string text = expand(kForeignR2000).text;
    auto db = read(text);
    ASSERT_TRUE(db);
    { auto untouched = db->openEntity(h(0x30)); }
    if (auto w = db->openEntity(h(0x3B))) {
        w->color = 5;
        // Puts back the color read from the file, so the object matches its fingerprint and is
        // copied as read.
        w->color = 256;
    }
    // Opened for write through the table interface, and likewise left unchanged.
    db->getForWrite<LayerRecord>(h(0x18));
    Entity copy = *db->entity(h(0x30));
    const ObjectId copied = db->addEntity(copy);
    if (auto w = db->openEntity(copied)) w->color = 3;
    const std::string out = write(*db);
    for (const char* handle : {"30", "3B", "18"}) EXPECT_EQ(objectTags(out, handle), objectTags(text, handle)) << handle;
    // Group code 62 holds the color, so the copy is written with color 3 under its own handle.
    EXPECT_TRUE(hasTag(objectTags(out, handleText(copied.handle())), 62, "3"));
}

TEST(DxfWrite, ChangedEntityKeepsTheGroupCodesTheHostDoesNotModel) {
    const std::string text = expand(kForeignR2000).text;
    auto db = read(text);
    ASSERT_TRUE(db);
    if (auto w = db->openEntity(h(0x30))) {
        w->geometry.get<Line>().end = {20, 22, 0};
        w->color = 5;
        w->setXData(L"QD_DLLX", {{1000, std::wstring(L"branch")}});
    }
    const std::string out = write(*db);

    const Tags line = objectTags(out, "30");
    // Mixes the modelled changes (end point, color, the new extended data) with codes the host
    // keeps but does not model: lineweight 370, thickness 39, the extrusion's z at 230, the
    // reactors group, and the owner.
    for (auto [code, value] : std::vector<std::pair<int, std::string>>{
             {11, "20.0"}, {21, "22.0"}, {62, "5"}, {1000, "branch"}, {370, "25"}, {39, "0.5"}, {230, "1.0"},
             {102, "{ACAD_REACTORS"}, {360, "3A"}, {330, "1F"}, {1000, "nested"}, {1005, "31"}})
        EXPECT_TRUE(hasTag(line, code, value)) << code << " " << value;
    // setXData replaced the QD_DLLX chain, while the OTHERAPP chain with "nested" stays.
    EXPECT_FALSE(hasTag(line, 1000, "trunk road"));
    EXPECT_FALSE(hasTag(line, 62, "1"));

    // Everything else is as it was, tag for tag.
    const Tags before = tagsOf(text), after = tagsOf(out);
    const Tags oldLine = objectTags(text, "30");
    Tags restBefore, restAfter;
    // Removes the first run of tags equal to part. If part is not found, the tags are returned
    // whole and the comparison below fails.
    auto without = [](const Tags& all, const Tags& part) {
        Tags rest = all;
        auto at = std::search(rest.begin(), rest.end(), part.begin(), part.end());
        if (at != rest.end()) rest.erase(at, at + static_cast<std::ptrdiff_t>(part.size()));
        return rest;
    };
    // With the changed line cut from the output and the original line cut from the input, the two
    // files must agree tag for tag.
    EXPECT_EQ(without(after, line), without(before, oldLine));

    auto again = read(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entity(h(0x30))->geometry.get<Line>().end, (Point3d{20, 22, 0}));
    // The extension dictionary is kept through the edit, write and read.
    EXPECT_EQ(again->entity(h(0x30))->extensionDictionary, h(0x3A));
    // The second write must reproduce the first output exactly.
    EXPECT_EQ(write(*again), out) << "a file written here reads and writes back unchanged";
}

TEST(DxfWrite, ChangesOfEveryModelledKindAreWrittenAndReadBack) {
    auto db = read(expand(kForeignR2000).text);
    ASSERT_TRUE(db);
    // The lightweight polyline grows from 3 to 4 vertices, so code 90 must read 4.
    if (auto w = db->openEntity(h(0x35))) w->geometry.get<Polyline>().vertices.push_back({{0, 10, 0}, 0});
    if (auto w = db->openEntity(h(0x36))) w->geometry.get<Polyline>().vertices.push_back({{9, 9, 0}, -0.5});
    if (auto w = db->openEntity(h(0x32))) w->geometry.get<BlockReference>().position = {25, 35, 0};
    if (auto w = db->openEntity(h(0x3B))) w->geometry.get<Text>().value = L"New title";
    if (auto w = db->openEntity(h(0x31))) w->layer = L"ROAD";
    db->getForWrite<LayerRecord>(h(0x18))->color = 4;
    db->getForWrite<LinetypeRecord>(h(0x17))->pattern = {1.0, -0.5, 0.0, -0.5};
    db->getForWrite<BlockRecord>(h(0x20))->basePoint = {3, 4, 0};
    db->setXrecord(h(0x3C), L"ROADPARAM", {{70, std::int16_t{9}}});
    const std::string out = write(*db);

    const Tags lw = objectTags(out, "35");
    EXPECT_TRUE(hasTag(lw, 90, "4"));
    // 129 is 1 (closed) plus 128, a bit that only the read flags carry. Appending a vertex must
    // keep it.
    EXPECT_TRUE(hasTag(lw, 70, "129")) << "flag bits the host does not model are kept";
    EXPECT_TRUE(hasTag(lw, 230, "1.0"));
    // After a vertex is appended to the older polyline, the objects that already stood under these
    // handles are still written.
    for (const char* kept : {"37", "38", "39"}) EXPECT_FALSE(objectTags(out, kept).empty()) << "vertex handle " << kept;
    // Moving the block reference must not drop or renumber its attribute.
    EXPECT_TRUE(hasTag(objectTags(out, "33"), 1, "K0+100")) << "the attribute of the moved reference";
    // Code 67 marks paper space, and 330 names 1B, the paper-space block record, as owner.
    // Changing the text keeps both.
    EXPECT_TRUE(hasTag(objectTags(out, "3B"), 67, "1"));
    EXPECT_TRUE(hasTag(objectTags(out, "3B"), 330, "1B"));
    EXPECT_TRUE(hasTag(objectTags(out, "31"), 1, "Line one\\PLine two")) << "an unknown entity keeps its own data";
    EXPECT_TRUE(hasTag(objectTags(out, "18"), 370, "35"));
    EXPECT_TRUE(hasTag(objectTags(out, "18"), 1000, "layer note"));
    // The base point set on block record 20 appears as code 10 of object 23.
    EXPECT_TRUE(hasTag(objectTags(out, "23"), 10, "3.0"));
    EXPECT_TRUE(hasTag(objectTags(out, "3E"), 280, "1"));

    auto again = read(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entity(h(0x35))->geometry.get<Polyline>().vertices.size(), 4u);
    const auto& old = again->entity(h(0x36))->geometry.get<Polyline>();
    ASSERT_EQ(old.vertices.size(), 3u);
    EXPECT_EQ(old.vertices[2].bulge, -0.5);
    EXPECT_EQ(again->entity(h(0x32))->geometry.get<BlockReference>().position, (Point3d{25, 35, 0}));
    EXPECT_EQ(again->entity(h(0x3B))->geometry.get<Text>().value, L"New title");
    EXPECT_EQ(again->entity(h(0x31))->layer, L"ROAD");
    EXPECT_EQ(again->get<LayerRecord>(h(0x18))->color, 4);
    EXPECT_EQ(again->get<LinetypeRecord>(h(0x17))->pattern, (std::vector<double>{1.0, -0.5, 0.0, -0.5}));
    EXPECT_EQ(again->get<BlockRecord>(h(0x20))->basePoint, (Point3d{3, 4, 0}));
    EXPECT_EQ(*again->xrecordData(h(0x3C), L"ROADPARAM"), (ValueChain{{70, std::int16_t{9}}}));
    const std::vector<std::uint64_t> handles = definedHandles(out);
    // A set of the written handles the same size as the list proves no handle is written twice.
    EXPECT_EQ(std::set<std::uint64_t>(handles.begin(), handles.end()).size(), handles.size()) << "no handle twice";
}

TEST(DxfWrite, ContentTheHostDoesNotModelSurvivesEdits) {
    const std::string text = expand(kForeignR2000).text;
    auto db = read(text);
    ASSERT_TRUE(db);
    db->addEntity(Entity(Line{{0, 0, 0}, {1, 1, 0}}));
    db->setXrecord(db->ensureDictionary(db->namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008"), L"PARKPARAMXREC",
                   {{90, std::int32_t{3}}});
    const std::string out = write(*db);
    // Objects the edits do not touch must come out tag for tag as they were read.
    for (const char* handle : {"31", "41", "25", "29", "27", "11", "33", "34", "D"})
        EXPECT_EQ(objectTags(out, handle), objectTags(text, handle)) << "object " << handle;
    auto contains = [&](std::string_view part) { return out.find(part) != std::string::npos; };
    // The expected bytes use \r\n, the line ending the fixture is expanded with by default. The
    // CLASS entry, the section MYDATA that the host does not know, and the header variable are all
    // copied verbatim.
    EXPECT_TRUE(contains("0\r\nCLASS\r\n1\r\nACDBDICTIONARYWDFLT\r\n"));
    EXPECT_TRUE(contains("0\r\nSECTION\r\n2\r\nMYDATA\r\n5\r\n42\r\n1\r\nhello\r\n0\r\nENDSEC\r\n"));
    EXPECT_TRUE(contains("9\r\n$PROJECTNAME\r\n1\r\nRing road\r\n"));
}

TEST(DxfHandles, NewObjectsTakeHandlesAboveTheSeedWhichIsRaised) {
    auto db = read(expand(kForeignR2000).text);
    ASSERT_TRUE(db);
    // The erased handle 31 lies below the seed and must not come back.
    db->erase(h(0x31));
    const ObjectId line = db->addEntity(Entity(Line{{0, 0, 0}, {1, 1, 0}}));
    const ObjectId xrec = db->setXrecord(h(0x3C), L"NEW", {{1, std::wstring(L"x")}});
    // New handles start at the read seed 0x50 or above.
    EXPECT_GE(line.handle(), 0x50u);
    EXPECT_GT(xrec.handle(), line.handle());
    const std::string out = write(*db);

    EXPECT_TRUE(objectTags(out, "31").empty()) << "the erased entity is left out";
    const std::vector<std::uint64_t> handles = definedHandles(out);
    // The seed written out must lie above every handle defined in the output, so a later reader
    // cannot give out a handle already in use.
    EXPECT_GT(writtenHandseed(out), *std::max_element(handles.begin(), handles.end()));
    auto again = read(out);
    ASSERT_TRUE(again);
    EXPECT_NE(again->entity(line), nullptr);
    EXPECT_NE(again->get<Xrecord>(xrec), nullptr);
    const ObjectId next = again->addEntity(Entity(Circle{{0, 0, 0}, 1}));
    // Read back, the raised seed puts the next handle above every handle given so far.
    EXPECT_GT(next.handle(), xrec.handle()) << "handles are never given twice";
    EXPECT_NE(next.handle(), 0x31u);
}

TEST(DxfAppIds, EveryApplicationWithExtendedDataIsRegisteredWhenWritten) {
    // A file whose entity names an application the APPID table lacks, and a drawing built in memory.
    std::string foreign = expand(kForeignR2000).text;
    const std::string oldName = "1001\r\nOTHERAPP\r\n1000\r\nmtext note";
    // Renames only the first occurrence, the MTEXT's extended data, to an application the APPID
    // table lacks.
    foreign.replace(foreign.find(oldName), oldName.size(), "1001\r\nLOSTAPP\r\n1000\r\nmtext note");
    auto fromFile = read(foreign);
    ASSERT_TRUE(fromFile);
    auto built = builtDrawing();

    for (const auto& [db, app] : {std::pair{fromFile.get(), "LOSTAPP"}, std::pair{built.get(), "UNREGISTERED"}}) {
        const std::string out = write(*db);
        const Tags tags = tagsOf(out);
        bool registered = false;
        // For each APPID record, scans its tags up to the next code 0, looking for the name under
        // code 2.
        for (std::size_t i = 0; i + 1 < tags.size(); ++i)
            if (tags[i] == std::pair<int, std::string>{0, "APPID"})
                for (std::size_t k = i + 1; k < tags.size() && tags[k].first != 0; ++k)
                    registered = registered || tags[k] == std::pair<int, std::string>{2, app};
        EXPECT_TRUE(registered) << app;
        auto again = read(out);
        ASSERT_TRUE(again);
        // The names are ASCII, so widening each char gives the wide name.
        EXPECT_FALSE(again->findRecord(SymbolTable::RegApp, std::wstring(app, app + std::strlen(app))).isNull());
    }
}

TEST(DxfHeader, ChangedVariablesAreWrittenInPlaceAndNewOnesAdded) {
    const std::string text = expand(kForeignR2000).text;
    auto db = read(text);
    ASSERT_TRUE(db);
    db->variables().set(L"DIMLFAC", 0.5);
    db->variables().set(L"LTSCALE", 2.0);
    const std::string out = write(*db);
    const auto at = [&](std::string_view s) { return out.find(s); };
    // The expected bytes include the group code as " 40" with a leading space, so the writer's
    // layout of header codes is part of the check.
    ASSERT_NE(at("$DIMLFAC\r\n 40\r\n0.5\r\n"), std::string::npos);
    // Written where the file had it, before $OSMODE, instead of being moved.
    EXPECT_LT(at("$DIMLFAC"), at("$OSMODE")) << "in its place";
    // A variable the file lacked is added.
    EXPECT_NE(at("$LTSCALE\r\n 40\r\n2.0\r\n"), std::string::npos);
    EXPECT_NE(at("9\r\n$PROJECTNAME\r\n1\r\nRing road\r\n"), std::string::npos);
    auto again = read(out);
    ASSERT_TRUE(again);
    EXPECT_DOUBLE_EQ(again->variables().getReal(L"DIMLFAC"), 0.5);
    EXPECT_DOUBLE_EQ(again->variables().getReal(L"LTSCALE"), 2.0);
    EXPECT_EQ(again->variables().getInt(L"OSMODE"), 37);
}

TEST(DxfOwnFiles, DrawingsWrittenHereRoundTripByteForByte) {
    auto db = builtDrawing();
    const std::string first = write(*db);
    // AC1024 is the $ACADVER value written for a drawing built in memory.
    EXPECT_NE(first.find("AC1024"), std::string::npos) << "new drawings are R2010";
    auto read1 = read(first);
    ASSERT_TRUE(read1);
    EXPECT_EQ(write(*read1), first);

    // Changed after reading, written, read and written again: the same bytes once more.
    if (auto w = read1->openEntity(ObjectId(handlesOf(*read1).front()))) w->geometry.get<Line>().start = {-1, -1, 0};
    read1->setXrecord(read1->ensureDictionary(read1->namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008"), L"HARBORPARAMXREC",
                      {{40, 3.0}});
    const std::string second = write(*read1);
    auto read2 = read(second);
    ASSERT_TRUE(read2);
    EXPECT_EQ(write(*read2), second);

    // And the model came through: texts with line breaks, styles, blocks, paper space, records.
    const Entity* text = nullptr;
    read2->forEachEntity([&](const Entity& e) {
        if (e.geometry.is<Text>()) text = &e;
    });
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->geometry.get<Text>().value, L"人民路 K0+100\n二行");
    EXPECT_EQ(text->geometry.get<Text>().style, L"HZ");
    // The rotation is compared within 1e-15, not exactly.
    EXPECT_NEAR(text->geometry.get<Text>().rotation, kPi / 2, 1e-15);
    EXPECT_EQ(handlesOf(*read2, read2->paperSpace()).size(), 1u);
    const auto* mark = read2->get<BlockRecord>(read2->findRecord(SymbolTable::BlockRecord, L"MARK"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->basePoint, (Point3d{1, 1, 0}));
    EXPECT_EQ(handlesOf(*read2, mark->id()).size(), 1u);
    const ObjectId roadData = read2->dictionaryEntry(read2->namedObjectsDictionary(), L"ROAD_DATA");
    EXPECT_EQ(*read2->xrecordData(roadData, L"REPAIR"), (ValueChain{{1000, std::wstring(L"是")}}));
}

TEST(DxfCopies, CopiedEntitiesAreWrittenUnderTheirOwnHandles) {
    auto db = read(expand(kForeignR2000).text);
    ASSERT_TRUE(db);
    Entity lineCopy = *db->entity(h(0x30));
    lineCopy.extensionDictionary = {};
    Entity mtextCopy = *db->entity(h(0x31));
    lineCopy.geometry.get<Line>().start = {100, 100, 0};
    const ObjectId a = db->addEntity(lineCopy);
    const ObjectId b = db->addEntity(mtextCopy);
    const std::string out = write(*db);
    char hex[24];
    // Uppercase hexadecimal, the form objectTags is searched with here.
    std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(b.handle()));
    const Tags copy = objectTags(out, hex);
    EXPECT_TRUE(hasTag(copy, 1, "Line one\\PLine two"));
    // The copied MTEXT keeps its own data and is owned by model space, block record 1F.
    EXPECT_TRUE(hasTag(copy, 330, "1F"));
    auto again = read(out);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->entity(a)->geometry.get<Line>().start, (Point3d{100, 100, 0}));
    // The copy keeps all three QD_DLLX items of the original line.
    EXPECT_EQ(again->entity(a)->xdataOf(L"QD_DLLX")->size(), 3u);
    // Changing the copy's start point leaves the original at (1, 2, 0).
    EXPECT_EQ(again->entity(h(0x30))->geometry.get<Line>().start, (Point3d{1, 2, 0}));
    EXPECT_EQ(again->entity(b)->geometry.get<OtherEntity>().dxfType, L"MTEXT");
}

TEST(DxfErase, ErasedObjectsAndWhatTheyOwnAreLeftOut) {
    auto db = read(expand(kForeignR2000).text);
    ASSERT_TRUE(db);
    db->erase(h(0x30));
    db->removeEntry(h(0x3C), L"ROADPARAM");
    const std::string out = write(*db);
    for (const char* gone : {"30", "3A", "3D", "3E"}) EXPECT_TRUE(objectTags(out, gone).empty()) << gone;
    // removeEntry drops the name from dictionary 3C; the dictionary itself is still written.
    EXPECT_FALSE(hasTag(objectTags(out, "3C"), 3, "ROADPARAM"));
    auto again = read(out);
    ASSERT_TRUE(again);
    // The erased line leaves the extended-data index, so no entity is found after the reread.
    EXPECT_EQ(again->entitiesWithXData(L"QD_DLLX"), std::vector<ObjectId>{});
}

TEST(DxfR12, R12DrawingsAreReadAndWrittenBackAsR12) {
    const std::string text = expand(kR12).text;
    auto db = read(text);
    ASSERT_TRUE(db);
    // R12 is written back in its own version, byte for byte.
    EXPECT_EQ(write(*db), text);

    std::vector<const Entity*> entities;
    db->forEachEntity([&](const Entity& e) { entities.push_back(&e); });
    ASSERT_EQ(entities.size(), 4u);
    EXPECT_EQ(entities[0]->color, 3);
    EXPECT_EQ(entities[0]->layer, L"WALLS");
    const auto& old = entities[1]->geometry.get<Polyline>();
    EXPECT_TRUE(old.legacy2d && old.closed);
    EXPECT_EQ(old.vertices.at(1).bulge, 0.5);
    EXPECT_EQ(entities[2]->geometry.get<BlockReference>().blockName, L"DOOR");
    EXPECT_EQ(entities[3]->geometry.get<Text>().value, L"Plan");
    const ObjectId door = db->findRecord(SymbolTable::BlockRecord, L"DOOR");
    EXPECT_EQ(handlesOf(*db, door).size(), 1u);

    if (auto w = db->openEntity(entities[0]->id())) w->geometry.get<Line>().end = {6, 0, 0};
    Polyline lw;
    lw.vertices = {{{0, 0, 0}, 0}, {{1, 1, 0}, 0}};
    db->addEntity(Entity(lw));
    const std::string out = write(*db);
    const Tags tags = tagsOf(out);
    // An R12 file has neither subclass markers (100) nor handles (5).
    EXPECT_TRUE(std::none_of(tags.begin(), tags.end(), [](const auto& t) { return t.first == 100 || t.first == 5; }))
        << "no subclass markers, no handles";
    // The new lightweight polyline must be written as the older polyline kind.
    EXPECT_FALSE(hasTag(tags, 0, "LWPOLYLINE")) << "R12 knows only the older polyline";
    auto again = read(out);
    ASSERT_TRUE(again);
    std::vector<const Entity*> back;
    again->forEachEntity([&](const Entity& e) { back.push_back(&e); });
    ASSERT_EQ(back.size(), 5u);
    EXPECT_EQ(back[0]->geometry.get<Line>().end, (Point3d{6, 0, 0}));
    // The added polyline is the last entity visited, and it keeps its two vertices.
    EXPECT_EQ(back[4]->geometry.get<Polyline>().vertices.size(), 2u);

    db->setXrecord(db->ensureDictionary(db->namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008"), L"ROADPARAM",
                   {{70, std::int16_t{1}}});
    // Xrecords cannot be written to R12, so the write is refused with a message that names R12,
    // and no text is produced.
    const WriteResult refused = writeDrawingToString(*db);
    EXPECT_FALSE(refused);
    EXPECT_NE(refused.error.find("R12"), std::string::npos) << refused.error;
}

TEST(DxfWrite, AValueThatIsNoNumberIsRefusedNotWritten) {
    Database db;
    // The NaN sits in the end point's x, which is written under group code 11.
    const ObjectId id = db.addEntity(Entity(Line{{0, 0, 0}, {std::nan(""), 1, 0}}));
    const WriteResult w = writeDrawingToString(db);
    EXPECT_FALSE(w);
    EXPECT_TRUE(w.text.empty());
    char expected[64];
    // The message names the entity by its handle in uppercase hexadecimal.
    std::snprintf(expected, sizeof expected, "entity %llX: a value of group code 11 is not a finite number",
                  static_cast<unsigned long long>(id.handle()));
    EXPECT_EQ(w.error, expected);
    TempFolder dir;
    const SaveResult s = saveDrawing(db, dir / "plan.dxf");
    EXPECT_FALSE(s);
    // The failed save leaves the folder empty, so no partial file is written.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// Reals are written as the shortest text that reads back as the very same double.
TEST(DxfWrite, RealsAreTheShortestTextThatReadsBackExactly) {
    // 1e5 is written "1e+05" because those five characters are shorter than "100000.0", while
    // 99999.0 stays in fixed form. -0.0 keeps its sign, and 5e-324 is the smallest subnormal
    // double.
    const std::pair<double, const char*> cases[] = {
        {0.0, "0.0"},   {-0.0, "-0.0"},         {1.0, "1.0"},    {-7.0, "-7.0"},   {99999.0, "99999.0"},
        {1e5, "1e+05"}, {3.5, "3.5"},           {0.1, "0.1"},    {1e-5, "1e-05"},  {1e300, "1e+300"},
        {5e-324, "5e-324"}, {12345.678901234567, "12345.678901234567"},
    };
    for (const auto& [value, text] : cases) {
        std::string out;
        appendReal(out, value);
        EXPECT_EQ(out, text);
    }
    // Any magnitude, and coordinates of full precision (16 and 17 digits, written eight at a time):
    // each reads back as itself, laid out as the standard library's shortest form (a whole number
    // with ".0").
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> magnitude(-30, 30), coordinate(-1e6, 1e6);
    for (int i = 0; i < 40000; ++i) {
        // When i % 4 is 0 or 1 the value is a power of ten with random exponent, positive for i =
        // 0 and negative for i = 1. When i % 4 is 2 or 3 it is a coordinate within a million of
        // zero.
        const double value = i % 4 < 2 ? (i % 2 ? -1 : 1) * std::pow(10.0, magnitude(rng)) : coordinate(rng);
        std::string text;
        appendReal(text, value);
        const Tag tag{40, 1, 0, text};
        // Compares bit patterns, so 0.0 and -0.0 count as different and any lost digit fails.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(parseReal(tag)), std::bit_cast<std::uint64_t>(value)) << text;
        char standard[32];
        std::string expected(standard, std::to_chars(standard, standard + sizeof standard, value).ptr);
        // to_chars writes 7.0 as "7"; adding ".0" gives "7.0", the form appendReal uses for whole
        // numbers.
        if (expected.find_first_of(".e") == std::string::npos) expected += ".0";  // a real, whole or not
        ASSERT_EQ(text, expected);
    }
}
