// Records kept in the drawing, every record type through the drawing's own dictionaries and
// xrecords: stored in metres in its own order, read back in drawing units, in each of its forms.
#include <gtest/gtest.h>

#include <functional>

#include "addon/records/bell_mouth_param.h"
#include "addon/records/dictionaries.h"
#include "addon/records/harbor_param.h"
#include "addon/records/park_param.h"
#include "addon/records/road_around_param.h"
#include "addon/records/road_param.h"
#include "addon/records/road_transect_param.h"
#include "addon/records/turn_around_param.h"
#include "host_session.h"
#include "module/records/drawing_records.h"

using namespace records;

namespace {

using Chain = host::ValueChain;
host::TypedValue real(double v) { return {40, v}; }
host::TypedValue i16(int v) { return {70, static_cast<std::int16_t>(v)}; }
host::TypedValue i32(int v) { return {90, static_cast<std::int32_t>(v)}; }
host::TypedValue text(const wchar_t* v, int code = 1) { return {code, std::wstring(v)}; }

const Chain* storedChain(host::Database& db, const wchar_t* dictionary, const wchar_t* key) {
    return db.xrecordData(db.dictionaryEntry(db.namedObjectsDictionary(), dictionary), key);
}

void expectChain(const Chain& actual, const Chain& expected, const std::string& what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].code(), expected[i].code()) << what << ", value " << i + 1;
        if (actual[i].holdsReal() && expected[i].holdsReal()) EXPECT_NEAR(actual[i].real(), expected[i].real(), 1e-9) << what << ", value " << i + 1;
        else EXPECT_EQ(actual[i], expected[i]) << what << ", value " << i + 1;
    }
}

// The fields of the record's table (all, or the first `values` stored ones), compared as the table
// sees them (reals to rounding).
template <class R>
void expectSameRecord(const RecordTable<R>& table, const R& actual, const R& expected, const std::string& what, std::size_t values = 0) {
    std::vector<const Field<R>*> compared;
    for (const Field<R>& f : table.fields()) compared.push_back(&f);
    if (values) compared.assign(table.stored().begin(), table.stored().begin() + static_cast<std::ptrdiff_t>(values));
    for (const Field<R>* field : compared) {
        const Field<R>& f = *field;
        const FieldValue a = f.get(actual), e = f.get(expected);
        if (f.kind == FieldKind::Real) EXPECT_NEAR(std::get<double>(a), std::get<double>(e), 1e-9 * std::max(1.0, std::abs(std::get<double>(e))))
            << what << ": " << std::string(f.name, f.name + wcslen(f.name));
        else EXPECT_TRUE(a == e) << what << ": " << std::string(f.name, f.name + wcslen(f.name));
    }
}

// Stores the record, checks the drawing's chain, reads it back into a fresh record.
template <class R>
void expectRoundTrip(const RecordTable<R>& table, double dimlfac, const R& record, const Chain& inDrawing, std::size_t values = 0) {
    host::testing::HostSession host;
    host.db().variables().set(L"DIMLFAC", dimlfac);
    const std::string what = std::string(table.recordName(), table.recordName() + wcslen(table.recordName())) + " at DIMLFAC " +
                             std::to_string(dimlfac) + (values ? ", " + std::to_string(values) + " values" : "");
    ASSERT_EQ(StoreInDrawing(table, &record, values), 1) << what;
    const Chain* chain = storedChain(host.db(), table.dictionary(), table.key());
    ASSERT_NE(chain, nullptr) << what;
    expectChain(*chain, inDrawing, what);
    R back{};
    ASSERT_EQ(LoadFromDrawing(table, &back, values), 1) << what;
    expectSameRecord(table, back, record, what, values);
}


ROADPARAM road(double d) {
    ROADPARAM r;
    r.nTerm = 1, r.nRoadType = 1, r.nGrade = 2, r.nBoard = 3;
    r.dLeftMotor = 7 / d, r.dRightMotor = 7.5 / d, r.dLeftNonMotor = 3 / d, r.dRightNonMotor = 3.5 / d;
    r.dLeftWalk = 4 / d, r.dRightWalk = 4.5 / d, r.dLeftSep = 1 / d, r.dMidSep = 2 / d, r.dRightSep = 1.5 / d;
    r.dLeftRedExt = 0.5 / d, r.dRightRedExt = 0.25 / d, r.nTurnRadiusType = 2, r.nCornerType = 5, r.dTurnRadius = 15 / d;
    r.nCrossType = 3, r.nCrossRadiusType = 0, r.dCrossRadius = -1, r.bMarkCurve = 1, r.bMarkCorner = 0;
    r.strRoadName = L"迎宾大道", r.dLeftGreen = 1.5 / d, r.dRightGreen = 2.5 / d, r.nDrawMode = 0;
    return r;
}
const Chain kRoadInDrawing = {i16(1),     i16(1),     i16(2),    i16(3),    real(3),    real(3.5),  real(7),
                              real(7.5),  real(4),    real(4.5), real(1),   real(2),    real(1.5),  real(0.5),
                              real(0.25), i16(2),     i16(5),    real(15),  i16(3),     i16(0),     real(-1),
                              i16(1),     i16(0),     text(L"JD"), text(L"迎宾大道"), real(1.5), real(2.5), i16(0)};

}  // namespace

TEST(DrawingRecords, EveryRecordTypeIsStoredInMetresInItsOwnOrderAndReadBack) {
    for (double d : {1.0, 0.001}) {
        expectRoundTrip(roadParamTable(), d, road(d), kRoadInDrawing);
        expectRoundTrip(bellMouthParamTable(), d, BELLMOUTHEDPARAM{60 / d, 40 / d, 3.5 / d}, {real(60), real(40), real(3.5)});
        expectRoundTrip(harborParamTable(), d, HARBORPARAM{5, 10, 5, 3}, {real(5), real(10), real(5), real(3)});
        expectRoundTrip(parkParamTable(), d, PARKPARAM{0, 3, 4, 3.5 / d, 9.2 / d, 10 / d, 9.7 / d, 100 / d, 60 / d},
                        {i32(0), i32(3), i32(4), real(3.5), real(9.2), real(10), real(9.7), real(100), real(60)});
        expectRoundTrip(parkParamTable(), d, PARKPARAM{1, 0, 0, 9.5 / d, 3.3 / d, 4 / d, 0, 12, 120},
                        {i32(1), i32(0), i32(0), real(9.5), real(3.3), real(4), real(0), real(12), real(120)});
        expectRoundTrip(roadAroundParamTable(), d, ROADAROUNDPARAM2{40 / d, 30 / d, 5 / d, 1 / d, 20 / d, 2},
                        {real(40), real(30), real(20), real(1), real(5), i32(2)});
        expectRoundTrip(turnAroundParamTable(), d, TURNAROUNDPARAM{3, 20 / d, 0, 0, 8 / d, 3 / d, 13 / d},
                        {i32(3), real(0), real(8), real(3), real(13), real(20), real(0)});
        ROADTRANSECTPARAM3 t;
        roadTransectParamTable().applyDefaults(t, d);
        t.strSectionLabel = L"B-B", t.dScaleX = 200, t.dLeftGreen = 2, t.dRightGreen = 3, t.dTreePos = 1, t.strSepTree = L"";
        expectRoundTrip(roadTransectParamTable(), d, t,
                        {text(L"B-B"),      real(200),        real(100),      text(L"立面路灯1"), real(60),  real(120),
                         text(L"立面路灯1"), real(60),        real(120),      text(L"立面树1"),   real(60),  real(80),
                         text(L"立面树1"),   real(60),        real(60),       text(L"立面树2"),   text(L""), text(L"立面树1"),
                         text(L"立面路灯1"), text(L"立面路灯1"), text(L"立面路灯3"), real(2), real(3), real(1)});
    }
}

TEST(DrawingRecords, ShorterFormsReadWithWhatTheyLeaveOut) {
    // The road design dialog's 25 values: the drawing dialog's three more fields keep what they held.
    expectRoundTrip(roadParamTable(), 0.001, road(0.001), Chain(kRoadInDrawing.begin(), kRoadInDrawing.begin() + 25), 25);
    host::testing::HostSession host;
    host.db().variables().set(L"DIMLFAC", 0.001);
    const host::ObjectId dict = host.db().ensureDictionary(host.db().namedObjectsDictionary(), kRecordDictionary);
    host.db().setXrecord(dict, L"ROADPARAM", Chain(kRoadInDrawing.begin(), kRoadInDrawing.begin() + 25));
    ROADPARAM drawing;
    drawing.dLeftGreen = 9, drawing.nDrawMode = 1;
    ASSERT_EQ(LoadFromDrawing(roadParamTable(), &drawing), 1);
    EXPECT_EQ(drawing.dLeftGreen, 9);
    EXPECT_EQ(drawing.nDrawMode, 1);
    EXPECT_DOUBLE_EQ(drawing.dLeftMotor, 7000);

    // The earlier roundabout of R, W, r: an inner sidewalk of 5 m, no outer one, the first treatment.
    host.db().setXrecord(dict, L"ROADAROUNDPARAMXREC", {real(50), real(24), real(15)});
    ROADAROUNDPARAM2 around{1, 1, 1, 1, 1, 1};
    ASSERT_EQ(LoadFromDrawing(roadAroundParamTable(), &around), 1);
    expectSameRecord(roadAroundParamTable(), around, ROADAROUNDPARAM2{50000, 24000, 0, 5000, 15000, 0}, "three values");

    // A cross-section stored before the green belts and the tree position: they read as 0.
    ROADTRANSECTPARAM3 t;
    roadTransectParamTable().applyDefaults(t, 1);
    host.db().setXrecord(dict, L"ROADTRANSECTPARAMXREC", roadTransectParamTable().write(t, 1, 21));
    ROADTRANSECTPARAM3 back;
    back.dLeftGreen = back.dRightGreen = back.dTreePos = 7;
    ASSERT_EQ(LoadFromDrawing(roadTransectParamTable(), &back), 1);
    EXPECT_EQ(back.strMidSepLamp, L"立面路灯3");
    EXPECT_EQ(back.dLeftGreen, 0);
    EXPECT_EQ(back.dTreePos, 0);
}

TEST(DrawingRecords, AChainOfNoFormIsNoRecordAndTouchesNothing) {
    host::testing::HostSession host;
    const host::ObjectId dict = host.db().ensureDictionary(host.db().namedObjectsDictionary(), kRecordDictionary);
    const std::pair<const wchar_t*, Chain> cases[] = {
        {L"ROADPARAM", Chain(kRoadInDrawing.begin(), kRoadInDrawing.begin() + 26)},  // a tail that stops half way
        {L"ROADAROUNDPARAMXREC", {real(50), real(24), real(15), real(0)}},
        {L"ROADAROUNDPARAMXREC", {real(50), real(24), real(15), real(0), real(5)}},
        {L"ROADTRANSECTPARAMXREC", roadTransectParamTable().write(ROADTRANSECTPARAM3{}, 1, 15)},
        {L"BELLMOUTHEDPARAMXREC", {real(60), real(40), i16(3)}},  // a value of another kind
    };
    for (const auto& [key, chain] : cases) {
        host.db().setXrecord(dict, key, chain);
        ROADPARAM road;
        road.strRoadName = L"原值";
        ROADAROUNDPARAM2 around{1, 1, 1, 1, 1, 1};
        ROADTRANSECTPARAM3 transect;
        BELLMOUTHEDPARAM bell{1, 1, 1};
        EXPECT_EQ(LoadFromDrawing(roadParamTable(), &road) + LoadFromDrawing(roadAroundParamTable(), &around) +
                      LoadFromDrawing(roadTransectParamTable(), &transect) + LoadFromDrawing(bellMouthParamTable(), &bell),
                  0)
            << chain.size() << " values under " << std::string(key, key + wcslen(key));
        EXPECT_EQ(road.strRoadName, L"原值");
        EXPECT_EQ(around.dInnerRadius, 1);
        EXPECT_EQ(transect.strSectionLabel, L"");
        EXPECT_EQ(bell.dWidenLength, 1);
        host.db().removeEntry(dict, key);
    }
}

TEST(DrawingRecords, WithoutRecordOrDrawingNothingIsRead) {
    ROADPARAM r;
    r.strRoadName = L"默认";
    EXPECT_EQ(LoadFromDrawing(roadParamTable(), &r), 0) << "no drawing open";
    EXPECT_EQ(StoreInDrawing(roadParamTable(), &r), 0);
    host::testing::HostSession host;
    EXPECT_EQ(LoadFromDrawing(roadParamTable(), &r), 0);
    EXPECT_EQ(LoadFromDrawing(roadParamTable(), static_cast<ROADPARAM*>(nullptr)), 0);
    EXPECT_EQ(StoreInDrawing(roadParamTable(), static_cast<const ROADPARAM*>(nullptr)), 0);
    EXPECT_EQ(r.strRoadName, L"默认");
    EXPECT_EQ(host.db().dictionaryEntry(host.db().namedObjectsDictionary(), kRecordDictionary), host::ObjectId{});
}

TEST(DrawingRecords, RepairSwitchIsThePresenceOfItsKey) {
    host::testing::HostSession host;
    EXPECT_FALSE(IsRepairOnly());
    ASSERT_EQ(SetRepairOnly(true), 1);
    const host::ObjectId dict = host.db().dictionaryEntry(host.db().namedObjectsDictionary(), L"ROAD_DATA");
    const host::ValueChain* flag = host.db().xrecordData(dict, L"REPAIR");
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(*flag, (host::ValueChain{{1000, std::wstring(L"是")}}));
    EXPECT_TRUE(IsRepairOnly());
    ASSERT_EQ(SetRepairOnly(false), 1);
    EXPECT_EQ(host.db().xrecordData(dict, L"REPAIR"), nullptr);
}
