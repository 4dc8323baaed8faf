// Value chains built under the host's names: every value must suit its group code.
#include <gtest/gtest.h>

#include <memory>

#include "host/db/resbuf.h"

using namespace host;

TEST(ValueChain, BuildListTypesEachValueByItsGroupCode) {
    std::unique_ptr<resbuf, decltype(&acutRelRb)> chain(
        acutBuildList(70, 3, 90, 70000, 40, 2.5, 1, L"道路", 1000, std::wstring(L"是"), 10, Point3d{1, 2, 3}, 330,
                      ObjectId(0x2A)),
        &acutRelRb);
    ASSERT_NE(chain, nullptr);
    ASSERT_EQ(chain->size(), 7u);
    EXPECT_TRUE((*chain)[0].holdsInt16());
    EXPECT_EQ((*chain)[1].int32(), 70000);
    EXPECT_EQ((*chain)[2].real(), 2.5);
    EXPECT_EQ((*chain)[3].string(), L"道路");
    EXPECT_EQ((*chain)[4].code(), 1000);
    EXPECT_EQ((*chain)[5].point(), (Point3d{1, 2, 3}));
    EXPECT_EQ((*chain)[6].handle(), ObjectId(0x2A));
}

TEST(ValueChain, FilterMarkerCarriesNoValue) {
    std::unique_ptr<resbuf, decltype(&acutRelRb)> filter(acutBuildList(-3, kNoValue, 1001, L"QD_DLLX"), &acutRelRb);
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ((*filter)[0].kind(), ValueKind::None);
    EXPECT_EQ((*filter)[1].string(), L"QD_DLLX");
    EXPECT_EQ(acutBuildList(-3, 1), nullptr) << "the marker takes no number";
}

TEST(ValueChain, ValueThatDoesNotSuitItsCodeYieldsNoChain) {
    EXPECT_EQ(acutBuildList(40, 1), nullptr) << "an integer for a real code";
    EXPECT_EQ(acutBuildList(70, 1.5), nullptr) << "a real for an integer code";
    EXPECT_EQ(acutBuildList(1, 5), nullptr) << "a number for a string code";
    EXPECT_THROW(TypedValue(40, std::wstring(L"x")), std::invalid_argument);
    EXPECT_EQ(kindOfGroupCode(1071), ValueKind::Int32);
    EXPECT_EQ(kindOfGroupCode(rt::Short), ValueKind::Int16);
}
