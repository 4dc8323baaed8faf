// Text helpers: splitting, finding, trimming number texts and C-locale numbers.
#include <gtest/gtest.h>

#include <clocale>

#include "addon/strutil/strutil.h"

using namespace strutil;

TEST(StrUtil, SplitsKeepInnerEmptiesAndDropATrailingOne) {
    struct Case {
        const wchar_t* text;
        const wchar_t* separator;
        std::vector<std::wstring> parts;
    };
    const Case cases[] = {
        {L"快速路;主干路;次干路", L";", {L"快速路", L"主干路", L"次干路"}},
        {L"75,15,10,", L",", {L"75", L"15", L"10"}},
        {L"a;;b", L";", {L"a", L"", L"b"}},
        {L";a", L";", {L"", L"a"}},
        {L"", L";", {}},
        {L"3+16+3", L"+", {L"3", L"16", L"3"}},
        {L"a～～b～～", L"～～", {L"a", L"b"}},
        {L"abc", L"", {L"abc"}},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> parts{L"old"};
        Str2StrArr(c.text, parts, c.separator);
        EXPECT_EQ(parts, c.parts) << testing::PrintToString(std::wstring(c.text));
    }
}

TEST(StrUtil, SplitsKeepingAnEmptyLastPartWhereAskedTo) {
    const std::pair<const wchar_t*, std::vector<std::wstring>> cases[] = {
        {L"75,15,10,", {L"75", L"15", L"10", L""}},
        {L"75,15,10,1", {L"75", L"15", L"10", L"1"}},
        {L",", {L"", L""}},
        {L"a,,", {L"a", L"", L""}},
        {L"", {}},
    };
    for (const auto& [text, parts] : cases) EXPECT_EQ(SplitKeepingLast(text, L","), parts) << testing::PrintToString(std::wstring(text));
    EXPECT_EQ(SplitKeepingLast(L"a～～b～～", L"～～"), (std::vector<std::wstring>{L"a", L"b", L""}));
}

TEST(StrUtil, FindsTheFirstEqualEntry) {
    const std::vector<std::wstring> list{L"一块板型", L"二块板型", L"二块板型"};
    int index = -1;
    EXPECT_TRUE(StrArrFindStr(list, L"二块板型", index));
    EXPECT_EQ(index, 1);
    index = 7;
    EXPECT_FALSE(StrArrFindStr(list, L"五块板型", index));
    EXPECT_EQ(index, 7);
}

TEST(StrUtil, TrimsZerosThatCarryNothing) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"12.50", L"12.5"}, {L"12.00", L"12"}, {L"100", L"100"}, {L"100.0", L"100"}, {L" 3.0 ", L"3"},
        {L"-0.0", L"0"},     {L"0.000", L"0"},  {L".50", L".5"},  {L"5.", L"5"},      {L"1.2.30", L"1.2.30"},
        {L"A.10", L"A.10"},  {L"", L""},        {L"-2.50", L"-2.5"}};
    for (const auto& [in, out] : cases) EXPECT_EQ(StrTrim0(in), out) << testing::PrintToString(std::wstring(in));
}

TEST(StrUtil, NumbersUseTheCLocaleWhateverTheUserLocale) {
    // A locale with a decimal comma, when the system has one.
    const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    EXPECT_EQ(FormatFixed(42.5, 1), L"42.5");
    EXPECT_EQ(FormatFixed(-0.04, 1), L"0.0");
    EXPECT_EQ(FormatFixed(3.25, 2), L"3.25");
    EXPECT_EQ(FormatExact(0.1), L"0.1");
    EXPECT_EQ(FormatExact(100000), L"100000");
    EXPECT_EQ(FormatExact(-0.0), L"0");
    EXPECT_EQ(FormatExact(1e300), L"1e+300");
    EXPECT_EQ(FormatExact(1e-7), L"1e-07");
    EXPECT_EQ(ParseNumber(L" 12.5 "), 12.5);
    EXPECT_EQ(SumDigitRuns(L"2+1.5"), 3.5);
    EXPECT_EQ(SumDigitRuns(L"-2"), 2.0);
    EXPECT_EQ(SumDigitRuns(L"人行道"), 0.0);
    EXPECT_EQ(SumDigitRuns(L"1.2.3"), 1.2) << "a run reads as far as it is a number";
    EXPECT_EQ(ParseNumber(L"12,5"), std::nullopt);
    EXPECT_EQ(ParseNumber(L"1e3"), 1000.0);
    EXPECT_EQ(ParseNumber(L"12m"), std::nullopt);
    EXPECT_EQ(LeadingNumber(L"12.5m"), 12.5);
    EXPECT_EQ(LeadingNumber(L"+7"), 7.0);
    EXPECT_EQ(LeadingNumber(L"m12"), std::nullopt);
    EXPECT_EQ(ParseInteger(L"5001"), 5001);
    EXPECT_EQ(ParseInteger(L"1.5"), std::nullopt);
    if (german) std::setlocale(LC_ALL, "C");
}
