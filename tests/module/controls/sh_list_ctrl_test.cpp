// The editable grid list: the current cell and its keys, the click rules, the two in-place editors,
// the numeric mode, current-cell painting, owner drawing, the row tip and header tooltips.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dialog_testing.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/controls/sh_list_ctrl.h"

using namespace host::ui;
using host::testing::answerMessageBox;

namespace {

// These ids must match the defines in the script below.
enum { IDD_GRIDHOST = 100, IDC_GRID = 1001, IDC_OWNERGRID = 1002, IDC_NOTE = 1003 };

// The first list view is declared with LVS_EDITLABELS so attaching can be seen to remove it, and
// the second is owner-drawn for the painting test. The edit gives the focus somewhere else to go,
// and the default OK button shows whether Enter escaped the grid.
constexpr const char* kScript = R"rc(
#define IDD_GRIDHOST 100
#define IDC_GRID 1001
#define IDC_OWNERGRID 1002
#define IDC_NOTE 1003
IDD_GRIDHOST DIALOGEX 0, 0, 200, 210
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
CAPTION "网格"
FONT 8, "MS Shell Dlg"
BEGIN
    CONTROL "", IDC_GRID, "ListView", LVS_REPORT | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP, 7, 7, 186, 100
    CONTROL "", IDC_OWNERGRID, "ListView", LVS_REPORT | LVS_OWNERDRAWFIXED | WS_BORDER, 7, 112, 186, 60
    EDITTEXT IDC_NOTE, 7, 176, 100, 14
    DEFPUSHBUTTON "确定", IDOK, 143, 190, 50, 14
END
)rc";

// One notification from the grid: its row, column and text.
struct Note {
    int row, column;
    std::wstring text;
    friend bool operator==(const Note&, const Note&) = default;
};

// Hosts both lists and records the grid's begin-edit, end-edit and click notifications in arrival
// order. onBegin decides whether a cell editor opens.
class GridHost : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    GridHost() : CDialog(IDD_GRIDHOST) {}
    CSHListCtrl m_grid;
    CSHListCtrl m_owner;
    std::vector<Note> begins, ends, clicks;
    std::vector<int> selectedAtBegin;  // the selected row when each begin-edit arrived
    // What the parent does when asked to edit (nothing by default).
    std::function<void(int row, int column)> onBegin;
    int okClicks = 0;

    // Column 3 is 4 pixels wide, narrower than either editor accepts. Only columns 0 and 1 get
    // texts, so a begin-edit on column 2 or 3 carries an empty text. Row r holds 属性 and 值 with
    // r+1, so row 1 holds 值2.
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        const std::pair<const wchar_t*, int> columns[] = {{L"名称", 60}, {L"属性值", 80}, {L"备注", 80}, {L"窄", 4}};
        for (int c = 0; c < 4; ++c) m_grid.insertColumn(c, columns[c].first, LVCFMT_CENTER, columns[c].second);
        for (int r = 0; r < 3; ++r) {
            m_grid.insertItem(r, L"属性" + std::to_wstring(r + 1));
            m_grid.setItemText(r, 1, L"值" + std::to_wstring(r + 1));
        }
        // The owner-drawn list reuses the first two column titles and widths, with 行1 and 行2 and 甲
        // in each row's second column.
        for (int c = 0; c < 2; ++c) m_owner.insertColumn(c, columns[c].first, LVCFMT_CENTER, columns[c].second);
        for (int r = 0; r < 2; ++r) {
            m_owner.insertItem(r, L"行" + std::to_wstring(r + 1));
            m_owner.setItemText(r, 1, L"甲");
        }
        return true;
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_GRID, m_grid);
        DDX_Control(dx, IDC_OWNERGRID, m_owner);
    }
    // Counts the default button instead of closing, so Enter reaching it shows as a count and the
    // dialog stays open.
    void OnOK() override { ++okClicks; }

protected:
    // A null text is recorded as empty. The selected row is read when the notification arrives,
    // which shows whether the click selected the row before asking.
    void OnBeginEdit(NMHDR* hdr, LRESULT* result) {
        const auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        begins.push_back({info->item.item, info->item.subItem, info->item.text ? info->item.text : L""});
        selectedAtBegin.push_back(m_grid.nextItem(-1, LVNI_SELECTED));
        if (onBegin) onBegin(info->item.item, info->item.subItem);
        *result = 0;
    }
    void OnEndEdit(NMHDR* hdr, LRESULT*) {
        const auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        ends.push_back({info->item.item, info->item.subItem, info->item.text ? info->item.text : L"<none>"});
        m_grid.setItemText(info->item.item, info->item.subItem, info->item.text);
    }
    // Only the row and column of a click are kept; row -1 marks a click below the last item.
    void OnClick(NMHDR* hdr, LRESULT*) {
        const auto* info = reinterpret_cast<NMITEMACTIVATE*>(hdr);
        clicks.push_back({info->item, info->subItem, L""});
    }
};

BEGIN_MESSAGE_MAP(GridHost, CDialog)
ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_GRID, &GridHost::OnBeginEdit)
ON_NOTIFY(LVN_ENDLABELEDIT, IDC_GRID, &GridHost::OnEndEdit)
ON_NOTIFY(NM_CLICK, IDC_GRID, &GridHost::OnClick)
END_MESSAGE_MAP()

class SHListCtrlTest : public ::testing::Test {
protected:
    // The resource handle is pushed only around create, so IDD_GRIDHOST is found in the script
    // loaded here. The dialog is created modeless and shown so input reaches it.
    SHListCtrlTest() {
        resources_ = host::ModuleInstance::load(L"gridtest", "grid.rc", [](std::string_view name) -> std::optional<std::string> {
            if (name == "grid.rc") return std::string(kScript);
            return std::nullopt;
        });
        host::acDocManagerPtr()->pushResourceHandle(resources_.get());
        EXPECT_TRUE(dlg.create(acedGetAcadFrame())) << dlg.lastError();
        host::acDocManagerPtr()->popResourceHandle();
        dlg.showWindow(SW_SHOW);
    }

    // The open editor holds the focus, so each returns null when no editor of its kind is focused.
    CEdit* openEdit() { return dynamic_cast<CSHInPlaceEdit*>(CWnd::focus()); }
    CComboBox* openList() { return dynamic_cast<CSHInPlaceComboBox*>(CWnd::focus()); }
    // Counts the grid's child windows that are cell editors. The count drops to 0 after an edit
    // ends, so a closed editor no longer exists as a child.
    int editors() const {
        const auto kids = dlg.m_grid.children();
        return static_cast<int>(std::count_if(kids.begin(), kids.end(), [](CWnd* w) { return dynamic_cast<CKsCellEditor*>(w) != nullptr; }));
    }
    // Column 0 uses the label rectangle because LVIR_BOUNDS on sub-item 0 spans the whole row.
    CRect cell(int row, int column) { return *dlg.m_grid.subItemRect(row, column, column == 0 ? LVIR_LABEL : LVIR_BOUNDS); }

    DesktopGuard guard_;
    host::testing::HostSession host_;
    std::unique_ptr<host::ModuleInstance> resources_;
    GridHost dlg;
};

}  // namespace

TEST_F(SHListCtrlTest, AttachingMakesAReportGridWithoutLabelEditing) {
    // The script set LVS_EDITLABELS, so its absence shows that attaching removed it.
    EXPECT_EQ(dlg.m_grid.style() & LVS_EDITLABELS, 0u);
    const DWORD ex = dlg.m_grid.extendedStyle();
    EXPECT_TRUE((ex & LVS_EX_GRIDLINES) && (ex & LVS_EX_FULLROWSELECT) && (ex & LVS_EX_INFOTIP));
    EXPECT_TRUE(dlg.m_grid.GetToolTip().isWindow());
    EXPECT_TRUE(dlg.m_grid.GetTitleTip().isWindow());
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), -1);
}

TEST_F(SHListCtrlTest, ClickingACellSelectsTheRowThenAsksTheParent) {
    user::clickItem(dlg.m_grid, 1, 2);
    EXPECT_EQ(dlg.begins, (std::vector<Note>{{1, 2, L""}}));
    EXPECT_EQ(dlg.selectedAtBegin, (std::vector<int>{1})) << "the row was selected before the parent was asked";
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), 2);
    EXPECT_EQ(editors(), 0) << "the parent decides; this one opened nothing";

    user::clickItem(dlg.m_grid, 0, 1);
    // The begin-edit carries the cell's text; row 0's column 1 holds 值1.
    EXPECT_EQ(dlg.begins.back(), (Note{0, 1, L"值1"}));
}

TEST_F(SHListCtrlTest, ClickingBelowTheLastRowTellsRowMinusOneAndKeepsTheSelection) {
    user::clickItem(dlg.m_grid, 2, 0);
    dlg.begins.clear();
    dlg.clicks.clear();
    // Clicks the empty area under the rows, in column 1.
    user::clickBelowItems(dlg.m_grid, 1);
    // The click is still reported, with row -1, but starts no edit and leaves row 2 selected.
    EXPECT_EQ(dlg.clicks, (std::vector<Note>{{-1, 1, L""}}));
    EXPECT_TRUE(dlg.begins.empty());
    EXPECT_EQ(dlg.m_grid.nextItem(-1, LVNI_SELECTED), 2);
}

TEST_F(SHListCtrlTest, ArrowKeysMoveTheCurrentColumnWithinTheColumns) {
    user::clickItem(dlg.m_grid, 0, 2);
    // The arrow keys act on the grid only while it has the focus.
    ASSERT_EQ(CWnd::focus(), &dlg.m_grid);
    user::pressKey(VK_RIGHT);
    // Column 3 is the last of the four.
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), 3);
    user::pressKey(VK_RIGHT);
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), 3) << "Right on the last column keeps it";
    for (int i = 0; i < 3; ++i) user::pressKey(VK_LEFT);
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), 0);
    user::pressKey(VK_LEFT);
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), -1) << "Left on the first column leaves no current column";
    user::pressKey(VK_LEFT);
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), -1);
}

TEST_F(SHListCtrlTest, EnterMovesRightAndAsksToEditAndF2AsksInPlace) {
    user::clickItem(dlg.m_grid, 1, 2);
    dlg.begins.clear();
    // From column 2, the first Enter moves to column 3 and asks to edit it; the second cannot move
    // further and asks for column 3 again.
    user::pressKey(VK_RETURN);
    user::pressKey(VK_RETURN);
    EXPECT_EQ(dlg.begins, (std::vector<Note>{{1, 3, L""}, {1, 3, L""}})) << "Enter on the last column asks for it again";
    EXPECT_EQ(dlg.okClicks, 0) << "Enter stayed with the list";
    // Left moves the current column back to 2, and F2 asks for that cell without moving.
    user::pressKey(VK_LEFT);
    user::pressKey(VK_F2);
    EXPECT_EQ(dlg.begins.back(), (Note{1, 2, L""}));
    EXPECT_EQ(dlg.m_grid.GetCurrentColumn(), 2);
}

TEST_F(SHListCtrlTest, WithoutSingleClickEditingOnlyASecondClickOnTheCurrentCellAsks) {
    dlg.m_grid.SetSingleClickEdit(false);
    // With single-click editing off, the first click only focuses the row and makes its column
    // current.
    user::clickItem(dlg.m_grid, 1, 1);
    EXPECT_TRUE(dlg.begins.empty()) << "the row had no focus";
    user::clickItem(dlg.m_grid, 1, 2);
    EXPECT_TRUE(dlg.begins.empty()) << "another column than the current one";
    // The same cell clicked again is now the current cell of the focused row, so it asks.
    user::clickItem(dlg.m_grid, 1, 2);
    EXPECT_EQ(dlg.begins, (std::vector<Note>{{1, 2, L""}}));
}

TEST_F(SHListCtrlTest, ADoubleClickAsksOnlyOnTheFocusedRowsCurrentColumn) {
    dlg.m_grid.SetSingleClickEdit(false);
    user::doubleClickItem(dlg.m_grid, 0, 1);  // its first click focuses row 0 and makes column 1 current
    EXPECT_EQ(dlg.begins, (std::vector<Note>{{0, 1, L"值1"}}));
    dlg.begins.clear();
    // Sends the double-click message alone, with no button down or up before it, so neither the
    // focused row nor the current column changes.
    auto doubleClickOnly = [&](int row, int column) {
        dlg.m_grid.sendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, lParamFromPoint(cell(row, column).center()));
    };
    doubleClickOnly(2, 1);
    EXPECT_TRUE(dlg.begins.empty()) << "a row without the focus";
    // Right makes column 2 current on row 0.
    user::pressKey(VK_RIGHT);
    doubleClickOnly(0, 1);
    EXPECT_TRUE(dlg.begins.empty()) << "not the current column";
    doubleClickOnly(0, 2);
    EXPECT_EQ(dlg.begins, (std::vector<Note>{{0, 2, L""}}));
}

TEST_F(SHListCtrlTest, TheTextFieldLiesOverTheCellAndCommitsWithEnterButNotWithEsc) {
    // The parent opens a text field on every begin-edit.
    dlg.onBegin = [&](int row, int column) { dlg.m_grid.EditCell(row, column); };
    user::clickItem(dlg.m_grid, 1, 1);
    CEdit* field = openEdit();
    ASSERT_NE(field, nullptr);
    const CRect c = cell(1, 1);
    // The field starts 4 pixels into the cell and is the column width less 3 wide. In the 80-pixel
    // column 1, a cell starting at x gives a field from x + 4 to x + 81, as tall as the cell.
    EXPECT_EQ(field->rectInParent(), (CRect{c.left + 4, c.top, c.left + 4 + 80 - 3, c.bottom}));
    EXPECT_EQ(field->text(), L"值2");
    EXPECT_EQ(field->sel(), (std::pair{0, 2})) << "all of the text selected";
    EXPECT_TRUE(field->font() == dlg.m_grid.font());

    // The typed text replaces the selected 值2.
    user::typeChars(L"沥青");
    user::pressKey(VK_RETURN);
    // The end-edit carries the typed text, and the host's handler wrote it into the cell.
    EXPECT_EQ(dlg.ends, (std::vector<Note>{{1, 1, L"沥青"}}));
    EXPECT_EQ(dlg.m_grid.itemText(1, 1), L"沥青");
    EXPECT_EQ(editors(), 0) << "the field is gone";
    EXPECT_EQ(CWnd::focus(), &dlg.m_grid);
    EXPECT_EQ(dlg.okClicks, 0) << "Enter went to the field, not the dialog's default button";

    user::clickItem(dlg.m_grid, 1, 1);
    ASSERT_NE(openEdit(), nullptr);
    user::typeChars(L"水泥");
    user::pressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.ends.size(), 1u) << "Esc reports nothing";
    EXPECT_EQ(dlg.m_grid.itemText(1, 1), L"沥青");
    EXPECT_EQ(editors(), 0);
    EXPECT_TRUE(dlg.isVisible()) << "Esc did not close the dialog";
}

TEST_F(SHListCtrlTest, TheTextFieldCommitsWhenTheFocusLeavesAndOnlyOneEditorIsOpen) {
    ASSERT_NE(dlg.m_grid.EditCell(0, 1), nullptr);
    user::typeChars(L"一");
    ASSERT_NE(dlg.m_grid.EditCell(2, 1), nullptr);
    // Only one editor is a child of the grid, and row 0's typed 一 was committed, not dropped.
    EXPECT_EQ(editors(), 1);
    EXPECT_EQ(dlg.ends, (std::vector<Note>{{0, 1, L"一"}})) << "opening the second ended the first";
    user::typeChars(L"三");
    // The focus moving to the note edit ends the field with a commit.
    user::click(*dlg.dlgItem(IDC_NOTE));
    EXPECT_EQ(dlg.ends.back(), (Note{2, 1, L"三"}));
    EXPECT_EQ(editors(), 0);
}

TEST_F(SHListCtrlTest, TheFocusMayVisitTheFieldsCompanionWithoutEndingTheEdit) {
    CSHInPlaceEdit* field = dlg.m_grid.EditCell(1, 1);
    ASSERT_NE(field, nullptr);
    field->SetCompanion(dlg.dlgItem(IDC_NOTE));  // a spin control beside the field, say
    user::typeChars(L"5");
    // The focus on the companion does not count as leaving the field, so no end-edit comes and the
    // editor stays.
    user::click(*dlg.dlgItem(IDC_NOTE));
    EXPECT_EQ(editors(), 1);
    EXPECT_TRUE(dlg.ends.empty());
    // The focus goes back to the field first, so clicking OK moves it to a window that is not the
    // companion.
    user::focus(*field);
    user::click(*dlg.dlgItem(IDOK));
    EXPECT_EQ(dlg.ends, (std::vector<Note>{{1, 1, L"5"}}));
    EXPECT_EQ(editors(), 0);
}

TEST_F(SHListCtrlTest, ScrollingTheListEndsTheEdit) {
    ASSERT_NE(dlg.m_grid.EditCell(0, 1), nullptr);
    user::typeChars(L"x");
    // Scrolling commits what was typed, as the end-edit carrying x shows, rather than discarding
    // it.
    user::scrollList(dlg.m_grid, 0, 20);
    EXPECT_EQ(editors(), 0);
    EXPECT_EQ(dlg.ends, (std::vector<Note>{{0, 1, L"x"}}));
}

TEST_F(SHListCtrlTest, EditorsNeedAColumnWideEnough) {
    // The text field needs a column of at least 5 pixels and the drop-down list at least 10; a
    // column past the last gives null.
    EXPECT_EQ(dlg.m_grid.EditCell(0, 3), nullptr) << "4 pixels";
    EXPECT_EQ(dlg.m_grid.EditCell(0, 7), nullptr) << "no such column";
    dlg.m_grid.setColumnWidth(3, 5);
    EXPECT_NE(dlg.m_grid.EditCell(0, 3), nullptr);
    // The focus moves from the open field back to the grid, which ends that field as any focus
    // loss does.
    dlg.m_grid.setFocus();
    dlg.m_grid.setColumnWidth(3, 9);
    EXPECT_EQ(dlg.m_grid.ShowCellList(0, 3), nullptr);
    dlg.m_grid.setColumnWidth(3, 10);
    EXPECT_NE(dlg.m_grid.ShowCellList(0, 3), nullptr);
}

TEST_F(SHListCtrlTest, ALongTextWidensTheFieldUpToTheListsRightEdge) {
    // A one-character text gives a narrow field to compare against.
    dlg.m_grid.setItemText(0, 1, L"短");
    CEdit* field = dlg.m_grid.EditCell(0, 1);
    ASSERT_NE(field, nullptr);
    const int narrow = field->rectInParent().width();
    user::typeChars(L"很长很长很长的路面结构");
    const CRect wide = field->rectInParent();
    EXPECT_GT(wide.width(), narrow);
    // While the text fits, the field's right edge is its left edge plus the text width plus 5.
    EXPECT_EQ(wide.right, textWidth(dlg.m_grid.font(), field->text()) + wide.left + 5);
    user::typeChars(L"还要再长一些还要再长一些还要再长一些");
    // Once that would pass the grid, the right edge stops 2 pixels inside the client area.
    EXPECT_EQ(field->rectInParent().right, dlg.m_grid.clientRect().right - 2);
}

TEST_F(SHListCtrlTest, TheDropDownListLiesOverTheCellAndCommitsThePick) {
    // Each begin-edit opens the list, fills it with three entries and selects 50 at index 1.
    dlg.onBegin = [&](int row, int column) {
        if (CComboBox* list = dlg.m_grid.ShowCellList(row, column)) {
            for (auto v : {L"40", L"50", L"60"}) list->addString(v);
            list->setCurSel(1);
        }
    };
    user::clickItem(dlg.m_grid, 2, 1);
    CComboBox* list = openList();
    ASSERT_NE(list, nullptr);
    const CRect c = cell(2, 1);
    const CRect placed = list->rectInParent();
    // The list covers the cell from its left and top, as wide as the 80-pixel column, with a
    // selection field one row high.
    EXPECT_EQ(placed.left, c.left);
    EXPECT_EQ(placed.width(), 80);
    EXPECT_EQ(placed.top, c.top);
    EXPECT_EQ(list->itemHeight(), c.height()) << "the selection field is a row high";
    EXPECT_EQ(list->droppedWidth(), 80);
    // The dropped height is 23 cell heights; a 16-pixel cell gives 368 pixels.
    EXPECT_EQ(list->handle()->behaviorAs<ComboBoxBehavior>()->droppedHeight, c.height() * 23) << "the cell and 22 rows";
    EXPECT_NE(list->style() & WS_VSCROLL, 0u);

    // A pick commits at once, closes the list and gives the focus back to the grid.
    user::pick(*list, L"60");
    EXPECT_EQ(dlg.ends, (std::vector<Note>{{2, 1, L"60"}}));
    EXPECT_EQ(dlg.m_grid.itemText(2, 1), L"60");
    EXPECT_EQ(editors(), 0);
    EXPECT_EQ(CWnd::focus(), &dlg.m_grid);

    user::clickItem(dlg.m_grid, 2, 1);
    ASSERT_NE(openList(), nullptr);
    // Down moves from 50 to 60, but Esc closes the list without reporting.
    user::pressKey(VK_DOWN);
    user::pressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.ends.size(), 1u) << "Esc reports nothing";
    EXPECT_EQ(editors(), 0);
    EXPECT_TRUE(dlg.isVisible());

    user::clickItem(dlg.m_grid, 2, 1);
    // From 50 again, Down selects 60 and Enter commits it without reaching the dialog's OK button.
    user::pressKey(VK_DOWN);
    user::pressKey(VK_RETURN);
    EXPECT_EQ(dlg.ends.back(), (Note{2, 1, L"60"}));
    EXPECT_EQ(dlg.okClicks, 0);
}

TEST_F(SHListCtrlTest, TheCurrentCellIsPaintedAsASunkenBoxOnceAKeyWasPressed) {
    // Painting the dialog records in its client coordinates.
    const CPoint listOrigin = dlg.m_grid.clientToScreen(CPoint{}) - dlg.clientToScreen(CPoint{});
    // Moves the cell into the dialog's client coordinates, then finds among the grid's paint
    // operations the button-face fill of exactly that rectangle. It returns that fill with all
    // that follows; an empty result means the cell was not painted as the current one.
    auto paintedBox = [&](int row, int column) {
        const CRect box = cell(row, column).offset(listOrigin);
        const RecordingSurface painted = desktop().paint(dlg);
        std::vector<PaintOp> after;  // the box's fill and what was drawn after it
        for (const PaintOp* op : painted.ofWindow(IDC_GRID)) {
            if (after.empty() && !(op->kind == PaintOp::Fill && op->rect == box && op->color == sysColor(kColorBtnFace))) continue;
            after.push_back(*op);
        }
        return after;
    };
    user::clickItem(dlg.m_grid, 1, 1);
    EXPECT_TRUE(paintedBox(1, 1).empty()) << "a click switches the highlight off";

    // A key press turns the highlight back on and moves the current cell to column 2.
    user::pressKey(VK_RIGHT);
    ASSERT_TRUE(dlg.m_grid.GetHighlight());
    const std::vector<PaintOp> ops = paintedBox(1, 2);
    ASSERT_FALSE(ops.empty());
    const CRect box = cell(1, 2).offset(listOrigin);
    std::vector<PaintOp> lines;
    for (const PaintOp& op : ops)
        if (op.kind == PaintOp::Line) lines.push_back(op);
    // Two frames of four lines each: the first four draw the outer frame from the box's corner,
    // the last four the inner frame one pixel in. The dark colours go on top and left, so the box
    // looks sunken.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0].from, box.topLeft());
    EXPECT_EQ(lines[0].color, sysColor(kColorBtnShadow)) << "outer frame, top and left";
    EXPECT_EQ(lines[2].color, sysColor(kColorBtnFace)) << "outer frame, bottom and right";
    EXPECT_EQ(lines[4].from, (CPoint{box.left + 1, box.top + 1}));
    EXPECT_EQ(lines[4].color, sysColor(kColor3dDkShadow)) << "inner frame, top and left";
    EXPECT_EQ(lines[6].color, sysColor(kColorBtnHighlight)) << "inner frame, bottom and right";
    const auto text = std::find_if(ops.begin(), ops.end(), [](const PaintOp& op) { return op.kind == PaintOp::Text; });
    ASSERT_NE(text, ops.end());
    const int space = textWidth(dlg.m_grid.font(), L" ");
    // The text is inset horizontally by two space widths and ends in an ellipsis when too long.
    EXPECT_EQ(text->rect, box.deflated(2 * space, 0));
    EXPECT_EQ(text->format & (DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS), DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
}

TEST_F(SHListCtrlTest, OwnerDrawnRowsUseTheirColoursAndCentredTexts) {
    // Owner drawing covers two columns, row 1 draws its texts red, and row 0 is selected.
    dlg.m_owner.SetOwnerDrawColumns(2);
    dlg.m_owner.SetRowColor(1, RGB(200, 0, 0));
    dlg.m_owner.setItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(dlg.m_owner.rowHeight(), 18) << "the row height it reports";
    const RecordingSurface painted = desktop().paint(dlg);
    std::vector<const PaintOp*> rows, texts;
    for (const PaintOp* op : painted.ofWindow(IDC_OWNERGRID)) {
        // Row backgrounds are the fills exactly 18 pixels high; the texts are the four cell
        // strings.
        if (op->kind == PaintOp::Fill && op->rect.height() == 18) rows.push_back(op);
        if (op->kind == PaintOp::Text && (op->text == L"行1" || op->text == L"行2" || op->text == L"甲")) texts.push_back(op);
    }
    ASSERT_EQ(rows.size(), 2u);
    // The selected row fills with the button face, the other with the highlight colour.
    EXPECT_EQ(rows[0]->color, sysColor(kColorBtnFace)) << "the selected row";
    EXPECT_EQ(rows[1]->color, sysColor(kColorHighlight));
    ASSERT_EQ(texts.size(), 4u);
    // Texts come in row order, two per row, so the first holds the default black and the third row
    // 1's colour.
    EXPECT_EQ(texts[0]->color, RGB(0, 0, 0));
    EXPECT_EQ(texts[2]->color, RGB(200, 0, 0));
    EXPECT_EQ(texts[1]->format & (DT_CENTER | DT_SINGLELINE | DT_VCENTER), DT_CENTER | DT_SINGLELINE | DT_VCENTER);
}

TEST_F(SHListCtrlTest, ARowTipShowsOverTheFirstColumnAndGoesWhenTheMouseLeaves) {
    // Row 1 gets the only tip set here.
    dlg.m_grid.SetRowTip(1, L"道路的编码");
    CTitleTip2& tip = dlg.m_grid.GetTitleTip();
    user::moveMouse(dlg.m_grid.clientToScreen(cell(0, 0).center()));
    EXPECT_FALSE(tip.IsShowing()) << "row 0 has no tip";
    user::moveMouse(dlg.m_grid.clientToScreen(cell(1, 1).center()));
    EXPECT_FALSE(tip.IsShowing()) << "not the first column";

    user::moveMouse(dlg.m_grid.clientToScreen(cell(1, 0).center()));
    ASSERT_TRUE(tip.IsShowing());
    const CRect label = dlg.m_grid.clientToScreen(cell(1, 0));
    // The tip lies over the first column's label, as tall as the row and 3 pixels wider than its
    // text.
    EXPECT_EQ(tip.windowRect(), CRect::fromSize(label.left, label.top, textWidth(dlg.m_grid.font(), L"道路的编码") + 3, label.height()));
    EXPECT_EQ(tip.text(), L"道路的编码");
    // While shown, the tip holds the mouse capture; moving the pointer off the row hides it and
    // releases the capture.
    EXPECT_EQ(CWnd::capture(), &tip);
    EXPECT_TRUE(tip.exStyle() & WS_EX_TOPMOST);

    user::moveMouse(dlg.m_grid.clientToScreen(cell(2, 1).center()));
    EXPECT_FALSE(tip.IsShowing());
    EXPECT_EQ(CWnd::capture(), nullptr);

    // A click on the tip hides it and reaches the list under it.
    user::moveMouse(dlg.m_grid.clientToScreen(cell(1, 0).center()));
    ASSERT_TRUE(tip.IsShowing());
    dlg.begins.clear();
    user::clickItem(dlg.m_grid, 1, 0);
    EXPECT_FALSE(tip.IsShowing());
    // The begin-edit for row 1, column 0 carries the label text 属性2.
    EXPECT_EQ(dlg.begins, (std::vector<Note>{{1, 0, L"属性2"}}));
}

TEST_F(SHListCtrlTest, HeaderTooltipsFollowAColumnResize) {
    ASSERT_TRUE(dlg.m_grid.SetHeaderTip(1, L"属性的值"));
    ASSERT_TRUE(dlg.m_grid.SetHeaderTip(2, L"备注"));
    CHeaderCtrl* header = dlg.m_grid.headerCtrl();
    // Column 2's header rectangle before the resize; widening column 1 from 80 to 100 shifts it 20
    // pixels right.
    const CRect second = *header->itemRect(2);
    user::resizeColumn(dlg.m_grid, 1, 100);
    EXPECT_EQ(*header->itemRect(2), second.offset(20, 0));

    // The tip of column 2 shows over its new place.
    CToolTipCtrl& tips = dlg.m_grid.GetToolTip();
    user::moveMouse(header->clientToScreen(header->itemRect(2)->center()));
    // A tooltip shows only after the pointer rests: the first move starts the wait, and the
    // second, 600 milliseconds later, lets the tip appear.
    user::advanceTime(600);
    user::moveMouse(header->clientToScreen(header->itemRect(2)->center()));
    EXPECT_EQ(tips.visibleText(), std::optional<std::wstring>(L"备注"));
    // Five pixels left of column 1's new right edge lies 95 pixels into it, in the 20 pixels that
    // belonged to column 2 before. The tip there shows that the tool rectangles moved with the
    // columns.
    user::moveMouse(header->clientToScreen(CPoint{header->itemRect(1)->right - 5, 5}));
    user::advanceTime(600);
    user::moveMouse(header->clientToScreen(CPoint{header->itemRect(1)->right - 5, 5}));
    EXPECT_EQ(tips.visibleText(), std::optional<std::wstring>(L"属性的值")) << "the widened part of column 1";
}

// ---- the numeric mode of the text field

TEST_F(SHListCtrlTest, NumericModeValidatesTextsAndReportsOnlyRangeAndNumberErrors) {
    CSHInPlaceEdit* field = dlg.m_grid.EditCell(0, 1);
    ASSERT_NE(field, nullptr);
    // Range -10 to 100 with both ends included: -10 passes and -11 fails.
    field->SetRange(-10.0f, 100.0f);
    struct Case {
        const wchar_t* text;
        int code;
        int ownCode;
    };
    // Code 0 is a number in range, 1 out of range, 2 not a number and 3 a sign alone. Surrounding
    // spaces and exponents pass; inner spaces, an empty text and full-width digits do not. A lone
    // point, with or without a minus, gives 4 as the field's own text but 2 when given as an
    // argument.
    const Case cases[] = {
        {L"12.5", 0, 0}, {L" 7 ", 0, 0}, {L"+3", 0, 0}, {L"-10", 0, 0}, {L"1e2", 0, 0},
        {L"100.5", 1, 1}, {L"-11", 1, 1}, {L"1e9", 1, 1},
        {L"abc", 2, 2}, {L"12x", 2, 2}, {L"1 2", 2, 2}, {L"", 2, 2}, {L"１２", 2, 2},
        {L"+", 3, 3}, {L"-", 3, 3},
        {L".", 2, 4}, {L"-.", 2, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(field->Validate(c.text), c.code) << "text \"" << std::string(c.text, c.text + wcslen(c.text)) << "\"";
        field->setText(c.text);
        EXPECT_EQ(field->Validate(), c.ownCode);
    }
    EXPECT_TRUE(desktop().services().messageBoxes().empty()) << "silent unless asked";

    // Reported, each validation answers the same; a box that opens takes the focus, and the field,
    // having lost it, ends its edit and goes.
    struct Reported {
        const wchar_t* own;    // the field's own text, or
        const wchar_t* given;  // a text given to validate
        int code;
        bool boxed;
    };
    // Codes 1 and 2 open a box and the field closes; codes 3 and 4 open none and the field stays.
    const Reported reported[] = {
        {L"500", nullptr, 1, true}, {L"-.", nullptr, 4, false}, {nullptr, L"abc", 2, true}, {nullptr, L"-", 3, false}};
    for (const Reported& r : reported) {
        // Each case opens the cell again, because a box ends the edit, and sets range and
        // reporting on what EditCell returns.
        field = dlg.m_grid.EditCell(0, 1);
        ASSERT_NE(field, nullptr);
        field->SetRange(-10.0f, 100.0f);
        field->SetReportErrors(true);
        if (r.own) field->setText(r.own);
        // The answer is queued before Validate so the box it opens is dismissed.
        if (r.boxed) answerMessageBox();
        EXPECT_EQ(r.own ? field->Validate() : field->Validate(r.given), r.code);
        EXPECT_EQ(FindCellEditor(dlg.m_grid) == nullptr, r.boxed) << "code " << r.code;
    }
    const auto& boxes = desktop().services().messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    // The two boxes came from codes 1 and 2, in case order.
    EXPECT_EQ(boxes[0].text, L"Given value is out of range.\n");
    EXPECT_EQ(boxes[1].text, L"Characters must be a number.\n");
    EXPECT_EQ(boxes[1].icon(), MB_ICONSTOP);
}

TEST_F(SHListCtrlTest, NumericModeValuesKeepTheMostDecimalsSeen) {
    CSHInPlaceEdit* field = dlg.m_grid.EditCell(0, 1);
    ASSERT_NE(field, nullptr);
    float lo = 0, hi = 0;
    // A new field's range spans all finite floats and its step is 1.
    field->GetRange(lo, hi);
    EXPECT_EQ(lo, std::numeric_limits<float>::lowest());
    EXPECT_EQ(hi, std::numeric_limits<float>::max());
    EXPECT_EQ(field->GetStep(), 1.0f);

    field->SetRange(0.0f, 10.0f);
    // Within the range, SetValue writes the value and returns 1; outside it, SetValue returns 0
    // and leaves the text.
    EXPECT_EQ(field->SetValue(3.0f), 1);
    EXPECT_EQ(field->text(), L"3");
    EXPECT_EQ(field->SetValue(1.25f), 1);
    EXPECT_EQ(field->text(), L"1.25");
    // The text uses the most decimals any value has needed: 3 gives 3, 1.25 gives 1.25, and then 4
    // gives 4.00.
    EXPECT_EQ(field->SetValue(4.0f), 1);
    EXPECT_EQ(field->text(), L"4.00") << "two decimals were needed once";
    EXPECT_EQ(field->SetValue(11.0f), 0);
    EXPECT_EQ(field->text(), L"4.00");
    EXPECT_FLOAT_EQ(field->GetValue(), 4.0f);

    field->SetStep(2.5f);
    // Step(n) adds n steps: 4.00 plus 2.5 gives 6.50. Three more steps would reach 14, so the
    // value is clamped to 10.00.
    field->Step(1);
    EXPECT_EQ(field->text(), L"6.50");
    field->Step(3);
    EXPECT_EQ(field->text(), L"10.00") << "kept within the range";
    field->setText(L"x");
    EXPECT_FLOAT_EQ(field->GetValue(), 0.0f) << "no number reads as the minimum";
}
