// Extended data as texts: what a road's entity carries is read, written and found.
#include <gtest/gtest.h>

#include "addon/xdatadeal/xdata.h"
#include "drawing_builder.h"
#include "host_session.h"

using ARX_DATA::CVGisXData;
using namespace host::testing;

TEST(XData, ReadsTheFirstTextAndWritesOneText) {
    HostSession host;
    const host::ObjectId road = add(host.db(), line(pt(0, 0), pt(100, 0)).withXData(L"QD_DLLX", {{1070, std::int16_t(3)}, {1000, std::wstring(L"1.5+2")}}));
    const host::ObjectId plain = add(host.db(), line(pt(0, 10), pt(100, 10)));
    std::wstring text = L"old";
    ASSERT_EQ(CVGisXData::GetFrom(road, L"qd_dllx", text), 1) << "application names ignore case";
    EXPECT_EQ(text, L"1.5+2");
    EXPECT_EQ(CVGisXData::GetFrom(plain, L"QD_DLLX", text), 0);
    EXPECT_EQ(CVGisXData::GetFrom(host::ObjectId(999999), L"QD_DLLX", text), 0);
    EXPECT_EQ(text, L"1.5+2");

    ASSERT_EQ(CVGisXData::SetTo(plain, L"QS_HDMBH", L"B"), 1);
    EXPECT_FALSE(host.db().findRecord(host::SymbolTable::RegApp, L"QS_HDMBH").isNull()) << "the application is registered";
    ASSERT_EQ(CVGisXData::SetTo(road, L"QS_HDMBH", L"A"), 1);
    std::vector<host::ObjectId> ids;
    ASSERT_EQ(CVGisXData::FindEnts(L"QS_HDMBH", ids), 1);
    EXPECT_EQ(ids, (std::vector<host::ObjectId>{road, plain}));
    ASSERT_EQ(CVGisXData::Remove(plain, L"QS_HDMBH"), 1);
    CVGisXData::FindEnts(L"QS_HDMBH", ids);
    EXPECT_EQ(ids, (std::vector<host::ObjectId>{road}));
    EXPECT_EQ(CVGisXData::FindEnts(L"NOBODY", ids), 0);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(CVGisXData::SetChain(road, L"X", {host::TypedValue(1, std::wstring(L"not xdata"))}), 0);
}
