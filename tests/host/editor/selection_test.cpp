// Selection sets and filters.
#include <gtest/gtest.h>

#include <memory>

#include "drawing_builder.h"
#include "host/editor/aced.h"
#include "host_session.h"

using namespace host;
using namespace host::testing;

namespace {

struct Drawing {
    ObjectId line, arc, lwpoly, poly2d, circle, label, road;
};

Drawing fill(Database& db) {
    Drawing d;
    d.line = add(db, line(pt(0, 0), pt(10, 0)).onLayer(L"DL-道路").colored(1));
    d.arc = add(db, arc(pt(0, 0), 5, 0, 90).onLayer(L"DL-道路"));
    d.lwpoly = add(db, polyline({{0, 10, 0}, {10, 10, 0}}).onLayer(L"HAND"));
    d.poly2d = add(db, polyline({{0, 20, 0}, {10, 20, 0}}, false, true).onLayer(L"HAND"));
    d.circle = add(db, circle(pt(50, 50), 2).onLayer(L"TREE"));
    d.label = add(db, text(pt(0, -5), L"路名").onLayer(L"TEXT"));
    d.road = add(db, polyline({{0, 30, 0}, {90, 30, 0}}).onLayer(L"ROAD").withXData(L"KS_ROAD_ZX", {{1000, std::wstring(L"1")}}));
    return d;
}

std::vector<ObjectId> selectAll(const ValueChain& filter) {
    ads_name ss{};
    if (acedSSGet(L"X", nullptr, nullptr, &filter, ss) != RTNORM) return {};
    std::vector<ObjectId> ids;
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    for (std::int32_t i = 0; i < n; ++i) {
        ads_name e;
        acedSSName(ss, i, e);
        ObjectId id;
        acdbGetObjectId(id, e);
        ids.push_back(id);
    }
    acedSSFree(ss);
    return ids;
}

TypedValue s(int code, const wchar_t* text) { return {code, std::wstring(text)}; }

}  // namespace

TEST(SelectionFilter, SelectsByTypeClassLayerColourAndApplication) {
    HostSession host;
    const Drawing d = fill(host.db());
    struct Case {
        const char* what;
        ValueChain filter;
        std::vector<ObjectId> expected;
    };
    const Case cases[] = {
        {"the upgrade wizard's class filter",
         {s(-4, L"<or"), s(100, L"AcDb2dPolyline"), s(100, L"AcDbPolyline"), s(100, L"AcDbLine"), s(100, L"AcDbArc"), s(-4, L"or>")},
         {d.line, d.arc, d.lwpoly, d.poly2d, d.road}},
        {"type names with a comma list", {s(0, L"LINE,CIRCLE")}, {d.line, d.circle}},
        {"layer wildcard, Chinese name", {s(8, L"DL-*")}, {d.line, d.arc}},
        {"colour", {{62, std::int16_t{1}}}, {d.line}},
        {"extended data of an application", {{-3, {}}, s(1001, L"KS_ROAD_ZX")}, {d.road}},
        {"not", {s(-4, L"<not"), s(8, L"~HAND"), s(-4, L"not>")}, {d.lwpoly, d.poly2d}},
        {"and inside or",
         {s(-4, L"<or"), s(-4, L"<and"), s(8, L"HAND"), s(0, L"POLYLINE"), s(-4, L"and>"), s(0, L"TEXT"), s(-4, L"or>")},
         {d.poly2d, d.label}},
        {"nothing matches", {s(8, L"NOSUCHLAYER")}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(selectAll(c.filter), c.expected) << c.what;
    EXPECT_EQ(host.editor().openSelectionSets(), 0u) << "every set was freed";
}

TEST(SelectionFilter, MalformedFilterIsRefused) {
    HostSession host;
    fill(host.db());
    for (const ValueChain& bad : {ValueChain{s(-4, L"<or"), s(0, L"LINE")}, ValueChain{s(-4, L"and>")},
                                  ValueChain{s(-4, L"<not"), s(0, L"LINE"), s(0, L"ARC"), s(-4, L"not>")},
                                  ValueChain{{40, 1.0}}}) {
        std::wstring error;
        EXPECT_FALSE(editor::SelectionFilter::parse(bad, &error));
        EXPECT_FALSE(error.empty());
        ads_name ss{};
        EXPECT_EQ(acedSSGet(L"X", nullptr, nullptr, &bad, ss), RTERROR);
    }
}

TEST(SelectionSets, UserSelectionIsFilteredAndCanBeCancelled) {
    HostSession host;
    const Drawing d = fill(host.db());
    const ValueChain onlyLines{s(0, L"LINE")};
    host.answers().answerSelection({d.line, d.circle, d.line});
    host.answers().answerCrossingWindow(pt(-1, -1), pt(1, 25));
    host.answers().answerCancel();

    ads_name ss{};
    ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, &onlyLines, ss), RTNORM);
    std::int32_t n = 0;
    acedSSLength(ss, &n);
    EXPECT_EQ(n, 1) << "filtered and without duplicates";
    acedSSFree(ss);

    ASSERT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTNORM);
    acedSSLength(ss, &n);
    EXPECT_EQ(n, 4) << "line, arc and both polylines cross the window";
    EXPECT_EQ(acedSSFree(ss), RTNORM);
    EXPECT_EQ(acedSSFree(ss), RTERROR) << "a set is freed once";

    EXPECT_EQ(acedSSGet(nullptr, nullptr, nullptr, nullptr, ss), RTCAN);
    const ads_point a{40, 40, 0}, b{60, 60, 0};
    ASSERT_EQ(acedSSGet(L"C", a, b, nullptr, ss), RTNORM);
    acedSSLength(ss, &n);
    EXPECT_EQ(n, 1);
    acedSSFree(ss);
}

TEST(Wildcards, MatchLikeTheHost) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* text;
        bool match;
    };
    for (const Case& c : std::initializer_list<Case>{{L"*POLYLINE", L"LWPOLYLINE", true}, {L"L?NE", L"line", true},
                                                     {L"A#", L"A1", true}, {L"A#", L"AB", false}, {L"~0", L"0", false},
                                                     {L"[AB]*", L"BOX", true}, {L"[~AB]*", L"BOX", false},
                                                     {L"X,Y", L"Y", true}, {L"`*", L"*", true}, {L"`*", L"A", false}})
        EXPECT_EQ(editor::wildcardMatch(c.pattern, c.text), c.match) << std::wstring(c.pattern).size();
}
