// The road attribute dialog: rows that follow the attribute file, defaults and the caller's values,
// editing the value column with a drop-down list or a text field, and the lists the caller gets back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addon_folders.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/attributes/dlg_road_attr_depoly.h"
#include "module/resources/resource.h"

using namespace host::ui;
namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::vector<std::wstring>>;
using Texts = std::vector<std::wstring>;

// The attribute file the fixture writes. The first section lists each name with its description in
// row order, [DEFAULT] gives B the default 中, and [ENUM] gives B three choices split by
// semicolons. A has neither, so its value is typed as free text, while B's cell opens a drop-down
// list with 中 at index 1.
constexpr const char* kAttributes =
    "; 试验用的道路扩展属性\n"
    "[道路扩展数据]\n"
    "A=属性甲\n"
    "B=属性乙\n"
    "[DEFAULT]\n"
    "B=中\n"
    "[ENUM]\n"
    "B=大;中;小\n";

// Each test builds its own add-on folders and host session, writes the attribute file above and
// creates the parent window. Tests that need another file remove or replace it before calling run.
class RoadAttrTest : public ::testing::Test {
protected:
    RoadAttrTest() {
        EXPECT_FALSE(planbase::AddonRoot().empty());  // seeded now, so the test may change the files
        addontest::writeBytes(attributeFile(), kAttributes);
        // The parent covers 200,300 to 500,700, so a dialog placed at the parent's top-right opens
        // at 500,300. The caption given here is the same text the help request is expected to
        // carry.
        EXPECT_TRUE(parent_.create(L"Window", L"道路绘制", WS_POPUP | WS_VISIBLE, {200, 300, 500, 700}, nullptr, 0));
    }
    // Removing the file at this path gives the empty grid and the empty GetIniPath of the
    // missing-file test.
    fs::path attributeFile() const { return folders_.root() / "standards" / "国家标准" / "参数配置" / "道路扩展数据.ini"; }

    // Runs the dialog with the caller's lists; act plays the user and closes it.
    int run(const std::function<void(CDlgRoadAttrDepoly&)>& act) {
        // SetAttrData comes before DoModal so the rows can take the caller's values. GetAttrData
        // runs after it whatever button closed the dialog, so a Cancel can be checked to leave the
        // lists as they were.
        CDlgRoadAttrDepoly dlg(&parent_);
        dlg.SetAttrData(names, descs, values);
        // Registered before DoModal because DoModal does not return until the dialog closes; the
        // action runs once the modal dialog is up.
        desktop().onNextModal([&](CWnd&) { act(dlg); });
        const int result = dlg.DoModal();
        dlg.GetAttrData(names, descs, values);
        return result;
    }
    // Copies every cell's shown text row by row, so a whole grid compares with one expectation.
    static Rows rows(CListCtrl& list) {
        Rows out;
        for (int r = 0; r < list.itemCount(); ++r) {
            out.emplace_back();
            for (int c = 0; c < list.columnCount(); ++c) out.back().push_back(list.itemText(r, c));
        }
        return out;
    }
    // An in-place editor takes the focus when it opens, so casting the focused window finds it.
    // Each helper gives null when no editor of its kind has the focus.
    static CSHInPlaceEdit* openField() { return dynamic_cast<CSHInPlaceEdit*>(CWnd::focus()); }
    static CSHInPlaceComboBox* openList() { return dynamic_cast<CSHInPlaceComboBox*>(CWnd::focus()); }

    DesktopGuard guard_;
    host::testing::HostSession host_;
    addontest::AddonFolders folders_;
    CWnd parent_;
    // A is in the file and X is not, and both descriptions differ from the file's, so each cell
    // shows which side it came from.
    Texts names{L"A", L"X"}, descs{L"旧描述", L"文件里没有"}, values{L"甲值", L"X值"};
};

}  // namespace

TEST_F(RoadAttrTest, RowsFollowTheFileWithDefaultsAndTheCallersValues) {
    run([&](CDlgRoadAttrDepoly& dlg) {
        // The descriptions come from the file, not the caller. A's value comes from the caller and
        // B's from [DEFAULT]. The first column counts rows from 1, and X is dropped.
        EXPECT_EQ(rows(dlg.m_list), (Rows{{L"1", L"A", L"属性甲", L"甲值"}, {L"2", L"B", L"属性乙", L"中"}}));
        // Each column is a multiple of a quarter of the client width, truncated. With a 400-pixel
        // client area the widths are 60, 110, 110 and 140, together 420.
        const double w = dlg.m_list.clientRect().width() / 4.0;
        const std::pair<const wchar_t*, double> columns[] = {{L"序号", 0.6}, {L"属性名称", 1.1}, {L"属性描述", 1.1}, {L"属性值", 1.4}};
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(dlg.m_list.columnText(c), columns[c].first);
            EXPECT_EQ(dlg.m_list.columnWidth(c), static_cast<int>(columns[c].second * w)) << c;
            EXPECT_EQ(dlg.m_list.columnFormat(c), LVCFMT_CENTER);
        }
        const DWORD ex = dlg.m_list.extendedStyle();
        EXPECT_TRUE((ex & LVS_EX_GRIDLINES) && (ex & LVS_EX_FLATSB) && (ex & LVS_EX_FULLROWSELECT));
        const CRect mine = dlg.windowRect(), theirs = parent_.windowRect();
        EXPECT_EQ(mine.topLeft(), (CPoint{theirs.right, theirs.top}));
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    EXPECT_EQ(names, (Texts{L"A", L"X"})) << "Cancel leaves the caller's lists";
    EXPECT_EQ(values, (Texts{L"甲值", L"X值"}));
}

TEST_F(RoadAttrTest, AnEnumeratedValueIsPickedFromADropDownListWithTheCurrentOneSelected) {
    run([&](CDlgRoadAttrDepoly& dlg) {
        // Row 1 is B, whose value has an enumeration, so clicking its value column opens the combo
        // box.
        user::clickItem(dlg.m_list, 1, 3);
        CSHInPlaceComboBox* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->items(), (Texts{L"大", L"中", L"小"})) << "in file order";
        // Index 1 is 中, the value the cell holds from [DEFAULT].
        EXPECT_EQ(list->curSel(), 1);
        // The low two style bits hold the combo type; CBS_DROPDOWNLIST there means the user can
        // only pick.
        EXPECT_EQ(list->style() & 0x3, CBS_DROPDOWNLIST) << "no typing";
        user::pick(*list, L"小");
        EXPECT_EQ(dlg.m_list.itemText(1, 3), L"小");

        user::clickItem(dlg.m_list, 1, 3);
        ASSERT_NE(openList(), nullptr);
        // Up would move the pick to 大, but Esc closes the list without writing it.
        user::pressKey(VK_UP);
        user::pressKey(VK_ESCAPE);
        EXPECT_EQ(dlg.m_list.itemText(1, 3), L"小") << "Esc keeps the cell";
        EXPECT_TRUE(dlg.isVisible()) << "and the dialog";
        user::click(*dlg.dlgItem(IDOK));
    });
    EXPECT_EQ(values, (Texts{L"甲值", L"小"}));
}

TEST_F(RoadAttrTest, AValueOutsideTheEnumerationStaysUntilTheUserPicksOne) {
    names = {L"A", L"B"};
    values = {L"甲值", L"特大"};  // from another standard
    run([&](CDlgRoadAttrDepoly& dlg) {
        EXPECT_EQ(dlg.m_list.itemText(1, 3), L"特大");
        // Both ways of closing the list without a pick are tried, each on a freshly opened list,
        // and neither may overwrite the foreign value.
        const std::pair<const char*, std::function<void()>> endings[] = {
            {"Enter", [] { user::pressKey(VK_RETURN); }},
            {"a click on another cell", [&] { user::clickItem(dlg.m_list, 0, 1); }},
        };
        for (const auto& [what, end] : endings) {
            user::clickItem(dlg.m_list, 1, 3);
            CSHInPlaceComboBox* list = openList();
            ASSERT_NE(list, nullptr) << what;
            // No entry matches 特大, so nothing is selected.
            EXPECT_EQ(list->curSel(), -1) << what;
            end();
            EXPECT_EQ(openList(), nullptr) << what;
            EXPECT_EQ(dlg.m_list.itemText(1, 3), L"特大") << what;
        }
        user::clickItem(dlg.m_list, 1, 3);
        user::click(*dlg.dlgItem(IDOK));  // with the list still open
    });
    EXPECT_EQ(values, (Texts{L"甲值", L"特大"}));

    // The second run starts from the lists the first returned, so B still holds 特大 until 大 is
    // picked.
    run([&](CDlgRoadAttrDepoly& dlg) {
        user::clickItem(dlg.m_list, 1, 3);
        user::pick(*openList(), L"大");
        EXPECT_EQ(dlg.m_list.itemText(1, 3), L"大");
        user::click(*dlg.dlgItem(IDOK));
    });
    EXPECT_EQ(values, (Texts{L"甲值", L"大"}));
}

TEST_F(RoadAttrTest, AFreeValueIsTypedIntoATextFieldHoldingItAllSelected) {
    run([&](CDlgRoadAttrDepoly& dlg) {
        user::clickItem(dlg.m_list, 0, 3);
        CSHInPlaceEdit* field = openField();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), L"甲值");
        // Both characters of 甲值 are selected, so typing replaces the whole value rather than
        // inserting into it.
        EXPECT_EQ(field->sel(), (std::pair{0, 2}));
        user::typeChars(L"乙值");
        user::pressKey(VK_ESCAPE);
        EXPECT_EQ(dlg.m_list.itemText(0, 3), L"甲值") << "Esc keeps the cell";

        user::clickItem(dlg.m_list, 0, 3);
        user::typeChars(L"京A-01");
        user::pressKey(VK_RETURN);
        EXPECT_EQ(dlg.m_list.itemText(0, 3), L"京A-01");
        EXPECT_FALSE(dlg.hasEnded()) << "Enter went to the field";

        // Clicks on the number, name and description columns open no editor and leave the focus on
        // the list.
        for (int column : {0, 1, 2}) {
            user::clickItem(dlg.m_list, 0, column);
            EXPECT_EQ(CWnd::focus(), &dlg.m_list) << "column " << column << " opens no editor";
        }
        user::click(*dlg.dlgItem(IDOK));
    });
    EXPECT_EQ(values, (Texts{L"京A-01", L"中"}));
}

TEST_F(RoadAttrTest, OkGivesTheCallerExactlyTheGridRowsInOrder) {
    const int result = run([&](CDlgRoadAttrDepoly& dlg) {
        user::clickItem(dlg.m_list, 0, 3);
        user::typeChars(L"新值");
        user::click(*dlg.dlgItem(IDOK));  // the open field's text counts
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(names, (Texts{L"A", L"B"})) << "B, which the caller did not pass, is there; X, which the file lacks, is not";
    // The descriptions come back from the file, replacing the caller's 旧描述 and dropping X's.
    EXPECT_EQ(descs, (Texts{L"属性甲", L"属性乙"}));
    EXPECT_EQ(values, (Texts{L"新值", L"中"}));
}

TEST_F(RoadAttrTest, WithoutTheAttributeFileTheGridIsEmptyAndOkEmptiesTheLists) {
    fs::remove(attributeFile());
    run([&](CDlgRoadAttrDepoly& dlg) {
        EXPECT_EQ(dlg.m_list.itemCount(), 0);
        EXPECT_TRUE(dlg.GetIniPath().empty());
        user::click(*dlg.dlgItem(IDOK));
    });
    // OK returns the empty grid, so all three of the caller's lists are cleared.
    EXPECT_TRUE(names.empty() && descs.empty() && values.empty());
}

TEST_F(RoadAttrTest, TheShippedAttributesShowWithTheirDefaults) {
    fs::remove(attributeFile());
    // The file is replaced by the shipped copy, so the rows and defaults are those delivered with
    // the program.
    addontest::writeBytes(attributeFile(), addontest::readBytes(planbase::ShippedDataFolder() / "standards" / "国家标准" / "参数配置" / "道路扩展数据.ini"));
    names = {L"设计车速"};
    values = {L"60"};
    run([&](CDlgRoadAttrDepoly& dlg) {
        // Row 1 shows the caller's 60, row 2 a default from the file, and row 0, which has none,
        // stays empty.
        EXPECT_EQ(dlg.m_list.itemCount(), 6);
        EXPECT_EQ(dlg.m_list.itemText(1, 3), L"60");
        EXPECT_EQ(dlg.m_list.itemText(2, 3), L"沥青混凝土");
        EXPECT_EQ(dlg.m_list.itemText(0, 3), L"") << "no default";
        user::click(*dlg.dlgItem(IDC_FLAX_HELP));
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    // The help button recorded one request, keyed with the parent's caption; it is read after the
    // dialog closed.
    ASSERT_EQ(desktop().services().helpRequests().size(), 1u);
    EXPECT_EQ(desktop().services().helpRequests()[0].keyword, L"道路绘制");
}
