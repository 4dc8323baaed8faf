// The stored records of a drawing, decoded by their record types' tables, raw under a key of none.
#include <gtest/gtest.h>

#include <sstream>

#include "addon/records/dictionaries.h"
#include "addon/records/park_param.h"
#include "addon/records/repair_flag.h"
#include "addon/records/road_param.h"
#include "addon/velacad/custom_param.h"
#include "host_session.h"
#include "records_report.h"

using namespace roadui;

namespace {

host::ObjectId recordDictionary(host::Database& db) {
    return db.ensureDictionary(db.namedObjectsDictionary(), records::kRecordDictionary);
}

std::string printed(const std::vector<ReportedRecord>& stored) {
    std::ostringstream out;
    PrintStoredRecords(out, stored, L"路网.dxf");
    return out.str();
}

}  // namespace

TEST(StoredRecords, EveryRecordOfTheDrawingIsReportedByItsType) {
    host::testing::HostSession host(L"路网.dxf");
    host.db().variables().set(L"DIMLFAC", 0.001);
    ROADPARAM road;
    road.nRoadType = 1;
    road.nBoard = 2;
    road.dLeftMotor = 7000;
    road.dCrossRadius = -1;
    road.strRoadName = L"人民路";
    host.db().setXrecord(recordDictionary(host.db()), L"ROADPARAM", records::roadParamTable().write(road, 0.001));
    host.db().setXrecord(host.db().ensureDictionary(host.db().namedObjectsDictionary(), records::kRoadDataDictionary), L"REPAIR",
                         records::repairFlagTable().write(REPAIRFLAG{}, 1));
    vela::OTHERPARAM only;
    std::wcscpy(only.szText, L"1");
    ASSERT_EQ(VelaDB::ksGetCustomDatabase()->SetOtherCustomParam(L"仅绘制道路红线", &only), 1);
    PARKPARAM park;
    park.nCarType = 3, park.dParkDist = 3500, park.dParkWidth = 100000;
    host.db().setXrecord(recordDictionary(host.db()), L"PARKPARAMXREC", records::parkParamTable().write(park, 0.001));
    host.db().setXrecord(recordDictionary(host.db()), L"OLDPARAM", {{1, std::wstring(L"旧")}});

    const std::vector<ReportedRecord> stored = StoredRecords();
    ASSERT_EQ(stored.size(), 5u);

    const ReportedRecord* roadParam = FindRecord(stored, L"ROADPARAM");
    ASSERT_NE(roadParam, nullptr);
    EXPECT_TRUE(roadParam->decoded);
    EXPECT_EQ(roadParam->fields.size(), 28u);
    EXPECT_NE(roadParam->note.find(L"the road drawing dialog's form"), std::wstring::npos);
    const ReportedField* motor = roadParam->field(L"dLeftMotor");
    ASSERT_NE(motor, nullptr);
    EXPECT_EQ(motor->position, 7);
    EXPECT_EQ(motor->code, 40);
    EXPECT_EQ(motor->stored, L"7");
    EXPECT_EQ(motor->value, L"7000");
    EXPECT_EQ(roadParam->valueOf(L"dCrossRadius"), L"-1");
    EXPECT_EQ(roadParam->valueOf(L"strRoadName"), L"人民路");
    EXPECT_EQ(roadParam->valueOf(L"nBoard"), L"2");

    const ReportedRecord* repair = FindRecord(stored, L"REPAIR");
    ASSERT_NE(repair, nullptr);
    EXPECT_TRUE(repair->decoded);
    const ReportedRecord* custom = FindRecord(stored, L"仅绘制道路红线");
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->valueOf(L"szText"), L"1");

    const ReportedRecord* parkRecord = FindRecord(stored, L"PARKPARAMXREC");
    ASSERT_NE(parkRecord, nullptr);
    EXPECT_TRUE(parkRecord->decoded);
    EXPECT_EQ(parkRecord->type, L"PARKPARAM");
    EXPECT_EQ(parkRecord->valueOf(L"nCarType"), L"3");
    EXPECT_EQ(parkRecord->field(L"dParkDist")->stored, L"3.5");
    EXPECT_EQ(parkRecord->valueOf(L"dParkWidth"), L"100000");
    EXPECT_NE(FindRecord(stored, L"OLDPARAM")->note.find(L"a key the module does not use"), std::wstring::npos);

    const std::string text = printed(stored);
    EXPECT_NE(text.find("KESTA_ROADDESIGN_2008 / ROADPARAM:"), std::string::npos) << text;
    EXPECT_NE(text.find("7  code 40   dLeftMotor        7 m  = 7000 in drawing units"), std::string::npos) << text;
    EXPECT_NE(text.find("strRoadName       \"人民路\""), std::string::npos) << text;
    EXPECT_NE(text.find("dCrossRadius      -1  (none: taken from the crossing radius table)"), std::string::npos) << text;
    EXPECT_NE(text.find("ROAD_DATA / REPAIR: on"), std::string::npos) << text;
    EXPECT_NE(text.find("KESTA_CUSTOMPARAM/OTHER / 仅绘制道路红线 (OTHERPARAM)"), std::string::npos) << text;
    EXPECT_NE(text.find("PARKPARAMXREC (PARKPARAM): 9 values, the full form; lengths in metres"), std::string::npos) << text;
    EXPECT_NE(text.find("8  code 40   dParkWidth      100 m  = 100000 in drawing units"), std::string::npos) << text;
}

TEST(StoredRecords, ARoadRecordTheModuleCannotReadIsShownRawWithTheReason) {
    host::testing::HostSession host;
    const host::ValueChain full = records::roadParamTable().write(ROADPARAM{}, 1.0);
    host::ValueChain wrongKind = full;
    wrongKind[4] = {1, std::wstring(L"宽")};
    const std::pair<host::ValueChain, const wchar_t*> cases[] = {
        {host::ValueChain(full.begin(), full.begin() + 10), L"not readable: 10 values, where the record has 25 or 28"},
        {host::ValueChain(full.begin(), full.begin() + 27), L"not readable: 27 values, where the record has 25 or 28"},
        {wrongKind, L"not readable: value 5 (dLeftNonMotor) is a text where the table has a real (code 40)"},
    };
    for (const auto& [chain, note] : cases) {
        host.db().setXrecord(recordDictionary(host.db()), L"ROADPARAM", chain);
        const std::vector<ReportedRecord> stored = StoredRecords();
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_FALSE(stored[0].decoded);
        EXPECT_EQ(stored[0].note, note);
        EXPECT_EQ(stored[0].fields.size(), chain.size()) << "every value shown as stored";
    }
}

TEST(StoredRecords, ADrawingWithoutRecordsSaysSo) {
    host::testing::HostSession host(L"路网.dxf");
    const std::vector<ReportedRecord> stored = StoredRecords();
    EXPECT_TRUE(stored.empty());
    EXPECT_EQ(printed(stored),
              "路网.dxf holds no stored records (no \"KESTA_ROADDESIGN_2008\", \"ROAD_DATA\" or \"KESTA_CUSTOMPARAM\" entries).\n");
}
