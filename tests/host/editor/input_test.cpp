// Points and entities asked of the user: values, nothing, cancels, keywords and snapping.
#include <gtest/gtest.h>

#include "drawing_builder.h"
#include "host/editor/aced.h"
#include "host_session.h"

using namespace host;
using namespace host::testing;

TEST(PointInput, EachAnswerReachesTheCallerAsItsOwnResult) {
    HostSession host;
    host.db().variables().set(L"OSMODE", std::int16_t{0});
    host.answers().answerPoint(pt(3, 4));
    host.answers().answerNone();
    host.answers().answerCancel();

    ads_point p{};
    EXPECT_EQ(acedGetPoint(nullptr, L"\n请选择绘制横断面的基点:", p), RTNORM);
    EXPECT_EQ(p[0], 3);
    EXPECT_EQ(p[1], 4);
    EXPECT_EQ(acedGetPoint(nullptr, nullptr, p), RTNONE);
    const ads_point base{1, 1, 0};
    EXPECT_EQ(acedGetPoint(base, nullptr, p), RTCAN);
    EXPECT_EQ(p[0], 3) << "a cancelled request leaves the result alone";
    EXPECT_EQ(host.commandLineText(), L"\n请选择绘制横断面的基点:") << "prompts are printed";
}

TEST(PointInput, UnansweredRequestIsAnErrorNamingThePrompt) {
    HostSession host;
    ads_point p{};
    try {
        acedGetPoint(nullptr, L"\n指定点:", p);
        FAIL() << "expected UnansweredRequest";
    } catch (const editor::UnansweredRequest& e) {
        EXPECT_NE(std::string(e.what()).find("指定点"), std::string::npos) << e.what();
    }
    host.answers().answerSelection({});
    EXPECT_THROW(acedGetPoint(nullptr, nullptr, p), editor::UnansweredRequest) << "an answer of another kind";
}

TEST(PointInput, TypedLineAnswersTheRunningPromptAsKeyword) {
    HostSession host;
    host.editor().commandLine().type(L"T\n");
    ads_point p{};
    ASSERT_EQ(acedGetPoint(nullptr, L"\n指定道路起点或[提取(T)]:", p), RTKWORD);
    wchar_t keyword[8];
    ASSERT_EQ(acedGetInput(keyword, 8), RTNORM);
    EXPECT_STREQ(keyword, L"T");
    EXPECT_EQ(host.answers().askedPrompts().size(), 0u) << "the input source was not asked";
}

TEST(PointInput, OsmodeSnapsGivenPointsToEndpoints) {
    HostSession host;
    add(host.db(), line(pt(0, 0), pt(10, 0)));
    host.editor().setPickAperture(0.5);
    ads_point p{};

    host.db().variables().set(L"OSMODE", std::int16_t{editor::osnap::Endpoint});
    host.answers().answerPoint(pt(9.8, 0.2));
    acedGetPoint(nullptr, nullptr, p);
    EXPECT_EQ((Point3d{p[0], p[1], p[2]}), pt(10, 0));

    host.answers().answerPoint(pt(5, 0.2));
    acedGetPoint(nullptr, nullptr, p);
    EXPECT_EQ((Point3d{p[0], p[1], p[2]}), pt(5, 0.2)) << "no endpoint within the aperture";

    host.db().variables().set(L"OSMODE", std::int16_t{editor::osnap::Endpoint | editor::osnap::Off});
    host.answers().answerPoint(pt(9.8, 0.2));
    acedGetPoint(nullptr, nullptr, p);
    EXPECT_EQ(p[0], 9.8) << "snapping suspended";
}

TEST(EntityInput, PickPointFindsTheNearestEntityWithinTheAperture) {
    HostSession host;
    const ObjectId road = add(host.db(), line(pt(0, 0), pt(100, 0)));
    host.editor().setPickAperture(1.0);
    host.answers().answerPickAt(pt(50, 0.4));
    host.answers().answerPickAt(pt(50, 30));
    host.answers().answerCancel();

    ads_name name{};
    ads_point at{};
    ASSERT_EQ(acedEntSel(L"\n请点取道路中线:", name, at), RTNORM);
    ObjectId picked;
    ASSERT_EQ(acdbGetObjectId(picked, name), RTNORM);
    EXPECT_EQ(picked, road);
    EXPECT_EQ(at[1], 0.4);
    EXPECT_EQ(acedEntSel(L"\n请点取道路中线:", name, at), RTERROR) << "the pick missed";
    EXPECT_EQ(acedEntSel(L"\n请点取道路中线:", name, at), RTCAN);
}

TEST(Variables, GetAndSetThroughTheHostCalls) {
    HostSession host;
    resbuf value;
    ASSERT_EQ(acedGetVar(L"DIMLFAC", &value), RTNORM);
    EXPECT_EQ(value.front().code(), rt::Real);
    EXPECT_EQ(value.front().real(), 1.0);

    const resbuf osmode{{rt::Short, std::int16_t{1}}};
    EXPECT_EQ(acedSetVar(L"OSMODE", &osmode), RTNORM);
    EXPECT_EQ(host.db().variables().getInt(L"OSMODE"), 1);
    const resbuf wrong{{rt::String, std::wstring(L"x")}};
    EXPECT_EQ(acedSetVar(L"OSMODE", &wrong), RTREJ);
    EXPECT_EQ(acedGetVar(L"NOSUCHVAR", &value), RTERROR);
}
