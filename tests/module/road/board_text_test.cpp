// The texts of the board sub-dialogs and their layouts as data.
#include <gtest/gtest.h>

#include "module/road/board/board_layout.h"
#include "module/road/board/board_text.h"

using namespace board;

TEST(BoardText, AFieldFoldsToTheSumOfItsNumbersToOneDecimal) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"2+1.5", L"3.5"}, {L"-1", L"1"}, {L"宽", L"0"}, {L"", L"0"}, {L"7.26", L"7.3"}, {L"3.", L"3"}, {L"1.2.3", L"1.2"}, {L"16.00", L"16"},
    };
    // The case text is streamed into the failure message, so a failing expectation names the input
    // that produced it.
    for (const auto& [text, folded] : cases) EXPECT_EQ(FoldedText(text), folded) << testing::PrintToString(std::wstring(text));
    // FoldedValue gives the same sum as a number rather than text: 2 + 1.5 is 3.5, exactly
    // representable, so plain equality is enough.
    EXPECT_EQ(FoldedValue(L"2+1.5"), 3.5);
}

// WidthList keeps only the plus-joined widths of a section string, whatever number stands before
// them or group follows them in parentheses; an unclosed parenthesis still yields the widths, and
// trailing text after the closing one is dropped.
TEST(BoardText, SectionStringsAndEntriesGiveTheirWidthLists) {
    const std::pair<const wchar_t*, const wchar_t*> sections[] = {
        {L"3+16+3", L"3+16+3"},            // the widths alone
        {L"3+16+3(2+2)", L"3+16+3"},       // the green belts after them
        {L"22(3+16+3)", L"3+16+3"},        // the red-line width before them
        {L"22(3+16+3", L"3+16+3"},         // an unclosed parenthesis
        {L"40(0+5+30+5+0)x", L"0+5+30+5+0"},
    };
    for (const auto& [section, widths] : sections) EXPECT_EQ(WidthList(section), widths) << testing::PrintToString(std::wstring(section));

    // ParseEntryText splits an entry at the semicolon: the widths come from the part before it,
    // read as WidthList reads a section, and the description is the text after it.
    EXPECT_EQ(ParseEntryText(L"42.5(3+4.5+3.5);三块板 2车道").widths, L"3+4.5+3.5");
    EXPECT_EQ(ParseEntryText(L"42.5(3+4.5+3.5);三块板 2车道").description, L"三块板 2车道");
    EXPECT_EQ(ParseEntryText(L"3+16+3;宽22").widths, L"3+16+3") << "the description's digits are no width";
    // An entry without a semicolon has an empty description.
    EXPECT_EQ(ParseEntryText(L"22(3+16+3)").description, L"");

    // ParseNamedSection takes the name from before "=", the widths after it, and the parenthesised
    // group as extra; the next line shows that a section without that group gets the extra "0+0".
    const NamedSection named = ParseNamedSection(L"30=0+7+16+7+0(1+1)");
    EXPECT_EQ(named.name, L"30");
    EXPECT_EQ(named.widths, L"0+7+16+7+0");
    EXPECT_EQ(named.extra, L"1+1");
    EXPECT_EQ(ParseNamedSection(L"30=3+24+3").extra, L"0+0");
    EXPECT_EQ(ParseNamedSection(L"40(0+5+14+2+14+5+0);双幅").name, L"40") << "an entry is named by its red-line width";
}

// The four layouts have 5, 7, 9 and 11 long fields, and the short count is always two fewer. Each
// case gives the mirror pairs a layout must report, the field it names as remainder, and its
// section name.
TEST(BoardLayouts, EachLayoutMirrorsItsPairsAndKnowsItsForms) {
    struct Case {
        int index;
        std::size_t longCount;
        std::vector<std::pair<int, int>> pairs;  // left field, right partner
        std::size_t remainder;                   // the field that carries the right motor lane
        const wchar_t* millimetres;
    };
    const Case cases[] = {
        {0, 5, {{0, 4}, {1, 3}}, 2, L"一板块道路(毫米)"},
        {1, 7, {{0, 6}, {1, 5}, {2, 4}}, 4, L"二板块道路(毫米)"},
        {2, 9, {{0, 8}, {1, 7}, {2, 6}, {3, 5}}, 4, L"三板块道路(毫米)"},
        {3, 11, {{0, 10}, {1, 9}, {2, 8}, {3, 7}, {4, 6}}, 6, L"四板块道路(毫米)"},
    };
    for (const Case& c : cases) {
        const BoardLayout& layout = LayoutOf(c.index);
        SCOPED_TRACE(c.index);
        EXPECT_EQ(layout.longCount(), c.longCount);
        EXPECT_EQ(layout.shortCount(), c.longCount - 2);
        std::vector<std::pair<int, int>> pairs;
        // Fields whose partnerOf is negative have no partner and are skipped. For example, layout
        // 0 with five fields yields the pairs 0–4 and 1–3, and field 2 is left out.
        for (std::size_t i = 0; i < layout.longCount(); ++i)
            if (layout.partnerOf(i) >= 0) pairs.emplace_back(static_cast<int>(i), layout.partnerOf(i));
        EXPECT_EQ(pairs, c.pairs);
        // Mirroring is checked from the right-hand side back: mirroredFrom on each right field
        // must give its left partner.
        for (const auto& [left, right] : c.pairs) EXPECT_EQ(layout.mirroredFrom(static_cast<std::size_t>(right)), left);
        EXPECT_EQ(layout.remainderField(), c.remainder);
        // At a scale of 0.001 the section name carries "(毫米)". At 1.0 it comes without the suffix,
        // so adding the suffix must give the same text.
        EXPECT_EQ(layout.sectionFor(0.001), c.millimetres);
        EXPECT_EQ(layout.sectionFor(1.0) + L"(毫米)", c.millimetres);
    }
}
