// Round trips: every drawing read and written is read back as the same drawing and written again as
// the same bytes. The faults found by fuzzing the reader each have a case here, and the fuzz corpus
// (the test drawings with tags dropped, doubled, swapped and changed) keeps the property.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

#include "drawings.h"
#include "fixtures.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"
#include "roundtrip.h"

using namespace host;
using namespace host::dxf;
using namespace host::dxf::testing;

namespace {

const Entity* firstEntity(const Database& db, ObjectId block = {}) {
    const Entity* found = nullptr;
    db.forEachEntity([&](const Entity& e) { found = found ? found : &e; }, block);
    return found;
}

bool mentions(const std::vector<std::string>& notes, std::string_view part) {
    for (const std::string& n : notes)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

// An entity named SECTION inside a block was read as an entity; written back, it ended the block's
// section early and the file no longer read. The reader refuses it, and the writer never writes one.
TEST(DxfRoundTrip, AnEntityNamedLikeASectionNeverMakesAFileThatDoesNotReadBack) {
    const std::string text = expand(
        "0 SECTION\n2 BLOCKS\n0 BLOCK\n2 B\n10 0\n20 0\n!0 SECTION\n8 0\n0 ENDBLK\n0 ENDSEC\n0 EOF").text;
    const ReadResult r = readDrawingFromMemory(text);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("has no ENDBLK"), std::string::npos) << r.error;

    for (const wchar_t* type : {L"SECTION", L"ENDSEC", L"ENDBLK", L"EOF"}) {
        Database db;
        db.addEntity(Entity(OtherEntity{type}), db.addBlock(L"B"));
        const WriteResult w = writeDrawingToString(db);
        EXPECT_FALSE(w) << "written: " << toUtf8(type);
        TempFolder dir;
        EXPECT_FALSE(saveDrawing(db, dir / "b.dxf")) << "a save reports success for a file that does not read back";
    }
}

TEST(DxfRoundTrip, TextWithCaretsAndControlCharactersSurvivesASave) {
    for (const wchar_t* value : {L"5^\t6", L"^\n", L"^^\x1f", L"a^ b", L"^", L"x^Jy", L"^\x1e"}) {
        Database db;
        Text t;
        t.value = value;
        db.addEntity(Entity(t));
        const std::string out = expectRoundTrip(db, toUtf8(value));
        const ReadResult back = readDrawingFromMemory(out);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(firstEntity(*back.database)->geometry.get<Text>().value, value);
    }
}

// A variable the host does not know keeps the kind of value it has: $HANDLING given as a real was
// written with the integer code 70, and the file no longer read.
TEST(DxfRoundTrip, HeaderVariablesAreWrittenWithACodeThatSuitsTheirValue) {
    Database db;
    const std::vector<std::pair<std::wstring, VariableValue>> vars = {
        {L"HANDLING", 1.0}, {L"MYTEXT", std::wstring(L"道路")}, {L"MYPOINT", Point3d{1, 2, 3}},
        {L"MYLONG", std::int32_t{70000}}, {L"MYSHORT", std::int16_t{3}}};
    for (const auto& [name, value] : vars) db.variables().set(name, value);
    const std::string out = expectRoundTrip(db);
    const ReadResult back = readDrawingFromMemory(out);
    ASSERT_TRUE(back) << back.error;
    for (const auto& [name, value] : vars) EXPECT_EQ(back.database->variables().get(name), value) << toUtf8(name);
}

TEST(DxfRoundTrip, AHeaderVariableGivenTwiceIsReportedAndTheFirstCounts) {
    const std::string text = expand(
        "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n9 $HANDSEED\n5 40\n9 $LTSCALE\n40 2.0\n9 $LTSCALE\n40 5.0\n0 ENDSEC\n"
        "0 SECTION\n2 ENTITIES\n0 LINE\n5 30\n100 AcDbEntity\n8 0\n100 AcDbLine\n10 0\n20 0\n30 0\n11 1\n21 1\n31 0\n0 ENDSEC\n0 EOF").text;
    const ReadResult r = readDrawingFromMemory(text);
    ASSERT_TRUE(r) << r.error;
    EXPECT_DOUBLE_EQ(r.database->variables().getReal(L"LTSCALE"), 2.0);
    EXPECT_TRUE(mentions(r.notes, "line 17: header variable $LTSCALE is given a second time (first on line 13)")) << r.notes.front();
    r.database->variables().set(L"LTSCALE", 3.0);
    const std::string out = expectRoundTrip(*r.database);
    EXPECT_DOUBLE_EQ(readDrawingFromMemory(out).database->variables().getReal(L"LTSCALE"), 3.0);
}

// Without a HEADER the version is chosen from what the drawing holds, and the user told: one with
// dictionaries was taken as R12, and could never be saved.
TEST(DxfRoundTrip, ADrawingWithoutAHeaderTakesTheVersionOfWhatItHolds) {
    const std::string modern = expand(
        "0 SECTION\n2 ENTITIES\n0 LINE\n5 30\n102 {ACAD_XDICTIONARY\n360 31\n102 }\n100 AcDbEntity\n8 0\n100 AcDbLine\n"
        "10 0\n20 0\n11 1\n21 1\n0 ENDSEC\n0 SECTION\n2 OBJECTS\n0 DICTIONARY\n5 C\n100 AcDbDictionary\n"
        "0 DICTIONARY\n5 31\n330 30\n100 AcDbDictionary\n3 NOTE\n350 32\n0 XRECORD\n5 32\n330 31\n100 AcDbXrecord\n1 x\n"
        "0 ENDSEC\n0 EOF").text;
    const ReadResult r = readDrawingFromMemory(modern);
    ASSERT_TRUE(r) << r.error;
    EXPECT_TRUE(mentions(r.notes, "no HEADER section: read as R2000 (AC1015)"));
    const std::string out = expectRoundTrip(*r.database);
    ASSERT_FALSE(out.empty()) << writeDrawingToString(*r.database).error;
    EXPECT_NE(out.find("AC1015"), std::string::npos);

    const ReadResult old = readDrawingFromMemory(expand("0 SECTION\n2 ENTITIES\n0 LINE\n8 0\n10 0\n20 0\n11 1\n21 1\n0 ENDSEC\n0 EOF").text);
    ASSERT_TRUE(old) << old.error;
    EXPECT_TRUE(mentions(old.notes, "no HEADER section: read as R12 (AC1009)"));
    EXPECT_FALSE(expectRoundTrip(*old.database).empty());
}

// The standard objects the reader adds to an R12 drawing, and the records of names its missing tables
// lack, are not written; they moved $HANDSEED on at every save.
TEST(DxfRoundTrip, SavingAnUnchangedDrawingTwiceGivesTheSameBytes) {
    std::string r12 = std::string(kR12);
    r12.replace(r12.find("9 $INSBASE"), 0, "9 $HANDLING\n70 1\n9 $HANDSEED\n5 40\n");
    int handle = 0x10;
    for (const char* type : {"LINE", "POLYLINE", "VERTEX", "SEQEND", "INSERT", "TEXT", "LAYER", "LTYPE", "APPID", "BLOCK", "ENDBLK"})
        for (std::size_t at = r12.find(std::string("0 ") + type + "\n"); at != std::string::npos; at = r12.find(std::string("0 ") + type + "\n", at + 1))
            r12.insert(at + 3 + std::strlen(type), "5 " + std::to_string(handle++) + "\n");
    // Extended data of an application the file's R12 tables lack (it has no APPID table at all): the
    // writer took a handle for a record it never writes.
    std::string unregistered = r12;
    const std::size_t appids = unregistered.find("0 TABLE\n2 APPID");
    unregistered.erase(appids, unregistered.find("0 ENDTAB\n", appids) + 9 - appids);
    const std::size_t line = unregistered.find("\n", unregistered.find("0 LINE\n5 ") + 7);
    unregistered.replace(unregistered.find("\n0 ", line), 0, "\n1001 EZDXF\n1000 CREATED_BY_EZDXF");
    // An entity whose extension dictionary group names an object the file does not hold (nothing, or
    // the handle of an object the reader adds and R12 leaves out): the drawing read, and its save was
    // refused as an R12 drawing holding dictionaries, though nothing of the group could be lost.
    auto naming = [](std::string text, const char* reference) {
        const std::size_t afterHandle = text.find("\n", text.find("0 LINE\n5 ", text.find("2 ENTITIES")) + 7);
        return text.insert(afterHandle, std::string("\n102 {ACAD_XDICTIONARY\n360 ") + reference + "\n102 }");
    };
    const std::string dangling[] = {expand(naming(r12, "7F")).text, expand(naming(r12, "40")).text};
    // The same group naming the handle the reader gives a layer the file wrote without one (40, the
    // file's handle seed): the save gives the layer that handle, and the drawing read back from it
    // was refused as an R12 drawing holding dictionaries.
    std::string numbered = naming(r12, "40");
    for (const char* layer : {"0 LAYER\n5 24\n", "0 LAYER\n5 25\n"}) numbered.replace(numbered.find(layer), std::strlen(layer), "0 LAYER\n");
    {
        const ReadResult first = readDrawingFromMemory(expand(numbered).text);
        ASSERT_TRUE(first) << first.error;
        EXPECT_FALSE(expectRoundTrip(*first.database, "numbered layers").empty()) << "the first save was refused";
    }
    for (const std::string& text :
         {expand(r12).text, expand(unregistered).text, dangling[0], dangling[1], expand(kR12).text, expand(kForeignR2000).text}) {
        const ReadResult first = readDrawingFromMemory(text);
        ASSERT_TRUE(first) << first.error;
        const WriteResult written = writeDrawingToString(*first.database);
        ASSERT_TRUE(written) << written.error;
        const std::string& once = written.text;
        EXPECT_EQ(once, text);
        EXPECT_EQ(writeDrawingToString(*readDrawingFromMemory(once).database).text, once);
    }
}

// An OBJECTS section without a dictionary: the reader adds the root of the named objects, which was
// left out of an unchanged save, so that every reading added another and the seed moved on.
TEST(DxfRoundTrip, ARootDictionaryTheFileLackedIsWrittenFirstAndOnce) {
    const ReadResult r = readDrawingFromMemory(expand(
        "0 SECTION\n2 HEADER\n9 $ACADVER\n1 AC1015\n9 $HANDSEED\n5 50\n0 ENDSEC\n0 SECTION\n2 ENTITIES\n0 LINE\n5 30\n"
        "100 AcDbEntity\n8 0\n100 AcDbLine\n10 0\n20 0\n11 1\n21 1\n0 ENDSEC\n0 SECTION\n2 OBJECTS\n0 NOTE\n5 40\n330 0\n"
        "100 AcDbNote\n1 kept\n0 ENDSEC\n0 EOF").text);
    ASSERT_TRUE(r) << r.error;
    const std::string once = expectRoundTrip(*r.database);
    ASSERT_FALSE(once.empty());
    const auto tags = tagsOf(once);
    const auto objects = std::find(tags.begin(), tags.end(), std::pair<int, std::string>{2, "OBJECTS"});
    ASSERT_LT(objects + 1, tags.end());
    EXPECT_EQ(objects[1], (std::pair<int, std::string>{0, "DICTIONARY"}));
    EXPECT_TRUE(hasTag(tags, 0, "NOTE")) << "the other object stays";
}

// The test drawings with their tags dropped, doubled, swapped, moved and changed: whatever reads must
// keep the round trip, and nothing may crash.
TEST(DxfRoundTrip, MutatedDrawingsThatReadKeepTheRoundTrip) {
    const std::vector<std::string> seeds = {expand(kForeignR2000, "\n").text, expand(kR12, "\n").text};
    const std::vector<std::string> values = {"0", "SECTION", "ENDSEC", "EOF", "BLOCK", "ENDBLK", "TABLE", "ENDTAB", "LINE",
                                             "POLYLINE", "VERTEX", "SEQEND", "DICTIONARY", "XRECORD", "1F", "",
                                             "-1", "1e300", "^", "5^\t6", "$HANDLING", "AcDbEntity", "{ACAD_XDICTIONARY", "}"};
    const std::vector<int> codes = {0, 2, 5, 8, 9, 10, 62, 70, 100, 102, 330, 360, 1001, 1000};
    std::mt19937 rng(15);
    int read = 0, total = 0;
    for (const std::string& seed : seeds) {
        const auto tags = tagsOf(seed);
        for (int round = 0; round < 1500; ++round) {
            auto t = tags;
            const int edits = 1 + static_cast<int>(rng() % 3);
            for (int k = 0; k < edits && !t.empty(); ++k) {
                const std::size_t i = rng() % t.size(), j = rng() % t.size();
                switch (rng() % 6) {
                case 0: t.erase(t.begin() + static_cast<std::ptrdiff_t>(i)); break;
                case 1: t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), t[j]); break;
                case 2: std::swap(t[i], t[j]); break;
                case 3: t[i].second = values[rng() % values.size()]; break;
                case 4: t[i].first = codes[rng() % codes.size()]; break;
                default: t.insert(t.begin() + static_cast<std::ptrdiff_t>(i), {codes[rng() % codes.size()], values[rng() % values.size()]});
                }
            }
            std::string text;
            for (const auto& [code, value] : t) text += std::to_string(code) + "\n" + value + "\n";
            ++total;
            const ReadResult r = readDrawingFromMemory(text);
            if (!r) continue;
            ++read;
            const WriteResult w = writeDrawingToString(*r.database);
            if (!w) continue;  // refusing to write is allowed; writing what does not read back is not
            SCOPED_TRACE(text);
            expectRoundTrip(*r.database, "mutation " + std::to_string(total));
            if (HasFailure()) {
                writeFile("/tmp/fuzzfail.dxf", text);
                return;
            }
        }
    }
    EXPECT_GT(read, total / 10) << "too few mutations read to say much";
}
