// The custom-parameter store: kept in the drawing, defaults kept when absent, malformed entries absent.
#include <gtest/gtest.h>

#include "addon/velacad/custom_param.h"
#include "host_session.h"

using namespace host::testing;

TEST(CustomParams, TextParametersLiveInTheDrawingAndKeepTheCallersDefault) {
    HostSession host;
    VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
    ASSERT_NE(store, nullptr);
    vela::OTHERPARAM p;
    wcscpy(p.szText, L"1");
    EXPECT_EQ(store->GetOtherCustomParam(L"仅绘制道路红线", &p), 0);
    EXPECT_STREQ(p.szText, L"1") << "the default the caller put in stays";

    wcscpy(p.szText, L"内圆外切");
    p.nType = 0;
    p.nFlag = 2;
    ASSERT_EQ(store->SetOtherCustomParam(L"交叉口处理方式", &p), 1);
    vela::OTHERPARAM q;
    ASSERT_EQ(store->GetOtherCustomParam(L"交叉口处理方式", &q), 1);
    EXPECT_STREQ(q.szText, L"内圆外切");
    EXPECT_EQ(q.nType, 0);
    EXPECT_EQ(q.nFlag, 2);

    const host::ObjectId store_dict = host.db().dictionaryEntry(host.db().namedObjectsDictionary(), VelaDB::kCustomDictionary);
    const host::ValueChain* stored = host.db().xrecordData(host.db().dictionaryEntry(store_dict, L"OTHER"), L"交叉口处理方式");
    ASSERT_NE(stored, nullptr) << "the store is an xrecord of the drawing";
    EXPECT_EQ(stored->at(0).string(), L"内圆外切");

    // Another drawing has its own store.
    host::Document& other = host::acDocManagerPtr()->open(L"Drawing2.dxf");
    ASSERT_NE(VelaDB::ksGetCustomDatabase(), nullptr);
    EXPECT_EQ(VelaDB::ksGetCustomDatabase()->GetOtherCustomParam(L"交叉口处理方式", &q), 0);
    host::acDocManagerPtr()->close(other);
}

TEST(CustomParams, LongTextsAreCutToTheRecordAndMalformedEntriesCountAsAbsent) {
    HostSession host;
    VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
    const host::ObjectId dict = host.db().ensureDictionary(
        host.db().ensureDictionary(host.db().namedObjectsDictionary(), VelaDB::kCustomDictionary), L"OTHER");
    host.db().setXrecord(dict, L"长", {{1, std::wstring(300, L'路')}, {90, std::int32_t(5001)}, {91, std::int32_t(2)}});
    host.db().setXrecord(dict, L"坏", {{1, std::wstring(L"1")}, {40, 2.0}});
    vela::OTHERPARAM p;
    ASSERT_EQ(store->GetOtherCustomParam(L"长", &p), 1);
    EXPECT_EQ(std::wstring(p.szText), std::wstring(255, L'路'));
    EXPECT_EQ(p.nType, 5001);
    wcscpy(p.szText, L"默认");
    EXPECT_EQ(store->GetOtherCustomParam(L"坏", &p), 0);
    EXPECT_STREQ(p.szText, L"默认");
    EXPECT_EQ(store->GetOtherCustomParamNames(), (std::vector<std::wstring>{L"长", L"坏"}));
}

TEST(CustomParams, TextStylesRoundTripAndNoDrawingMeansNoStore) {
    {
        HostSession host;
        VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
        vela::TEXTPARAM t;
        EXPECT_EQ(store->GetTextCustomParam(L"道路横断面标注字符", &t), 0);
        t.dHeight = 5.0;
        t.dWidthFactor = 0.8;
        wcscpy(t.szStyle, L"HZ");
        t.nColor = 3;
        ASSERT_EQ(store->SetTextCustomParam(L"道路横断面标注字符", &t), 1);
        vela::TEXTPARAM u;
        ASSERT_EQ(store->GetTextCustomParam(L"道路横断面标注字符", &u), 1);
        EXPECT_EQ(u.dHeight, 5.0);
        EXPECT_EQ(u.dWidthFactor, 0.8);
        EXPECT_STREQ(u.szStyle, L"HZ");
        EXPECT_EQ(u.nColor, 3);
        EXPECT_EQ(store->DeleteTextCustomParam(L"道路横断面标注字符"), 1);
        EXPECT_EQ(store->GetTextCustomParam(L"道路横断面标注字符", &u), 0);
    }
    host::acDocManagerPtr()->closeAll();
    EXPECT_EQ(VelaDB::ksGetCustomDatabase(), nullptr);
}
