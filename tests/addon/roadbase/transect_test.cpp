// Cross-sections drawn into the drawing: the parts, their widths and the label, and the extents.
#include <gtest/gtest.h>

#include "addon/roadbase/road_base.h"
#include "addon/velacad/custom_param.h"
#include "host_session.h"

using namespace host::testing;

namespace {

struct Drawn {
    int lines = 0, polylines = 0, blocks = 0;
    std::vector<std::wstring> texts;
};

Drawn drawnOn(const host::Database& db, const std::wstring& layer) {
    Drawn d;
    db.forEachEntity([&](const host::Entity& e) {
        if (e.layer != layer) return;
        if (e.geometry.is<host::Line>()) ++d.lines;
        if (e.geometry.is<host::Polyline>()) ++d.polylines;
        if (e.geometry.is<host::BlockReference>()) ++d.blocks;
        if (const auto* t = e.geometry.getIf<host::Text>()) d.texts.push_back(t->value);
    });
    return d;
}

ROADPARAM threeBoards() {
    ROADPARAM r;
    r.nBoard = 2;
    r.dLeftMotor = r.dRightMotor = 7.5;
    r.dLeftNonMotor = r.dRightNonMotor = 3.5;
    r.dLeftWalk = r.dRightWalk = 4.5;
    r.dLeftSep = r.dRightSep = 2;
    return r;
}

}  // namespace

TEST(Transect, DrawsEveryPartWithItsWidthAndTheLabel) {
    HostSession host;
    ROADTRANSECTPARAM3 t;
    t.ptBase = {1000, 500, 0};
    t.strSectionLabel = L"A-A";
    t.dLeftGreen = 1.5;
    t.strWalkTree = L"立面树2";
    host.db().addBlock(L"立面树2");
    host::Point3d pMin, pMax;
    ASSERT_EQ(RoadTransect_New2(t, threeBoards(), 0, pMin, pMax), 1);

    const Drawn d = drawnOn(host.db(), L"道路横断面");
    EXPECT_EQ(d.polylines, 1) << "the surface";
    EXPECT_EQ(d.blocks, 2) << "a tree on each sidewalk";
    const std::vector<std::wstring> expected = {L"绿化带", L"人行道", L"非机动车道", L"分隔带", L"机动车道",
                                                L"机动车道", L"分隔带", L"非机动车道", L"人行道"};
    EXPECT_EQ(std::vector<std::wstring>(d.texts.begin(), d.texts.begin() + 9), expected);
    for (const wchar_t* width : {L"1.5", L"4.5", L"3.5", L"2", L"7.5", L"红线宽度36.5米", L"A-A"})
        EXPECT_NE(std::find(d.texts.begin(), d.texts.end(), width), d.texts.end()) << testing::PrintToString(std::wstring(width));
    EXPECT_DOUBLE_EQ(pMin.x, 1000);
    EXPECT_DOUBLE_EQ(pMax.x, 1036.5);
    EXPECT_GT(pMax.y, 500);
    EXPECT_LT(pMin.y, 500);
}

TEST(Transect, TextHeightFollowsTheStoredStyleAndScale) {
    HostSession host;
    vela::TEXTPARAM style;
    style.dHeight = 5;
    VelaDB::ksGetCustomDatabase()->SetTextCustomParam(L"道路横断面标注字符", &style);
    ROADTRANSECTPARAM3 t;
    t.dScaleX = t.dScaleY = 200;
    t.strSectionLabel = L"B-B";
    ASSERT_EQ(RoadTransect_New3(t, threeBoards(), 0), 1);
    double nameHeight = 0;
    host.db().forEachEntity([&](const host::Entity& e) {
        if (const auto* text = e.geometry.getIf<host::Text>(); text && text->value == L"人行道") nameHeight = text->height;
    });
    EXPECT_DOUBLE_EQ(nameHeight, 1.0) << "5 mm on paper at 1:200 in a metre drawing";
}

TEST(Transect, NothingToDrawIsAFailure) {
    HostSession host;
    ROADTRANSECTPARAM3 t;
    host::Point3d pMin, pMax;
    EXPECT_EQ(RoadTransect_New2(t, ROADPARAM{}, 0, pMin, pMax), 0);
    EXPECT_EQ(host.db().modelSpaceEntityCount(), 0u);
    host::acDocManagerPtr()->closeAll();
    EXPECT_EQ(RoadTransect_New3(t, threeBoards(), 0), 0) << "no drawing";
}
