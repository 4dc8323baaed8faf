// A record type's table: the stored chain it writes and reads (order, group codes, scaling rules,
// shorter forms and what they leave out), what makes a chain no record, and the defaults.
#include <gtest/gtest.h>

#include <cstdint>

#include "addon/records/record_table.h"

using namespace records;

namespace {

// A record with one field of every rule: a mode, lengths scaled always, never, except their "none"
// and only in mode 0, a fixed text, a text, and a field added later that an earlier form lacks.
struct SAMPLEPARAM {
    std::int32_t nMode = 0;
    std::uint16_t nCode = 0;
    double dLength = 0;
    double dPlain = 0;
    double dRadius = 0;
    double dSize = 0;
    wchar_t szMark[4] = L"";
    std::wstring strName;
    double dLater = 0;
    std::wstring strNotStored;
};

bool inLengthMode(const SAMPLEPARAM& s) { return s.nMode == 0; }

const RecordTable<SAMPLEPARAM>& table() {
    using S = SAMPLEPARAM;
    static const RecordTable<S> t(L"SAMPLEPARAM", L"DICT", L"SAMPLEXREC",
                                  {
                                      field<&S::nMode>(L"nMode").stored(1, 90).byDefault(0),
                                      field<&S::nCode>(L"nCode").stored(2, 70),
                                      field<&S::dLength>(L"dLength").stored(4, 40).length().byDefault(60.0),
                                      field<&S::dPlain>(L"dPlain").stored(3, 40).byDefault(5.0),
                                      field<&S::dRadius>(L"dRadius").stored(5, 40).lengthOrNone(L"from the table"),
                                      field<&S::dSize>(L"dSize").stored(6, 40).lengthWhen(&inLengthMode).byDefault(100.0),
                                      field<&S::szMark>(L"szMark").stored(7, 1),
                                      field<&S::strName>(L"strName").stored(8, 1000),
                                      field<&S::dLater>(L"dLater").stored(9, 40).length().missingAs(2.0),
                                      field<&S::strNotStored>(L"strNotStored"),
                                  },
                                  {{8, L"the earlier form"}, {9, L"the full form"}});
    return t;
}

SAMPLEPARAM sample() {
    SAMPLEPARAM s;
    s.nMode = 0, s.nCode = 40000, s.dLength = 7000, s.dPlain = 3, s.dRadius = -1, s.dSize = 60000;
    std::wcscpy(s.szMark, L"JD");
    s.strName = L"人民路", s.dLater = 1500, s.strNotStored = L"不存";
    return s;
}

}  // namespace

TEST(RecordTable, WritesItsStoredOrderWithLengthsInMetres) {
    const host::ValueChain chain = table().write(sample(), 0.001);
    const host::ValueChain expected = {{90, std::int32_t{0}}, {70, std::int16_t(-25536)}, {40, 3.0}, {40, 7.0}, {40, -1.0},
                                       {40, 60.0},           {1, std::wstring(L"JD")},     {1000, std::wstring(L"人民路")},
                                       {40, 1.5}};
    ASSERT_EQ(chain.size(), expected.size());
    for (std::size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i].code(), expected[i].code()) << "value " << i + 1;
        if (chain[i].holdsReal()) EXPECT_NEAR(chain[i].real(), expected[i].real(), 1e-12) << "value " << i + 1;
        else EXPECT_EQ(chain[i], expected[i]) << "value " << i + 1;
    }
    EXPECT_EQ(table().write(sample(), 0.001, 8).size(), 8u) << "the earlier form";

    SAMPLEPARAM back;
    const ReadOutcome read = table().read(chain, back, 0.001);
    ASSERT_TRUE(read) << std::string(read.problem.begin(), read.problem.end());
    EXPECT_STREQ(read.form->name, L"the full form");
    EXPECT_EQ(back.nCode, 40000) << "a 16-bit value converts back as the member's type converts it";
    EXPECT_DOUBLE_EQ(back.dLength, 7000);
    EXPECT_EQ(back.dPlain, 3);
    EXPECT_EQ(back.dRadius, -1) << "none is kept as it is";
    EXPECT_DOUBLE_EQ(back.dSize, 60000);
    EXPECT_DOUBLE_EQ(back.dLater, 1500);
    EXPECT_EQ(back.strNotStored, L"") << "not stored, not read";
}

TEST(RecordTable, AModeDecidesWhetherItsLengthsAreScaled) {
    SAMPLEPARAM counts = sample();
    counts.nMode = 1, counts.dSize = 24;
    const host::ValueChain chain = table().write(counts, 0.001);
    EXPECT_EQ(chain[5].real(), 24) << "a count is stored as it stands";
    SAMPLEPARAM back;
    ASSERT_TRUE(table().read(chain, back, 0.001));
    EXPECT_EQ(back.dSize, 24);

    host::ValueChain lengths = chain;
    lengths[0] = {90, std::int32_t{0}};
    ASSERT_TRUE(table().read(lengths, back, 0.001));
    EXPECT_DOUBLE_EQ(back.dSize, 24000) << "the mode read from the chain decides";
}

TEST(RecordTable, ShorterFormsFillOrKeepWhatTheyLeaveOut) {
    const host::ValueChain full = table().write(sample(), 1);
    SAMPLEPARAM r;
    r.dLater = 9;
    const ReadOutcome earlier = table().read(std::span(full).first(8), r, 0.5);
    ASSERT_TRUE(earlier);
    EXPECT_STREQ(earlier.form->name, L"the earlier form");
    EXPECT_EQ(r.dLater, 4) << "2 m read as missing, in drawing units";

    SAMPLEPARAM limited;
    limited.dLater = 9;
    ASSERT_TRUE(table().read(full, limited, 1, 8));
    EXPECT_EQ(limited.dLater, 9) << "a reader of the earlier form leaves the rest as it was";
    EXPECT_EQ(limited.strName, L"人民路");
}

TEST(RecordTable, AChainThatIsNoRecordLeavesTheRecordAlone) {
    const host::ValueChain full = table().write(sample(), 1);
    host::ValueChain wrongKind = full;
    wrongKind[3] = {1, std::wstring(L"宽")};
    const std::pair<host::ValueChain, std::wstring> cases[] = {
        {{}, L"0 values, where the record has 8 or 9"},
        {host::ValueChain(full.begin(), full.begin() + 5), L"5 values, where the record has 8 or 9"},
        {wrongKind, L"value 4 (dLength) is a text where the table has a real (code 40)"},
    };
    for (const auto& [chain, problem] : cases) {
        SAMPLEPARAM r;
        r.strName = L"原值";
        const ReadOutcome read = table().read(chain, r, 1);
        EXPECT_FALSE(read);
        EXPECT_EQ(read.problem, problem);
        EXPECT_EQ(r.strName, L"原值");
        EXPECT_EQ(r.dPlain, 0);
    }
    host::ValueChain longer = full;
    longer.push_back({1, std::wstring(L"later")});
    SAMPLEPARAM r;
    EXPECT_TRUE(table().read(longer, r, 1)) << "values after the full form are not the record's";
}

TEST(RecordTable, AFixedTextKeepsWhatFitsAndDefaultsAreDrawingUnits) {
    host::ValueChain chain = table().write(sample(), 1);
    chain[6] = {1, std::wstring(L"交叉口")};
    SAMPLEPARAM r;
    ASSERT_TRUE(table().read(chain, r, 1));
    EXPECT_STREQ(r.szMark, L"交叉口");
    chain[6] = {1, std::wstring(L"交叉口处")};
    ASSERT_TRUE(table().read(chain, r, 1));
    EXPECT_STREQ(r.szMark, L"交叉口") << "at most three characters and the terminator";

    SAMPLEPARAM d;
    table().applyDefaults(d, 0.001);
    EXPECT_DOUBLE_EQ(d.dLength, 60000);
    EXPECT_EQ(d.dPlain, 5) << "a length kept as it stands";
    EXPECT_DOUBLE_EQ(d.dSize, 100000) << "mode 0: a length";
    EXPECT_EQ(d.strName, L"") << "no default: untouched";
}

TEST(RecordTable, ATableThatContradictsItselfIsRefused) {
    using S = SAMPLEPARAM;
    const auto make = [](std::vector<Field<S>> fields, std::vector<RecordForm> forms = {}) {
        return [fields = std::move(fields), forms = std::move(forms)] { RecordTable<S> t(L"S", L"D", L"K", fields, forms); };
    };
    EXPECT_THROW(make({field<&S::nMode>(L"nMode").stored(2, 90)})(), std::logic_error) << "a gap";
    EXPECT_THROW(make({field<&S::nMode>(L"nMode").stored(1, 40)})(), std::logic_error) << "an integer under a real's code";
    EXPECT_THROW(make({field<&S::strName>(L"strName").stored(1, 1).length()})(), std::logic_error) << "a scaled text";
    EXPECT_THROW(make({field<&S::nMode>(L"nMode").stored(1, 90)}, {{2, L"more than there is"}})(), std::logic_error);
}
