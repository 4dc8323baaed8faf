// The record types kept in a drawing, found by dictionary and key, and stored chains decoded by name.
#include <gtest/gtest.h>

#include <set>

#include "addon/records/park_param.h"
#include "addon/records/road_param.h"
#include "addon/records/stored_records.h"

using namespace records;

TEST(StoredRecordTypes, EveryTypeHasItsOwnKeyFoundWithoutRegardToCase) {
    const std::set<std::wstring> expected = {L"ROADPARAM",        L"BELLMOUTHEDPARAM", L"HARBORPARAM", L"PARKPARAM",
                                             L"ROADAROUNDPARAM2", L"TURNAROUNDPARAM",  L"ROADTRANSECTPARAM3", L"REPAIR"};
    std::set<std::wstring> names, keys;
    for (const StoredRecordType* type : StoredRecordTypes()) {
        names.insert(type->recordName());
        keys.insert(std::wstring(type->dictionary()) + L"/" + type->key());
    }
    EXPECT_EQ(names, expected);
    EXPECT_EQ(keys.size(), expected.size());
    const StoredRecordType* park = FindStoredRecordType(L"kesta_roaddesign_2008", L"parkparamxrec");
    ASSERT_NE(park, nullptr);
    EXPECT_STREQ(park->recordName(), L"PARKPARAM");
    EXPECT_EQ(FindStoredRecordType(L"ROAD_DATA", L"PARKPARAMXREC"), nullptr);
}

TEST(StoredRecordTypes, AChainIsDecodedByNameAsStoredAndAsTheDialogsSeeIt) {
    ROADPARAM road;
    road.dLeftMotor = 7000, road.dCrossRadius = -1, road.strRoadName = L"人民路";
    const DecodedRecord decoded =
        FindStoredRecordType(L"KESTA_ROADDESIGN_2008", L"ROADPARAM")->decode(roadParamTable().write(road, 0.001, 25), 0.001);
    ASSERT_TRUE(decoded.readable);
    EXPECT_EQ(decoded.form, L"the road design dialog's form");
    ASSERT_EQ(decoded.values.size(), 25u);
    const DecodedValue& motor = decoded.values[6];
    EXPECT_EQ(motor.name, L"dLeftMotor");
    EXPECT_EQ(motor.stored, L"7");
    EXPECT_EQ(motor.inDrawing, L"7000");
    EXPECT_TRUE(motor.scaled);
    const DecodedValue& radius = decoded.values[20];
    EXPECT_EQ(radius.name, L"dCrossRadius");
    EXPECT_FALSE(radius.scaled);
    EXPECT_EQ(radius.none, L"taken from the crossing radius table");
    EXPECT_EQ(decoded.values[24].stored, L"\"人民路\"");
    EXPECT_EQ(decoded.values[24].inDrawing, L"") << "a text is seen as stored";

    PARKPARAM counts;
    counts.nDesignMode = 1, counts.dParkDist = 9500, counts.dParkLength = 120;
    const DecodedRecord park = FindStoredRecordType(L"KESTA_ROADDESIGN_2008", L"PARKPARAMXREC")->decode(parkParamTable().write(counts, 0.001), 0.001);
    ASSERT_TRUE(park.readable);
    EXPECT_TRUE(park.values[3].scaled) << "B is a length";
    EXPECT_EQ(park.values[3].stored, L"9.5");
    EXPECT_FALSE(park.values[8].scaled) << "in mode 1 the length field holds a count";
    EXPECT_EQ(park.values[8].stored, L"120");
}

TEST(StoredRecordTypes, AChainThatIsNoRecordKeepsEveryValueUnnamedWithTheReason) {
    const host::ValueChain chain = {{40, 60.0}, {40, 40.0}};
    const DecodedRecord decoded = FindStoredRecordType(L"KESTA_ROADDESIGN_2008", L"BELLMOUTHEDPARAMXREC")->decode(chain, 1);
    EXPECT_FALSE(decoded.readable);
    EXPECT_EQ(decoded.problem, L"2 values, where the record has 3");
    ASSERT_EQ(decoded.values.size(), 2u);
    EXPECT_EQ(decoded.values[1].name, L"");
    EXPECT_EQ(decoded.values[1].stored, L"40");
}
