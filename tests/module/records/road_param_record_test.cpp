// "ROADPARAM" in the drawing: stored order, scaling, the absent radius, and the short and full forms.
#include <gtest/gtest.h>

#include "module/records/road_param_record.h"

using namespace records;

namespace {

ROADPARAM sample() {
    ROADPARAM r;
    r.nTerm = 1, r.nRoadType = 1, r.nGrade = 2, r.nBoard = 3;
    r.dLeftMotor = 7000, r.dRightMotor = 7500, r.dLeftNonMotor = 3000, r.dRightNonMotor = 3500;
    r.dLeftWalk = 4000, r.dMidSep = 2000, r.dTurnRadius = 15000, r.dCrossRadius = -1.0;
    r.nTurnRadiusType = 2, r.nCornerType = 5, r.bMarkCurve = 1;
    r.strRoadName = L"迎宾大道";
    r.dLeftGreen = 1500, r.dRightGreen = 2500, r.nDrawMode = 0;
    return r;
}

}  // namespace

TEST(RoadParamRecord, StoresMetresInItsOwnOrder) {
    const host::ValueChain chain = writeRoadParam(sample(), RoadParamForm::Full, 0.001);
    ASSERT_EQ(chain.size(), 28u);
    EXPECT_EQ(chain[4].real(), 3.0) << "non-motor before motor";
    EXPECT_EQ(chain[6].real(), 7.0) << "7000 drawing units at DIMLFAC 0.001 is 7 m";
    EXPECT_EQ(chain[15].int16(), 2) << "turn radius basis before corner type";
    EXPECT_EQ(chain[16].int16(), 5);
    EXPECT_EQ(chain[20].real(), -1.0) << "the absent radius is not scaled";
    EXPECT_EQ(chain[21].code(), 70) << "32-bit flags are written as 16-bit values";
    EXPECT_EQ(chain[23].string(), L"JD");
    EXPECT_EQ(chain[24].string(), L"迎宾大道");
    EXPECT_EQ(writeRoadParam(sample(), RoadParamForm::Short, 1).size(), 25u);

    ROADPARAM back;
    ASSERT_TRUE(readRoadParam(chain, back, RoadParamForm::Full, 0.001));
    EXPECT_DOUBLE_EQ(back.dLeftMotor, 7000);
    EXPECT_EQ(back.dCrossRadius, -1.0);
    EXPECT_DOUBLE_EQ(back.dRightGreen, 2500);
    EXPECT_EQ(back.nDrawMode, 0);
    EXPECT_EQ(back.strRoadName, L"迎宾大道");
}

TEST(RoadParamRecord, ShortFormIgnoresTheTailAndFullFormNeedsNone) {
    const host::ValueChain full = writeRoadParam(sample(), RoadParamForm::Full, 1);
    ROADPARAM design;
    design.dLeftGreen = 9, design.nDrawMode = 1;
    ASSERT_TRUE(readRoadParam(full, design, RoadParamForm::Short, 1));
    EXPECT_EQ(design.dLeftGreen, 9) << "values 26 to 28 are not the design dialog's";
    EXPECT_EQ(design.nDrawMode, 1);

    const host::ValueChain shortChain = writeRoadParam(sample(), RoadParamForm::Short, 1);
    ROADPARAM drawing;
    drawing.dLeftGreen = 9;
    ASSERT_TRUE(readRoadParam(shortChain, drawing, RoadParamForm::Full, 1));
    EXPECT_EQ(drawing.dLeftGreen, 9) << "a 25-value chain leaves the three fields as they were";
    EXPECT_EQ(drawing.strRoadName, L"迎宾大道");
}

TEST(RoadParamRecord, BrokenChainIsNoRecordAndTouchesNothing) {
    host::ValueChain chain = writeRoadParam(sample(), RoadParamForm::Full, 1);
    struct Case {
        const char* what;
        host::ValueChain chain;
        RoadParamForm form;
    };
    host::ValueChain wrongType = chain;
    wrongType[6] = host::TypedValue(70, std::int16_t{7});
    host::ValueChain brokenTail = chain;
    brokenTail.resize(26);
    const Case cases[] = {
        {"shorter than 25", host::ValueChain(chain.begin(), chain.begin() + 24), RoadParamForm::Short},
        {"a width of another type", wrongType, RoadParamForm::Short},
        {"a tail that stops half way", brokenTail, RoadParamForm::Full},
        {"empty", {}, RoadParamForm::Full},
    };
    for (const Case& c : cases) {
        ROADPARAM r;
        r.strRoadName = L"原值";
        EXPECT_FALSE(readRoadParam(c.chain, r, c.form, 1)) << c.what;
        EXPECT_EQ(r.strRoadName, L"原值") << c.what;
        EXPECT_EQ(r.dLeftMotor, 0) << c.what;
    }
}

TEST(RoadParamRecord, CornerMarkKeepsAtMost49Characters) {
    host::ValueChain chain = writeRoadParam(sample(), RoadParamForm::Short, 1);
    chain[23] = host::TypedValue(1, std::wstring(60, L'交'));
    ROADPARAM r;
    ASSERT_TRUE(readRoadParam(chain, r, RoadParamForm::Short, 1));
    EXPECT_EQ(std::wstring(r.szCornerMark), std::wstring(49, L'交'));
}
