// A list control class of the module's kind, attached to the template's list by data exchange: it
// adjusts the list when attached, handles clicks itself before the default handling, answers its
// own notifications through reflection, and draws its rows. Also multi-line edits and drop-down
// combos in a dialog, and Shift+Tab.
#include <gtest/gtest.h>

#include "host/ui/classic_names.h"
#include "host/ui/user.h"
#include "test_module.h"

using namespace host::ui;

namespace {

enum { IDD_GRID = 102, IDC_GRID = 1010, IDC_NOTES = 1011, IDC_CMB_NAME = 1012 };

class CGridCtrl : public CListCtrl {
public:
    std::vector<int> drawn;
    std::vector<std::pair<int, int>> editsAsked;  // row, column of each begin-edit it sent
    int reflectedClicks = 0;

    void PreSubclassWindow() override {
        modifyStyle(LVS_EDITLABELS, 0);
        setExtendedStyle(extendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    }
    void MeasureItem(MEASUREITEMSTRUCT& mi) override { mi.itemHeight = 18; }
    void DrawItem(DRAWITEMSTRUCT& di) override {
        drawn.push_back(static_cast<int>(di.itemId));
        di.painter->fillSolidRect(di.rcItem, (di.itemState & host::ui::kOdsSelected) ? RGB(240, 240, 240) : RGB(0, 120, 215));
    }

protected:
    // The default click selects; then the control asks its parent about editing the cell.
    void OnLButtonDown(UINT flags, CPoint point) {
        LVHITTESTINFO hit;
        hit.pt = point;
        subItemHitTest(hit);
        CListCtrl::OnLButtonDown(flags, point);
        if (hit.item < 0) return;
        NMLVDISPINFO info;
        info.hdr.from = handle();
        info.hdr.idFrom = static_cast<UINT_PTR>(id());
        info.hdr.code = LVN_BEGINLABELEDIT;
        info.item.item = hit.item;
        info.item.subItem = hit.subItem;
        editsAsked.emplace_back(hit.item, hit.subItem);
        parent()->sendMessage(WM_NOTIFY, static_cast<WPARAM>(id()), reinterpret_cast<LPARAM>(&info));
    }
    void OnClickReflect(NMHDR*, LRESULT*) { ++reflectedClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGridCtrl, CListCtrl)
    ON_WM_LBUTTONDOWN()
    ON_NOTIFY_REFLECT(NM_CLICK, &CGridCtrl::OnClickReflect)
END_MESSAGE_MAP()

class CGridDlg : public CDialog {
public:
    CGridDlg() : CDialog(IDD_GRID) {}
    CGridCtrl m_grid;
    std::wstring m_strNotes;
    std::wstring m_strName;
    int parentClicks = 0;
    std::vector<std::pair<int, int>> beginEdits;
    std::vector<int> deletedRows;
    int contextRow = -1;
    std::vector<int> widthsSeenAtEndTrack;

    bool OnInitDialog() override {
        auto* names = dlgItemAs<CComboBox>(IDC_CMB_NAME);
        for (auto n : {L"经二路", L"经一路", L"纬一路"}) names->addString(n);
        CDialog::OnInitDialog();  // attaches m_grid
        m_grid.insertColumn(0, L"属性名称", LVCFMT_CENTER, 100);
        m_grid.insertColumn(1, L"属性值", LVCFMT_CENTER, 120);
        for (int i = 0; i < 3; ++i) m_grid.insertItem(i, L"属性" + std::to_wstring(i));
        return true;
    }
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Control(pDX, IDC_GRID, m_grid);
        DDX_Text(pDX, IDC_NOTES, m_strNotes);
        DDX_CBString(pDX, IDC_CMB_NAME, m_strName);
    }

protected:
    // The grid's context menu names the clicked row; choosing its item deletes that row.
    void OnContextMenu(CWnd*, CPoint screen) {
        CMenu menu;
        if (!menu.load(301)) return;
        CMenu* popup = menu.subMenu(0);
        contextRow = m_grid.selectionMark();
        popup->modifyMenu(0, MF_BYPOSITION | MF_STRING, 32771, L"删除第" + std::to_wstring(contextRow + 1) + L"行");
        popup->trackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
    }
    void OnDeleteRow() { deletedRows.push_back(contextRow); }
    void OnEndTrack(NMHDR* hdr, LRESULT*) {
        auto* h = reinterpret_cast<NMHEADER*>(hdr);
        widthsSeenAtEndTrack = {m_grid.columnWidth(h->item), h->width};
    }
    void OnGridClick(NMHDR*, LRESULT*) { ++parentClicks; }
    void OnGridBeginEdit(NMHDR* hdr, LRESULT* result) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        beginEdits.emplace_back(info->item.item, info->item.subItem);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGridDlg, CDialog)
    ON_WM_CONTEXTMENU()
    ON_COMMAND(32771, &CGridDlg::OnDeleteRow)
    ON_NOTIFY(HDN_ENDTRACK, 0, &CGridDlg::OnEndTrack)
    ON_NOTIFY(NM_CLICK, IDC_GRID, &CGridDlg::OnGridClick)
    ON_NOTIFY(LVN_BEGINLABELEDIT, IDC_GRID, &CGridDlg::OnGridBeginEdit)
END_MESSAGE_MAP()

class GridTest : public ::testing::Test {
protected:
    DesktopGuard guard;
    uitest::CurrentModule resources;
};

TEST_F(GridTest, AModuleListClassTakesOverTheTemplatesListAndHandlesItsOwnClicks) {
    CGridDlg dlg;
    ASSERT_TRUE(dlg.create(acedGetAcadFrame())) << dlg.lastError();
    dlg.showWindow(SW_SHOW);
    ASSERT_EQ(dlg.dlgItem(IDC_GRID), &dlg.m_grid) << "the member receives the list's messages";
    EXPECT_EQ(dlg.m_grid.style() & LVS_EDITLABELS, 0u);
    EXPECT_TRUE(dlg.m_grid.extendedStyle() & LVS_EX_FULLROWSELECT);
    EXPECT_EQ(dlg.m_grid.rowHeight(), 18) << "the owner-drawn list asked its class for the row height";

    user::clickItem(dlg.m_grid, 1, 1);
    EXPECT_EQ(dlg.m_grid.nextItem(-1, LVNI_SELECTED), 1) << "the default handling ran inside the handler";
    EXPECT_EQ(dlg.m_grid.reflectedClicks, 1);
    EXPECT_EQ(dlg.parentClicks, 0) << "the reflected handler took the click";
    EXPECT_EQ(dlg.beginEdits, (std::vector<std::pair<int, int>>{{1, 1}}));

    const RecordingSurface rec = desktop().paint(dlg);
    EXPECT_EQ(dlg.m_grid.drawn, (std::vector<int>{0, 1, 2}));
    std::vector<const PaintOp*> rows;
    for (const PaintOp* op : rec.ofWindow(IDC_GRID))
        if (op->kind == PaintOp::Fill && op->rect.height() == 18) rows.push_back(op);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]->color, RGB(240, 240, 240)) << "the selected row";
    EXPECT_EQ(rows[2]->rect.top - rows[1]->rect.top, 18);
}

TEST_F(GridTest, ARightClickOpensTheContextMenuAndAColumnResizeIsToldBeforeItHappens) {
    CGridDlg dlg;
    ASSERT_TRUE(dlg.create(acedGetAcadFrame()));
    dlg.showWindow(SW_SHOW);
    answerNextMenu(32771);
    user::rightClick(dlg.m_grid, dlg.m_grid.subItemRect(2, 1, LVIR_BOUNDS)->center());
    EXPECT_EQ(dlg.deletedRows, (std::vector<int>{2}));
    ASSERT_EQ(shownMenus().size(), 1u);
    EXPECT_EQ(shownMenus()[0].items[0], L"删除第3行");
    user::rightClick(dlg.m_grid);
    EXPECT_EQ(dlg.deletedRows.size(), 1u) << "no answer queued: the menu was dismissed";

    user::resizeColumn(dlg.m_grid, 1, 150);
    EXPECT_EQ(dlg.widthsSeenAtEndTrack, (std::vector<int>{120, 150})) << "the old width while the end is told";
    EXPECT_EQ(dlg.m_grid.columnWidth(1), 150);
    EXPECT_EQ(dlg.m_grid.headerCtrl()->itemRect(1), (Rect{100, 0, 250, dlg.m_grid.headerCtrl()->clientRect().height()}));
}

TEST_F(GridTest, MultiLineEditsTakeEnterAndDropDownCombosTakeTyping) {
    CGridDlg dlg;
    dlg.m_strName = L"经一";
    desktop().onNextModal([&](CWnd&) {
        EXPECT_EQ(dlg.dlgItem(IDC_CMB_NAME)->text(), L"经一路") << "shown by the first entry beginning with the text";
        user::typeInto(*dlg.dlgItem(IDC_NOTES), L"第一行");
        user::pressKey(VK_RETURN);
        user::typeChars(L"第二行");
        EXPECT_FALSE(dlg.hasEnded()) << "Enter went into the multi-line edit";
        user::pressKey(VK_TAB);
        EXPECT_EQ(CWnd::focus(), dlg.dlgItem(IDC_CMB_NAME));
        user::pressKey(VK_TAB, {VK_SHIFT});
        EXPECT_EQ(CWnd::focus(), dlg.dlgItem(IDC_NOTES));
        user::typeInto(*dlg.dlgItem(IDC_CMB_NAME), L"新路");
        user::click(*dlg.dlgItem(IDOK));
    });
    EXPECT_EQ(dlg.doModal(), IDOK);
    EXPECT_EQ(dlg.m_strNotes, L"第一行\r\n第二行");
    EXPECT_EQ(dlg.m_strName, L"新路");
}

}  // namespace

namespace {

// A board sub-dialog inside a host dialog is one of its controls as far as keys go.
TEST_F(GridTest, AChildDialogLendsItsTabStopsAndLeavesEnterToItsHostDialog) {
    DialogTemplate board;
    board.cx = 166;
    board.cy = 40;
    board.style = WS_CHILD | WS_VISIBLE | DS_CONTROL;
    board.font = Font::points(L"宋体", 9);
    DialogItemTemplate edit;
    edit.className = L"Edit";
    edit.id = 2001;
    edit.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER;
    edit.x = 7;
    edit.y = 7;
    edit.cx = 40;
    edit.cy = 14;
    board.items.push_back(edit);

    CGridDlg host;
    CDialog boardDlg;
    desktop().onNextModal([&](CWnd&) {
        ASSERT_TRUE(boardDlg.createIndirect(board, &host));
        user::focus(*host.dlgItem(IDCANCEL));
        user::pressKey(VK_TAB);
        ASSERT_EQ(CWnd::focus(), boardDlg.dlgItem(2001)) << "the board's edit follows the host's last tab stop";
        user::typeChars(L"3.5");
        user::pressKey(VK_RETURN);
        EXPECT_FALSE(boardDlg.hasEnded()) << "the board did not take Enter for itself";
    });
    EXPECT_EQ(host.doModal(), IDOK) << "Enter pressed the host's default button";
    EXPECT_FALSE(boardDlg.handle()) << "the board went with its host";
}

}  // namespace
