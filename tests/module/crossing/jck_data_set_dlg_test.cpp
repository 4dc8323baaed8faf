// The crossing radius table dialog, driven as the planner does: cells clicked and typed into, the
// width edit and its buttons, the context menu, the answered questions and file dialogs; checked in
// what the grid shows, the messages and the table file.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addon_folders.h"
#include "dialog_testing.h"
#include "host/ui/menu.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/crossing/jck_data_set_dlg.h"
#include "module/resources/resource.h"

using namespace host::ui;
using host::testing::answerMessageBox;
namespace fs = std::filesystem;

namespace {

using Grid = std::vector<std::vector<std::wstring>>;

// The widths are out of order (30, 10, 20) and the rows have 3, 1 and 2 radii. The dialog shows
// them sorted, with the row for the n-th width holding n radii.
constexpr const char* kSmallTable =
    "; 试验用的交叉口半径表\n"
    "[交叉口半径]\n"
    "30=20,25,30\n"
    "10=10\n"
    "20=12,15\n";

class JckDlgTest : public ::testing::Test {
protected:
    JckDlgTest() {
        EXPECT_TRUE(parent_.create(L"Window", L"道路绘制", WS_POPUP | WS_VISIBLE, {100, 80, 400, 600}, nullptr, 0));
        // The icons are the addresses of two static ints. The first test expects the dialog to
        // carry the same two pointers.
        parent_.setIcon(&kBigIcon, true);
        parent_.setIcon(&kSmallIcon, false);
    }

    fs::path write(const std::string& name, const std::string& bytes) {
        // Test tables go under folders_.temp(), and the full path is returned for run() and the
        // readers.
        const fs::path p = folders_.temp() / name;
        addontest::writeBytes(p, bytes);
        return p;
    }
    static std::wstring wide(const fs::path& p) { return fileutil::PathText(p); }

    // Runs the dialog on a file; act plays the user and must close it.
    int run(const fs::path& file, const std::function<void(CJCKDataSetDlg&)>& act) {
        CJCKDataSetDlg dlg(&parent_);
        // The path is set before DoModal, so the dialog opens on this file and OK writes back to
        // it.
        dlg.SetFilePath(wide(file));
        desktop().onNextModal([&](CWnd&) { act(dlg); });
        return dlg.DoModal();
    }

    static Grid grid(CListCtrl& list) {
        // Row 0 holds the column headers and each later row holds item texts, so size() is the row
        // count plus one. The small table gives 4.
        Grid g;
        std::vector<std::wstring> header;
        for (int c = 0; c < list.columnCount(); ++c) header.push_back(list.columnText(c));
        g.push_back(header);
        for (int r = 0; r < list.itemCount(); ++r) {
            std::vector<std::wstring> row;
            for (int c = 0; c < list.columnCount(); ++c) row.push_back(list.itemText(r, c));
            g.push_back(row);
        }
        return g;
    }
    // The cells of a row that open an editor when clicked.
    static std::vector<int> editableCells(CKs_Listctrl& list, int row) {
        std::vector<int> out;
        for (int c = 0; c < list.columnCount(); ++c) {
            // Each column is probed with a click, and EndEdit(true) runs after every click whether
            // an editor opened or not, so the next probe starts closed.
            user::clickItem(list, row, c);
            if (list.IsEditing()) out.push_back(c);
            list.EndEdit(true);
        }
        return out;
    }
    static std::vector<double> radiiIn(const fs::path& file, double width) {
        // Reads the file through its own CKsRoadJckData, apart from the dialog. A file that cannot
        // be read fails the test. For width 30 of kSmallTable it returns {20, 25, 30}.
        CKsRoadJckData table;
        EXPECT_TRUE(table.ReadFromFile(wide(file)));
        std::vector<double> radii;
        table.GetData(width, radii);
        return radii;
    }
    static std::vector<double> widthsIn(const fs::path& file) {
        CKsRoadJckData table;
        std::vector<double> widths;
        // An unreadable path, such as a folder, gives an empty list instead of a failure.
        if (table.ReadFromFile(wide(file))) table.GetLKArr(widths);
        return widths;
    }
    // Clicks a cell, types a text and presses Enter.
    static void typeInCell(CKs_Listctrl& list, int row, int column, const std::wstring& text) {
        user::clickItem(list, row, column);
        // ASSERT_TRUE returns only from this helper, so the calling test goes on after reporting
        // the failure.
        ASSERT_TRUE(list.IsEditing()) << "cell " << row << "," << column << " opened no editor";
        user::typeChars(text);
        user::pressKey(VK_RETURN);
    }
    static std::vector<std::wstring> messages() {
        std::vector<std::wstring> out;
        // Every box shown so far in the test, oldest first, unless something cleared them.
        for (const auto& box : desktop().services().messageBoxes()) out.push_back(box.text);
        return out;
    }

    // Used only for their addresses, as icon handles.
    static inline const int kBigIcon = 1, kSmallIcon = 2;
    DesktopGuard guard_;
    host::testing::HostSession host_;
    addontest::AddonFolders folders_;
    CWnd parent_;
};

}  // namespace

TEST_F(JckDlgTest, OpensTheTableAsASortedTriangleBesideItsParent) {
    const fs::path file = write("table.ss", kSmallTable);
    run(file, [&](CJCKDataSetDlg& dlg) {
        EXPECT_EQ(dlg.text(), L"交叉口参数设置");
        // Headers and widths show one decimal, and cells past a row's last radius are empty.
        EXPECT_EQ(grid(dlg.m_list), (Grid{{L"路宽", L"10.0", L"20.0", L"30.0"},
                                          {L"10.0", L"10.0", L"", L""},
                                          {L"20.0", L"12.0", L"15.0", L""},
                                          {L"30.0", L"20.0", L"25.0", L"30.0"}}));
        EXPECT_EQ(dlg.m_list.rowHeight(), 30);
        EXPECT_EQ(dlg.m_list.GetListCtrlType(), 65);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(dlg.m_list.columnWidth(c), 60);
        // Row r can edit columns 1 to r+1, which matches the triangle. Column 0 never opens an
        // editor.
        EXPECT_EQ(editableCells(dlg.m_list, 0), (std::vector<int>{1}));
        EXPECT_EQ(editableCells(dlg.m_list, 1), (std::vector<int>{1, 2}));
        EXPECT_EQ(editableCells(dlg.m_list, 2), (std::vector<int>{1, 2, 3})) << "the width column is never edited";

        const CRect mine = dlg.windowRect(), theirs = parent_.windowRect();
        EXPECT_EQ(mine.topLeft(), (CPoint{theirs.right, theirs.top}));
        EXPECT_EQ(dlg.icon(true), &kBigIcon);
        EXPECT_EQ(dlg.icon(false), &kSmallIcon);
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    // Cancel leaves the file byte for byte as it was.
    EXPECT_EQ(addontest::readBytes(file), kSmallTable) << "Cancel writes nothing";
}

TEST_F(JckDlgTest, InsertingAWidthAddsItsColumnAndRowInOrder) {
    const fs::path file = write("table.ss", kSmallTable);
    run(file, [&](CJCKDataSetDlg& dlg) {
        user::typeInto(*dlg.dlgItem(IDC_JCK_EDIT_WIDTH), L"15");
        user::click(*dlg.dlgItem(IDC_JCK_BTN_INSERT));
        const Grid g = grid(dlg.m_list);
        EXPECT_EQ(g[0], (std::vector<std::wstring>{L"路宽", L"10.0", L"15.0", L"20.0", L"30.0"}));
        ASSERT_EQ(g.size(), 5u);
        EXPECT_EQ(g[2][0], L"15.0");
        // The row for 20 gets a new cell for width 15 between its old radii 12 and 15, and that
        // cell reads "10.0".
        EXPECT_EQ(g[3], (std::vector<std::wstring>{L"20.0", L"12.0", L"10.0", L"15.0", L""})) << "a new cell between the old ones";
        EXPECT_EQ(editableCells(dlg.m_list, 1), (std::vector<int>{1, 2}));

        user::typeInto(*dlg.dlgItem(IDC_JCK_EDIT_WIDTH), L"20");
        // Inserting 20, which already exists, is refused with a message, and the grid stays at 5
        // rows.
        answerMessageBox();
        user::click(*dlg.dlgItem(IDC_JCK_BTN_INSERT));
        EXPECT_EQ(messages(), (std::vector<std::wstring>{L"当前路宽已经存在"}));
        EXPECT_EQ(grid(dlg.m_list).size(), 5u);

        const std::wstring digits400 = L"1" + std::wstring(399, L'0');
        // The boxes that follow, in order: a non-number, 1e12, -3, 400 digits, and a width so
        // small a double cannot tell it from 0. Counting the duplicate's message, that makes six
        // boxes.
        for (const std::wstring& refused : {std::wstring(L"宽"), std::wstring(L"1e12"), std::wstring(L"-3"), digits400,
                                            L"0." + std::wstring(400, L'0') + L"1"}) {
            user::typeInto(*dlg.dlgItem(IDC_JCK_EDIT_WIDTH), refused);
            answerMessageBox();
            user::click(*dlg.dlgItem(IDC_JCK_BTN_INSERT));
        }
        const auto boxes = messages();
        ASSERT_EQ(boxes.size(), 6u);
        EXPECT_EQ(boxes[1], dx_messages::kNumber) << "the framework's own message";
        // 1e12 gets a range message that quotes the upper bound, not the number message.
        EXPECT_NE(boxes[2].find(L"99999999999"), std::wstring::npos);
        EXPECT_EQ(boxes[4], dx_messages::kNumber) << "400 digits are out of range, not 0";
        EXPECT_EQ(boxes[5], dx_messages::kNumber) << "so is a width too small to tell from 0";
        EXPECT_EQ(grid(dlg.m_list).size(), 5u) << "nothing was inserted";
        user::click(*dlg.dlgItem(IDOK));
    });
    // The inserted width reaches the file, and row 30 holds four radii: {20, 10, 25, 30}.
    EXPECT_EQ(widthsIn(file), (std::vector<double>{10, 15, 20, 30}));
    EXPECT_EQ(radiiIn(file, 15), (std::vector<double>{10, 10}));
    EXPECT_EQ(radiiIn(file, 30), (std::vector<double>{20, 10, 25, 30}));
}

TEST_F(JckDlgTest, ACellTakesOnlyNumbersGreaterThanZeroAndKeepsTheUserOtherwise) {
    const fs::path file = write("table.ss", kSmallTable);
    struct Case {
        std::wstring typed;
        const wchar_t* message;  // null: accepted
    };
    const std::wstring digits400 = L"1" + std::wstring(399, L'0');
    // Each case pairs the typed text with the expected refusal. Zero or negative values, including
    // "-" plus 400 digits and "0.000", are "not greater than 0". Forms such as ".5", "1e3",
    // full-width digits and 400 digits alone are "not a number".
    const Case cases[] = {
        {L"-", L"当前项目必须是大于0"}, {L"0", L"当前项目必须是大于0"}, {L"-5", L"当前项目必须是大于0"},
        {L".5", L"当前项目必须是数字"}, {L"1.2.3", L"当前项目必须是数字"}, {L"1e3", L"当前项目必须是数字"},
        {L"", L"当前项目必须是数字"}, {L"5-", L"当前项目必须是数字"}, {L"１５", L"当前项目必须是数字"},
        // Numbers no double holds are out of range, not 0.
        {digits400, L"当前项目必须是数字"}, {L"0." + std::wstring(400, L'0') + L"1", L"当前项目必须是数字"},
        {L"-" + digits400, L"当前项目必须是大于0"}, {L"0.000", L"当前项目必须是大于0"},
        {L"5.", nullptr}, {L"17.25", nullptr}, {L"22", nullptr},
    };
    run(file, [&](CJCKDataSetDlg& dlg) {
        for (const Case& c : cases) {
            // Cleared before each case, so each one sees only its own box.
            desktop().services().clearMessageBoxes();
            // Cell (2,2) is the second radius of width 30, which is 25 in the file.
            user::clickItem(dlg.m_list, 2, 2);
            // The empty case presses Delete to clear the editor instead of typing.
            if (c.typed.empty()) user::pressKey(VK_DELETE);
            else user::typeChars(c.typed);
            // Only a refusal shows a box, so the answer is armed only then.
            if (c.message) answerMessageBox();
            user::pressKey(VK_RETURN);
            const std::string what = testing::PrintToString(c.typed.substr(0, 12));
            if (!c.message) {
                EXPECT_TRUE(messages().empty()) << what;
                EXPECT_FALSE(dlg.m_list.IsEditing()) << what;
                EXPECT_EQ(dlg.m_list.itemText(2, 2), c.typed) << what;
                continue;
            }
            EXPECT_EQ(messages(), (std::vector<std::wstring>{c.message})) << what;
            EXPECT_EQ(desktop().services().messageBoxes().back().icon(), MB_ICONSTOP);
            // After a refusal, the editor opens again on the same cell and keeps the refused text
            // in focus.
            EXPECT_EQ(dlg.m_list.GetEditingCell(), (std::pair{2, 2})) << what << ": opened again on the cell";
            EXPECT_EQ(CWnd::focus()->text(), c.typed) << what;
            // Escape leaves the editor, so the next case starts with it closed.
            user::pressKey(VK_ESCAPE);
            EXPECT_FALSE(dlg.m_list.IsEditing());
        }
        user::click(*dlg.dlgItem(IDOK));
    });
    // The accepted values go in one after another ("5.", "17.25", "22"), and only the last reaches
    // the file.
    EXPECT_EQ(radiiIn(file, 30), (std::vector<double>{20, 22, 30}));
}

TEST_F(JckDlgTest, ARefusedCellHoldsBackOkAndInsertUntilItIsCorrected) {
    const fs::path file = write("table.ss", kSmallTable);
    run(file, [&](CJCKDataSetDlg& dlg) {
        user::typeInto(*dlg.dlgItem(IDC_JCK_EDIT_WIDTH), L"40");
        user::clickItem(dlg.m_list, 1, 1);
        user::typeChars(L"abc");
        answerMessageBox();
        // OK is clicked while cell (1,1) holds "abc", so the cell's refusal comes first and the
        // dialog stays open.
        user::click(*dlg.dlgItem(IDOK));
        EXPECT_FALSE(dlg.hasEnded());
        EXPECT_EQ(dlg.m_list.GetEditingCell(), (std::pair{1, 1}));
        answerMessageBox();
        // Insert is held back the same way, so width 40, typed earlier, is not inserted yet.
        user::click(*dlg.dlgItem(IDC_JCK_BTN_INSERT));
        EXPECT_EQ(grid(dlg.m_list).size(), 4u) << "no width was inserted";
        EXPECT_EQ(messages(), (std::vector<std::wstring>(2, L"当前项目必须是数字")));
        EXPECT_EQ(addontest::readBytes(file), kSmallTable);

        // While the cell refuses its text, the focus cannot leave it (the refusal is said again):
        // typing goes there.
        answerMessageBox();
        // The focus stays in the refusing cell, so typing meant for the width edit lands there.
        // The refusal is shown a third time.
        user::typeInto(*dlg.dlgItem(IDC_JCK_EDIT_WIDTH), L"14");
        EXPECT_EQ(messages().size(), 3u);
        ASSERT_TRUE(dynamic_cast<CKsInPlaceEdit*>(CWnd::focus()));
        EXPECT_EQ(CWnd::focus()->text(), L"14");
        // This click first accepts 14 into the cell and then inserts the 40 still in the width
        // edit.
        user::click(*dlg.dlgItem(IDC_JCK_BTN_INSERT));
        EXPECT_EQ(grid(dlg.m_list)[0].back(), L"40.0") << "accepted, then inserted";
        user::click(*dlg.dlgItem(IDOK));
        EXPECT_TRUE(dlg.hasEnded());
    });
    EXPECT_EQ(radiiIn(file, 20), (std::vector<double>{14, 15}));
    EXPECT_EQ(widthsIn(file), (std::vector<double>{10, 20, 30, 40}));
}

TEST_F(JckDlgTest, AWidthOfZeroIsRefusedAsNotGreaterThanZero) {
    const fs::path file = write("table.ss", kSmallTable);
    run(file, [&](CJCKDataSetDlg& dlg) {
        EXPECT_EQ(dlg.dlgItem(IDC_JCK_EDIT_WIDTH)->text(), L"0");
        answerMessageBox();
        user::click(*dlg.dlgItem(IDC_JCK_BTN_INSERT));
        EXPECT_EQ(messages(), (std::vector<std::wstring>{L"当前项目必须是大于0"}));
        EXPECT_EQ(grid(dlg.m_list).size(), 4u);
        user::click(*dlg.dlgItem(IDCANCEL));
    });
}

TEST_F(JckDlgTest, TheTableRoundTripsWithoutLosingARadiusInBothFileForms) {
    // CRLF lines, a blank radius in "20=10,,15", widths with more than one decimal, and another
    // section that must survive the rewrite.
    const std::string table =
        "; 交叉口缘石半径表\r\n"
        "[交叉口半径]\r\n"
        "12.25=10.25\r\n"
        "16.5=10,10.125\r\n"
        "20=10,,15\r\n"
        "\r\n"
        "[其他]\r\n"
        "说明=保留\r\n";
    // The same table is tried under the standards parameter file and under a .ss file in config.
    for (const fs::path& file : {folders_.root() / "standards" / "国家标准" / "参数配置" / "道路交叉口参数.ini", folders_.root() / "config" / "jckdata.ss"}) {
        addontest::writeBytes(file, table);
        run(file, [&](CJCKDataSetDlg& dlg) {
            // 12.25 shows as "12.2" and 10.125 as "10.1". Only the display is cut to one decimal;
            // the values read back later keep their full value.
            EXPECT_EQ(dlg.m_list.itemText(0, 0), L"12.2") << "shown rounded";
            EXPECT_EQ(dlg.m_list.itemText(1, 2), L"10.1");
            // The blank radius shows as "0.0" and is written back as 0.
            EXPECT_EQ(dlg.m_list.itemText(2, 2), L"0.0") << "an empty cell of the file";
            typeInCell(dlg.m_list, 0, 1, L"11");
            typeInCell(dlg.m_list, 2, 3, L"17.5");
            user::click(*dlg.dlgItem(IDOK));
        });
        EXPECT_EQ(widthsIn(file), (std::vector<double>{12.25, 16.5, 20})) << file;
        EXPECT_EQ(radiiIn(file, 12.25), (std::vector<double>{11})) << file;
        // 10.125 comes back from the file whole, though it was shown as 10.1.
        EXPECT_EQ(radiiIn(file, 16.5), (std::vector<double>{10, 10.125})) << file;
        EXPECT_EQ(radiiIn(file, 20), (std::vector<double>{10, 0, 17.5})) << file;
        const std::string written = addontest::readBytes(file);
        EXPECT_NE(written.find("; 交叉口缘石半径表\r\n"), std::string::npos) << "the file's other lines stay";
        EXPECT_NE(written.find("说明=保留\r\n"), std::string::npos);

        // Opened again and closed with OK, it stays as it is.
        run(file, [&](CJCKDataSetDlg& dlg) {
            EXPECT_EQ(dlg.m_list.itemText(2, 3), L"17.5");
            user::click(*dlg.dlgItem(IDOK));
        });
        // A second OK without edits writes the same bytes again.
        EXPECT_EQ(addontest::readBytes(file), written) << file;
    }
}

TEST_F(JckDlgTest, AMalformedFileOpensAsAnEmptyGridAndIsOnlyWrittenOnOk) {
    const std::string malformed = "这不是交叉口参数\n[交叉口半径]\n宽=窄\n";
    const fs::path file = write("broken.ss", malformed);
    run(file, [&](CJCKDataSetDlg& dlg) {
        // Lines without numbers give only the width header.
        EXPECT_EQ(grid(dlg.m_list), (Grid{{L"路宽"}}));
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    EXPECT_EQ(addontest::readBytes(file), malformed);

    run(file, [&](CJCKDataSetDlg& dlg) {
        user::answerNextMessageBox(IDYES);
        user::click(*dlg.dlgItem(IDC_JCK_BTN_RESUME));
        // The defaults replace the grid at once, with 8 widths plus the width column, but nothing
        // reaches the file until OK.
        EXPECT_EQ(grid(dlg.m_list)[0].size(), 9u) << "the default table under the width column";
        EXPECT_EQ(addontest::readBytes(file), malformed);
        user::click(*dlg.dlgItem(IDOK));
    });
    // The default widths as written by OK.
    EXPECT_EQ(widthsIn(file), (std::vector<double>{12, 16, 20, 24, 30, 40, 50, 60}));
}

TEST_F(JckDlgTest, TheContextMenuDeletesTheWidthOfTheRowRightClicked) {
    const fs::path file = write("table.ss", kSmallTable);
    run(file, [&](CJCKDataSetDlg& dlg) {
        // Row 1 is width 20. The single menu item names that width with two decimals. No answer is
        // armed, so the menu is dismissed.
        user::rightClick(dlg.m_list, dlg.m_list.subItemRect(1, 1, LVIR_BOUNDS)->center());
        ASSERT_EQ(shownMenus().size(), 1u);
        EXPECT_EQ(shownMenus()[0].items, (std::vector<std::wstring>{L"删除20.00路宽项"}));
        EXPECT_EQ(grid(dlg.m_list).size(), 4u) << "dismissed: nothing deleted";

        answerNextMenu(ID_JCK_DELETE);
        user::rightClick(dlg.m_list, dlg.m_list.subItemRect(1, 2, LVIR_BOUNDS)->center());
        // Deleting width 20 removes both its row and its column, so row 30 loses its radius 25.
        EXPECT_EQ(grid(dlg.m_list), (Grid{{L"路宽", L"10.0", L"30.0"}, {L"10.0", L"10.0", L""}, {L"30.0", L"20.0", L"30.0"}}));

        // Beside the rows there is no row to delete.
        answerNextMenu(ID_JCK_DELETE);
        // A right-click below the rows still shows a menu, but there is no row there to delete.
        user::rightClick(dlg.m_list, CPoint{20, dlg.m_list.clientRect().bottom - 5});
        EXPECT_EQ(shownMenus().size(), 2u);
        EXPECT_EQ(grid(dlg.m_list).size(), 3u);
        // Clears the recorded menus and any pending answer before closing.
        resetMenus();
        user::click(*dlg.dlgItem(IDOK));
    });
    EXPECT_EQ(widthsIn(file), (std::vector<double>{10, 30}));
    EXPECT_EQ(radiiIn(file, 30), (std::vector<double>{20, 30}));
}

TEST_F(JckDlgTest, RestoringTheDefaultsAsksFirst) {
    const fs::path file = write("table.ss", kSmallTable);
    run(file, [&](CJCKDataSetDlg& dlg) {
        // No keeps the table. The question uses Yes/No buttons and a stop icon.
        user::answerNextMessageBox(IDNO);
        user::click(*dlg.dlgItem(IDC_JCK_BTN_RESUME));
        const auto& box = desktop().services().messageBoxes().back();
        EXPECT_EQ(box.text, L"确定要恢复默认值吗？");
        EXPECT_EQ(box.buttons(), MB_YESNO);
        EXPECT_EQ(box.icon(), MB_ICONSTOP);
        EXPECT_EQ(grid(dlg.m_list).size(), 4u);

        user::answerNextMessageBox(IDYES);
        user::click(*dlg.dlgItem(IDC_JCK_BTN_RESUME));
        EXPECT_EQ(grid(dlg.m_list).size(), 9u);
        // The last cell of the default table: row 7, radius column 8.
        EXPECT_EQ(dlg.m_list.itemText(7, 8), L"25.0");
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    // Restoring the defaults and then cancelling leaves the file untouched.
    EXPECT_EQ(addontest::readBytes(file), kSmallTable);
}

TEST_F(JckDlgTest, OpenLoadsAnotherTableThatOkWritesToTheDialogsOwnFile) {
    const fs::path own = write("own.ss", kSmallTable);
    const fs::path other = write("other.ss", "[交叉口半径]\n14=9\n28=11,13\n");
    const fs::path copy = folders_.temp() / "copy.ss";
    run(own, [&](CJCKDataSetDlg& dlg) {
        // nullopt stands for a cancelled file dialog, which leaves the grid alone.
        user::answerNextFileDialog(std::nullopt);
        user::click(*dlg.dlgItem(IDC_JCK_BTN_OPEN));
        EXPECT_EQ(grid(dlg.m_list).size(), 4u) << "cancelled";

        user::answerNextFileDialog(wide(other));
        user::click(*dlg.dlgItem(IDC_JCK_BTN_OPEN));
        // The other table replaces the grid, but the dialog's own file stays its save target.
        EXPECT_EQ(grid(dlg.m_list)[0], (std::vector<std::wstring>{L"路宽", L"14.0", L"28.0"}));
        const FileDialogRequest& open = desktop().services().fileDialogs().back().request;
        EXPECT_TRUE(open.open);
        EXPECT_EQ(open.defaultExt, L"ss");
        EXPECT_EQ(open.filters(), (std::vector<std::pair<std::wstring, std::wstring>>{{L"Vela CrossData", L"*.ss"}}));
        EXPECT_TRUE(open.flags & OFN_HIDEREADONLY);

        typeInCell(dlg.m_list, 1, 2, L"16");
        // The name is given without an extension, and the table ends up in copy.ss.
        user::answerNextFileDialog(wide(folders_.temp() / "copy"));
        user::click(*dlg.dlgItem(IDC_JCK_BTN_SAVEAS));
        const FileDialogRequest& save = desktop().services().fileDialogs().back().request;
        EXPECT_FALSE(save.open);
        EXPECT_EQ(save.fileName, L"");
        EXPECT_EQ(save.filters(), (std::vector<std::pair<std::wstring, std::wstring>>{{L"Vela CrossData File As (*.ss)", L"*.ss"}}));
        EXPECT_TRUE(save.flags & OFN_OVERWRITEPROMPT);
        EXPECT_EQ(radiiIn(copy, 28), (std::vector<double>{11, 16})) << "the grid's edit went into the copy";
        EXPECT_EQ(addontest::readBytes(own), kSmallTable);
        EXPECT_EQ(addontest::readBytes(other), "[交叉口半径]\n14=9\n28=11,13\n");
        user::click(*dlg.dlgItem(IDOK));
    });
    // OK wrote the table loaded from other.ss, with the edit at row 28, into the dialog's own
    // file.
    EXPECT_EQ(widthsIn(own), (std::vector<double>{14, 28})) << "the loaded table replaced the dialog's own file";
    EXPECT_EQ(radiiIn(own, 28), (std::vector<double>{11, 16}));
}

TEST_F(JckDlgTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStays) {
    const fs::path file = folders_.temp() / "a folder.ss";  // a folder where the file should be
    // A directory sits at the path, so writing the file fails.
    fs::create_directories(file);
    run(file, [&](CJCKDataSetDlg& dlg) {
        user::answerNextMessageBox(IDYES);
        user::click(*dlg.dlgItem(IDC_JCK_BTN_RESUME));
        // messages()[0] is the defaults question answered Yes, and messages()[1] is the save
        // failure shown by OK.
        answerMessageBox();
        user::click(*dlg.dlgItem(IDOK));
        EXPECT_FALSE(dlg.hasEnded());
        ASSERT_EQ(messages().size(), 2u);
        EXPECT_NE(messages()[1].find(L"无法保存"), std::wstring::npos);
        user::answerNextFileDialog(wide(folders_.temp() / "saved.ss"));
        user::click(*dlg.dlgItem(IDC_JCK_BTN_SAVEAS));
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    // Save As worked from the same grid after OK failed, writing all 8 default widths.
    EXPECT_EQ(widthsIn(folders_.temp() / "saved.ss").size(), 8u) << "the table could still be saved elsewhere";
}

TEST_F(JckDlgTest, F1OpensTheHelpAtTheCrossingTable) {
    const fs::path file = write("table.ss", kSmallTable);
    run(file, [&](CJCKDataSetDlg& dlg) {
        // The list holds the focus, so F1 is handled while the crossing table is active.
        user::focus(dlg.m_list);
        user::pressKey(VK_F1);
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    const auto& requests = desktop().services().helpRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].keyword, L"交叉口参数");
    std::wstring helpFile;
    ASSERT_TRUE(CKsSetting::GetHelpFile(helpFile));
    // The request names the help file that CKsSetting reports.
    EXPECT_EQ(requests[0].file, helpFile);
}
