// The stored records of a drawing, decoded with the module's own tables, raw where there is none.
#include <gtest/gtest.h>

#include <sstream>

#include "addon/velacad/custom_param.h"
#include "host_session.h"
#include "module/records/drawing_records.h"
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

TEST(StoredRecords, TheStoredValuesAreNamedInTheOrderOfTheModulesTable) {
    const std::vector<std::wstring> expected = {
        L"nTerm",         L"nRoadType",      L"nGrade",          L"nBoard",          L"dLeftNonMotor", L"dRightNonMotor",
        L"dLeftMotor",    L"dRightMotor",    L"dLeftWalk",       L"dRightWalk",      L"dLeftSep",      L"dMidSep",
        L"dRightSep",     L"dLeftRedExt",    L"dRightRedExt",    L"nTurnRadiusType", L"nCornerType",   L"dTurnRadius",
        L"nCrossType",    L"nCrossRadiusType", L"dCrossRadius",  L"bMarkCurve",      L"bMarkCorner",   L"szCornerMark",
        L"strRoadName",   L"dLeftGreen",     L"dRightGreen",     L"nDrawMode"};
    EXPECT_EQ(RoadParamStoredNames(), expected);
}

TEST(StoredRecords, EveryRecordOfTheDrawingIsReportedByItsType) {
    host::testing::HostSession host(L"路网.dxf");
    host.db().variables().set(L"DIMLFAC", 0.001);
    ROADPARAM road;
    road.nRoadType = 1;
    road.nBoard = 2;
    road.dLeftMotor = 7000;
    road.dCrossRadius = -1;
    road.strRoadName = L"人民路";
    ASSERT_EQ(records::StoreRoadParam(&road, records::RoadParamForm::Full), 1);
    ASSERT_EQ(records::SetRepairOnly(true), 1);
    vela::OTHERPARAM only;
    std::wcscpy(only.szText, L"1");
    ASSERT_EQ(VelaDB::ksGetCustomDatabase()->SetOtherCustomParam(L"仅绘制道路红线", &only), 1);
    host.db().setXrecord(recordDictionary(host.db()), records::keys::kPark, {{70, std::int16_t{2}}, {40, 2.5}});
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

    const ReportedRecord* park = FindRecord(stored, L"PARKPARAMXREC");
    ASSERT_NE(park, nullptr);
    EXPECT_FALSE(park->decoded);
    EXPECT_EQ(park->type, L"PARKPARAM");
    EXPECT_NE(park->note.find(L"not decoded yet"), std::wstring::npos);
    ASSERT_EQ(park->fields.size(), 2u);
    EXPECT_EQ(park->fields[1].code, 40);
    EXPECT_EQ(park->fields[1].stored, L"2.5");
    EXPECT_NE(FindRecord(stored, L"OLDPARAM")->note.find(L"a key the module does not use"), std::wstring::npos);

    const std::string text = printed(stored);
    EXPECT_NE(text.find("KESTA_ROADDESIGN_2008 / ROADPARAM:"), std::string::npos) << text;
    EXPECT_NE(text.find("7  code 40   dLeftMotor        7 m  = 7000 in drawing units"), std::string::npos) << text;
    EXPECT_NE(text.find("strRoadName       \"人民路\""), std::string::npos) << text;
    EXPECT_NE(text.find("dCrossRadius      -1  (none: taken from the crossing radius table)"), std::string::npos) << text;
    EXPECT_NE(text.find("ROAD_DATA / REPAIR: on"), std::string::npos) << text;
    EXPECT_NE(text.find("KESTA_CUSTOMPARAM/OTHER / 仅绘制道路红线 (OTHERPARAM)"), std::string::npos) << text;
    EXPECT_NE(text.find("PARKPARAMXREC (PARKPARAM): record type PARKPARAM not decoded yet"), std::string::npos) << text;
}

TEST(StoredRecords, ARoadRecordTheModuleCannotReadIsShownRawWithTheReason) {
    host::testing::HostSession host;
    const host::ValueChain full = records::writeRoadParam(ROADPARAM{}, records::RoadParamForm::Full, 1.0);
    host::ValueChain wrongKind = full;
    wrongKind[4] = {1, std::wstring(L"宽")};
    const std::pair<host::ValueChain, const wchar_t*> cases[] = {
        {host::ValueChain(full.begin(), full.begin() + 10), L"not readable: 10 values, the shorter form has 25"},
        {host::ValueChain(full.begin(), full.begin() + 27), L"not readable: 27 values, the values after 25 are incomplete"},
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
