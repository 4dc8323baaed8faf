// PlanBase's grid list: cell types, the list type, and in-place editing reported to its dialog,
// including a dialog that refuses a text and keeps the user in the cell.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addon/planbase/ui/ks_listctrl.h"
#include "dialog_testing.h"
#include "host/ui/user.h"
#include "host_session.h"

using namespace host::ui;
using host::testing::answerMessageBox;

namespace {

// These ids must match the script, which writes the control ids as plain numbers.
enum { IDD_KSHOST = 100, IDC_KSGRID = 1001, IDC_APPLY = 1002 };

// The list view is declared with LVS_EDITLABELS; the type test checks that the grid clears it.
constexpr const char* kScript = R"rc(
#define IDD_KSHOST 100
IDD_KSHOST DIALOGEX 0, 0, 220, 160
STYLE DS_SETFONT | WS_POPUP | WS_CAPTION
FONT 9, "宋体"
BEGIN
    CONTROL "", 1001, "ListView", LVS_REPORT | LVS_EDITLABELS | WS_BORDER | WS_TABSTOP, 7, 7, 206, 120
    PUSHBUTTON "应用", 1002, 7, 135, 50, 14
    DEFPUSHBUTTON "确定", IDOK, 163, 135, 50, 14
END
)rc";

// One end-edit notification as the host received it, recorded before it is accepted or refused.
struct Ended {
    int row, column;
    std::wstring text;
    friend bool operator==(const Ended&, const Ended&) = default;
};

// Hosts the grid, records every end-edit, counts Apply clicks and, when refuseLetters is set,
// refuses texts holding anything but digits.
class KsHost : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    KsHost() : CDialog(IDD_KSHOST) {}
    CKs_Listctrl m_grid;
    std::vector<Ended> ended;
    int applied = 0;
    bool refuseLetters = false;

    // Row r makes column 0 read-only, and columns 1 to r+1, capped at column 2, editable with text
    // "1" plus the column. So row 0 gets 11, and rows 1 and 2 get 11 and 12. Row 0's column 2 gets
    // no type at all.
    bool OnInitDialog() override {
        CDialog::OnInitDialog();
        m_grid.SetRowHeight(30);
        m_grid.SetListCtrlType(65);
        for (int c = 0; c < 3; ++c) m_grid.insertColumn(c, std::to_wstring(c), LVCFMT_LEFT, 60);
        for (int r = 0; r < 3; ++r) {
            m_grid.insertItem(r, L"r" + std::to_wstring(r));
            m_grid.SetCellType(r, 0, CKs_Listctrl::kCellReadOnly);
            for (int c = 1; c <= r + 1 && c < 3; ++c) {
                m_grid.setItemText(r, c, L"1" + std::to_wstring(c));
                m_grid.SetCellType(r, c, CKs_Listctrl::kCellEdit);
            }
        }
        return true;
    }
    void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, IDC_KSGRID, m_grid); }

protected:
    // Every notification is recorded before the check, so refused texts appear in ended too. Any
    // character other than a digit counts as a letter, so an empty text is accepted. A refusal
    // shows the box, reopens the same cell holding the refused text and returns 0, which keeps the
    // old cell text. Returning 1 lets the grid store the text, since this handler writes nothing
    // itself.
    void OnEndEdit(NMHDR* hdr, LRESULT* result) {
        const auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        const std::wstring text = info->item.text;
        ended.push_back({info->item.item, info->item.subItem, text});
        const bool letters = text.find_first_not_of(L"0123456789") != std::wstring::npos;
        if (refuseLetters && letters) {
            messageBox(L"当前项目必须是数字", {}, MB_ICONSTOP);
            m_grid.EditCell(info->item.item, info->item.subItem, text);
            *result = 0;
            return;
        }
        *result = 1;
    }
    // Counts clicks that actually reached the button.
    void OnApply() { ++applied; }
};

BEGIN_MESSAGE_MAP(KsHost, CDialog)
ON_NOTIFY(LVN_ENDLABELEDIT, IDC_KSGRID, &KsHost::OnEndEdit)
ON_BN_CLICKED(IDC_APPLY, &KsHost::OnApply)
END_MESSAGE_MAP()

class KsListctrlTest : public ::testing::Test {
protected:
    // The resource handle is pushed only around create, so the template IDD_KSHOST is found in the
    // script loaded here. The dialog is created modeless and shown so clicks and keys reach it.
    KsListctrlTest() {
        resources_ = host::ModuleInstance::load(L"kstest", "ks.rc", [](std::string_view name) -> std::optional<std::string> {
            if (name == "ks.rc") return std::string(kScript);
            return std::nullopt;
        });
        host::acDocManagerPtr()->pushResourceHandle(resources_.get());
        EXPECT_TRUE(dlg.create(acedGetAcadFrame())) << dlg.lastError();
        host::acDocManagerPtr()->popResourceHandle();
        dlg.showWindow(SW_SHOW);
    }
    // The in-place field holds the focus while open, so this is null when no field is open.
    CEdit* field() { return dynamic_cast<CKsInPlaceEdit*>(CWnd::focus()); }

    DesktopGuard guard_;
    host::testing::HostSession host_;
    std::unique_ptr<host::ModuleInstance> resources_;
    KsHost dlg;
};

}  // namespace

TEST_F(KsListctrlTest, ListType65IsAGridWithLinesAndRowsOfTheGivenHeight) {
    EXPECT_EQ(dlg.m_grid.GetListCtrlType(), 65);
    EXPECT_TRUE(dlg.m_grid.extendedStyle() & LVS_EX_GRIDLINES);
    EXPECT_EQ(dlg.m_grid.style() & LVS_EDITLABELS, 0u) << "cells are edited by the grid, not as labels";
    EXPECT_EQ(dlg.m_grid.rowHeight(), 30);
    EXPECT_EQ(dlg.m_grid.GetCellType(1, 2), CKs_Listctrl::kCellEdit);
    EXPECT_EQ(dlg.m_grid.GetCellType(0, 2), CKs_Listctrl::kCellReadOnly) << "a cell without a type";
}

TEST_F(KsListctrlTest, OnlyEditableCellsOpenTheFieldAndTheAcceptedTextStays) {
    // Row 0's column 2 has no cell type, and column 0 is read-only in every row.
    user::clickItem(dlg.m_grid, 0, 2);
    EXPECT_EQ(field(), nullptr) << "right of the diagonal";
    user::clickItem(dlg.m_grid, 1, 0);
    EXPECT_EQ(field(), nullptr) << "the width column";

    user::clickItem(dlg.m_grid, 1, 2);
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), L"12");
    // The field opens holding 12 and the typed 25 replaces it, so the accepted text is exactly 25.
    user::typeChars(L"25");
    user::pressKey(VK_RETURN);
    EXPECT_EQ(dlg.ended, (std::vector<Ended>{{1, 2, L"25"}}));
    EXPECT_EQ(dlg.m_grid.itemText(1, 2), L"25");
    EXPECT_FALSE(dlg.m_grid.IsEditing());

    user::clickItem(dlg.m_grid, 1, 1);
    user::typeChars(L"99");
    // Esc sends no end-edit, so ended keeps one entry and the cell keeps 11.
    user::pressKey(VK_ESCAPE);
    EXPECT_EQ(dlg.ended.size(), 1u);
    EXPECT_EQ(dlg.m_grid.itemText(1, 1), L"11");
}

TEST_F(KsListctrlTest, ARefusedTextKeepsTheUserInTheCell) {
    dlg.refuseLetters = true;
    user::clickItem(dlg.m_grid, 2, 1);
    // The answer is queued before the key that raises the box, so the box is dismissed as it
    // opens.
    user::typeChars(L"abc");
    answerMessageBox();
    user::pressKey(VK_RETURN);
    // The refusal reopened the editor on row 2, column 1.
    ASSERT_EQ(dlg.m_grid.GetEditingCell(), (std::pair{2, 1})) << "opened again on the same cell";
    ASSERT_NE(field(), nullptr);
    EXPECT_EQ(field()->text(), L"abc") << "with the refused text to correct";
    EXPECT_EQ(dlg.m_grid.itemText(2, 1), L"11");

    // A click elsewhere in the grid is refused the same way and opens nothing else.
    answerMessageBox();
    user::clickItem(dlg.m_grid, 2, 2);
    EXPECT_EQ(dlg.m_grid.GetEditingCell(), (std::pair{2, 1}));
    // So is a button: its click does not happen while the text is refused.
    answerMessageBox();
    user::click(*dlg.dlgItem(IDC_APPLY));
    EXPECT_EQ(dlg.applied, 0);
    EXPECT_EQ(dlg.m_grid.GetEditingCell(), (std::pair{2, 1}));
    EXPECT_EQ(CWnd::capture(), nullptr) << "the button let the mouse go";
    // Each refusal raised one box: Enter, the click on another cell and the button click make
    // three.
    EXPECT_EQ(desktop().services().messageBoxes().size(), 3u);

    // typeInto replaces the field's whole text with digits, so the next end-edit is accepted.
    user::typeInto(*field(), L"15");
    // One click both ends the edit, now accepted, and fires the button.
    user::click(*dlg.dlgItem(IDC_APPLY));
    EXPECT_EQ(dlg.applied, 1) << "the button works again once the text is accepted";
    EXPECT_EQ(dlg.m_grid.itemText(2, 1), L"15");
    EXPECT_FALSE(dlg.m_grid.IsEditing());
    EXPECT_EQ(CWnd::capture(), nullptr);
}

TEST_F(KsListctrlTest, EndEditClosesTheFieldAndAListWithoutCellEditingEditsNothing) {
    // EditCell returns the opened field, or null when the cell cannot be edited.
    ASSERT_NE(dlg.m_grid.EditCell(1, 1), nullptr);
    user::typeChars(L"7");
    // EndEdit without an argument commits the typed text and gives the focus back to the grid.
    dlg.m_grid.EndEdit();
    EXPECT_FALSE(dlg.m_grid.IsEditing());
    EXPECT_EQ(dlg.m_grid.itemText(1, 1), L"7");
    EXPECT_EQ(CWnd::focus(), &dlg.m_grid);

    ASSERT_NE(dlg.m_grid.EditCell(1, 1), nullptr);
    user::typeChars(L"8");
    // EndEdit(true) discards what was typed, leaving the 7 committed before.
    dlg.m_grid.EndEdit(true);
    EXPECT_EQ(dlg.m_grid.itemText(1, 1), L"7");

    // This list type gives no cell editing: EditCell returns null and a click opens no field.
    dlg.m_grid.SetListCtrlType(CKs_Listctrl::kTypeGridLines);
    EXPECT_EQ(dlg.m_grid.EditCell(1, 1), nullptr);
    user::clickItem(dlg.m_grid, 1, 1);
    EXPECT_FALSE(dlg.m_grid.IsEditing());
}
