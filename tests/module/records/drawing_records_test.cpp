// Records kept in the drawing, checked through the drawing's own dictionaries and xrecords.
#include <gtest/gtest.h>

#include "host_session.h"
#include "module/records/drawing_records.h"

using namespace records;

namespace {

const host::ValueChain* storedRoadParam(host::Database& db) {
    const host::ObjectId dict = db.dictionaryEntry(db.namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008");
    return db.xrecordData(dict, L"ROADPARAM");
}

}  // namespace

TEST(DrawingRecords, LengthsAreMetresInTheDrawingAndTheAbsentRadiusStays) {
    host::testing::HostSession host;
    host.db().variables().set(L"DIMLFAC", 0.001);
    ROADPARAM r;
    r.dLeftMotor = 7000;
    r.dCrossRadius = -1.0;
    ASSERT_EQ(StoreRoadParam(&r, RoadParamForm::Short), 1);

    const host::ValueChain* chain = storedRoadParam(host.db());
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->size(), 25u);
    EXPECT_DOUBLE_EQ((*chain)[6].real(), 7.0);
    EXPECT_EQ((*chain)[20].real(), -1.0);

    ROADPARAM back;
    back.dLeftMotor = 1;
    ASSERT_EQ(LoadRoadParam(&back, RoadParamForm::Short), 1);
    EXPECT_DOUBLE_EQ(back.dLeftMotor, 7000);
    EXPECT_EQ(back.dCrossRadius, -1.0);
}

TEST(DrawingRecords, DesignFormReadsTheDrawingFormAndWritesItBackShort) {
    host::testing::HostSession host;
    ROADPARAM drawn;
    drawn.dLeftGreen = 3, drawn.nDrawMode = 0, drawn.strRoadName = L"科技路";
    ASSERT_EQ(StoreRoadParam(&drawn, RoadParamForm::Full), 1);
    EXPECT_EQ(storedRoadParam(host.db())->size(), 28u);

    ROADPARAM design;
    ASSERT_EQ(LoadRoadParam(&design, RoadParamForm::Short), 1);
    EXPECT_EQ(design.strRoadName, L"科技路");
    EXPECT_EQ(design.dLeftGreen, 0) << "values 26 to 28 are not read";
    ASSERT_EQ(StoreRoadParam(&design, RoadParamForm::Short), 1);
    EXPECT_EQ(storedRoadParam(host.db())->size(), 25u);
}

TEST(DrawingRecords, WithoutRecordOrDrawingNothingIsRead) {
    ROADPARAM r;
    r.strRoadName = L"默认";
    EXPECT_EQ(LoadRoadParam(&r, RoadParamForm::Full), 0) << "no drawing open";
    EXPECT_EQ(StoreRoadParam(&r, RoadParamForm::Full), 0);
    host::testing::HostSession host;
    EXPECT_EQ(LoadRoadParam(&r, RoadParamForm::Full), 0);
    EXPECT_EQ(LoadRoadParam(nullptr, RoadParamForm::Full), 0);
    EXPECT_EQ(StoreRoadParam(nullptr, RoadParamForm::Full), 0);
    EXPECT_EQ(r.strRoadName, L"默认");
    EXPECT_EQ(host.db().dictionaryEntry(host.db().namedObjectsDictionary(), L"KESTA_ROADDESIGN_2008"), host::ObjectId{});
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
