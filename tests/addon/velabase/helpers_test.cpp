// Selection sets, picking, geometry and view helpers, and ids kept with an entity.
#include <gtest/gtest.h>

#include <cmath>

#include "addon/velabase/dat.h"
#include "addon/velabase/helpers.h"
#include "addon/velabase/selset.h"
#include "drawing_builder.h"
#include "host_session.h"

using namespace host::testing;

TEST(SelSet, CrossingSelectionWithAnApplicationFilterAndRelease) {
    HostSession host;
    const auto road = add(host.db(), line(pt(0, 0), pt(100, 0)).withXData(L"KESTA_ROADZX", {{1000, std::wstring(L"x")}}));
    add(host.db(), line(pt(0, 5), pt(100, 5)));
    add(host.db(), line(pt(500, 0), pt(600, 0)).withXData(L"KESTA_ROADZX", {{1000, std::wstring(L"y")}}));
    resbuf* filter = acutNewRb({host::TypedValue(-3, {}), host::TypedValue(1001, std::wstring(L"KESTA_ROADZX"))});
    ASSERT_NE(filter, nullptr);
    {
        vela::CVArxSelSet set;
        ASSERT_EQ(set.crossingSelect(pt(50, -10), pt(60, 10), filter), vela::CVArxSelSet::kSelected);
        std::vector<host::ObjectId> ids;
        set.asArray(ids);
        EXPECT_EQ(ids, (std::vector<host::ObjectId>{road}));
        EXPECT_EQ(set.crossingSelect(pt(200, 200), pt(300, 300), filter), vela::CVArxSelSet::kNone);
        EXPECT_TRUE(set.isEmpty());
        ASSERT_EQ(set.allSelect(filter), vela::CVArxSelSet::kSelected);
        EXPECT_EQ(set.length(), 2);
        EXPECT_EQ(host.editor().openSelectionSets(), 1u) << "selecting again released the earlier set";
        host.answers().answerCancel();
        EXPECT_EQ(set.userSelect(filter), vela::CVArxSelSet::kCanceled);
    }
    EXPECT_EQ(host.editor().openSelectionSets(), 0u);
    acutRelRb(filter);
}

TEST(Picking, SelectEntAnswersOnlyAPickedEntity) {
    HostSession host;
    const auto road = add(host.db(), line(pt(0, 0), pt(100, 0)));
    host.answers().answerEntity(road);
    host.answers().answerNone();
    host.answers().answerCancel();
    host::ObjectId id;
    EXPECT_EQ(vela::ent::SelectEnt(id, L"\n请点取道路中线:"), 1);
    EXPECT_EQ(id, road);
    EXPECT_EQ(vela::ent::SelectEnt(id, L"\n请点取道路中线:"), 0);
    EXPECT_EQ(vela::ent::SelectEnt(id, L"\n请点取道路中线:"), 0);
    EXPECT_EQ(id, road);
}

TEST(Geometry, ClosestPointsUserCoordinatesAndTheVisibleWindow) {
    HostSession host;
    const auto arcId = add(host.db(), arc(pt(0, 0), 10, 0, 90));
    host::Point3d closest;
    ASSERT_EQ(vela::geo::GetClosestPt(arcId, pt(20, 20), closest), 1);
    EXPECT_NEAR(closest.x, 10 / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(closest.y, 10 / std::sqrt(2.0), 1e-9);
    EXPECT_EQ(vela::geo::GetClosestPt(host::ObjectId(424242), pt(0, 0), closest), 0);

    // A user system moved to (100, 50) and turned a quarter: its x axis is the world's y axis.
    auto& vars = host.db().variables();
    vars.set(L"UCSORG", host::Point3d{100, 50, 0});
    vars.set(L"UCSXDIR", host::Point3d{0, 1, 0});
    vars.set(L"UCSYDIR", host::Point3d{-1, 0, 0});
    const host::Point3d w = vela::geo::Ucs2wcs(pt(10, 2));
    EXPECT_NEAR(w.x, 98, 1e-12);
    EXPECT_NEAR(w.y, 60, 1e-12);
    const host::Point3d back = vela::geo::Wcs2ucs(w);
    EXPECT_NEAR(back.x, 10, 1e-12);
    EXPECT_NEAR(back.y, 2, 1e-12);

    vars.set(L"UCSORG", host::Point3d{0, 0, 0});
    vars.set(L"UCSXDIR", host::Point3d{1, 0, 0});
    vars.set(L"UCSYDIR", host::Point3d{0, 1, 0});
    vars.set(L"VIEWCTR", host::Point3d{500, 300, 0});
    vars.set(L"VIEWSIZE", 200.0);
    vars.set(L"SCREENSIZE", host::Point3d{1200, 800, 0});
    host::Point3d ll, ur;
    ASSERT_EQ(vela::cad::ScrlbrtPt(ll, ur), 1);
    EXPECT_EQ(ll, (host::Point3d{350, 200, 0}));
    EXPECT_EQ(ur, (host::Point3d{650, 400, 0}));
}

TEST(Geometry, TextParamFollowsTheDrawing) {
    HostSession host;
    host.db().variables().set(L"TEXTSIZE", 5.0);
    host.db().variables().set(L"CLAYER", std::wstring(L"道路标注"));
    vela::TEXTPARAM p;
    p.dRotation = 1;
    vela::geo::InitTextParam(p);
    EXPECT_EQ(p.dHeight, 5.0);
    EXPECT_EQ(p.dRotation, 0.0);
    EXPECT_STREQ(p.szStyle, L"Standard");
    EXPECT_STREQ(p.szLayer, L"道路标注");
}

TEST(SoftIds, IdsKeptWithAnEntityReadBackWithoutErasedOnes) {
    HostSession host;
    const auto centre = add(host.db(), line(pt(0, 0), pt(100, 0)));
    const auto a = add(host.db(), line(pt(0, 10), pt(100, 10)));
    const auto b = add(host.db(), line(pt(0, -10), pt(100, -10)));
    std::vector<host::ObjectId> ids{host::ObjectId(1)};
    EXPECT_EQ(vela::dat::GetSoftIds(centre, L"道路标准断面编号", ids), 0);
    EXPECT_TRUE(ids.empty());
    ASSERT_EQ(vela::dat::SetSoftIds(centre, L"道路标准断面编号", {b, a}), 1);
    host.db().erase(a);
    ASSERT_EQ(vela::dat::GetSoftIds(centre, L"道路标准断面编号", ids), 1);
    EXPECT_EQ(ids, (std::vector<host::ObjectId>{b}));
}
