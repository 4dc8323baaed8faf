// The host's side of the framework: services answered by policy, the command line window, the host
// windows, the editor-command bracket, dragging by a caption, capture, label editing in a list and
// a view attached to the desktop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host/db/documents.h"
#include "host/ui/classic_names.h"
#include "host/ui/user.h"
#include "sample_dialog.h"
#include "test_module.h"

using namespace host::ui;

namespace {

class HostTest : public ::testing::Test {
protected:
    DesktopGuard guard;
};

TEST_F(HostTest, MessageBoxesAreRecordedAndAnsweredByQueueOrPolicy) {
    Services& s = desktop().services();
    s.setMessageBoxPolicy(Services::Policy::DefaultButton);
    EXPECT_EQ(host::ui::messageBox(L"配置文件读取失败!", {}, MB_ICONSTOP), IDOK);
    EXPECT_EQ(host::ui::messageBox(L"确定要恢复默认值吗？", L"提示", MB_YESNO | MB_ICONSTOP), IDYES) << "the default button";
    EXPECT_EQ(host::ui::messageBox(L"保存?", L"提示", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    user::answerNextMessageBox(IDNO);
    EXPECT_EQ(host::ui::messageBox(L"确定要恢复默认值吗？", L"提示", MB_YESNO), IDNO);
    user::answerNextMessageBox(IDRETRY);
    EXPECT_THROW(host::ui::messageBox(L"x", {}, MB_OK), FrameworkError) << "a button the box does not have";
    ASSERT_EQ(s.messageBoxes().size(), 4u);
    EXPECT_EQ(s.messageBoxes()[0].caption, L"RoadDesignUI");
    EXPECT_EQ(s.messageBoxes()[0].icon(), MB_ICONSTOP);
    EXPECT_EQ(s.messageBoxes()[3].answer, IDNO);
    s.setMessageBoxPolicy(Services::Policy::Fail);
    EXPECT_THROW(host::ui::messageBox(L"unexpected"), UndrivenModalError);
}

// A panel that writes down its fields' focus notifications, and when message boxes open.
class CFocusLog : public CWnd {
public:
    std::vector<std::string> log;
    bool OnCommand(WPARAM w, LPARAM l) override {
        if (HIWORD(w) == EN_SETFOCUS) log.push_back(std::to_string(LOWORD(w)) + ":setfocus");
        if (HIWORD(w) == EN_KILLFOCUS) log.push_back(std::to_string(LOWORD(w)) + ":killfocus");
        return CWnd::OnCommand(w, l);
    }
};

TEST_F(HostTest, AMessageBoxTakesTheFocusFromTheFieldAndGivesItBackWhenItCloses) {
    CFocusLog panel;
    ASSERT_TRUE(panel.create(L"Window", L"", WS_POPUP | WS_VISIBLE, {100, 100, 400, 300}, nullptr, 0));
    CEdit field;
    ASSERT_TRUE(field.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 10, 100, 30}, &panel, 7));
    user::focus(field);
    panel.log.clear();
    Services& s = desktop().services();
    s.messageBoxHandler = [&](const MessageBoxRecord& box) {
        panel.log.push_back(CWnd::focus() ? "box over a focused window" : "box");
        if (box.text == L"外") host::ui::messageBox(L"内");  // a box opened from a box
        return IDOK;
    };
    field.messageBox(L"外");
    EXPECT_EQ(panel.log, (std::vector<std::string>{"7:killfocus", "box", "box", "7:setfocus"}));
    EXPECT_EQ(CWnd::focus(), &field);

    // A box that fails still gives the focus back; one over a field hidden meanwhile does not.
    s.messageBoxHandler = nullptr;
    s.setMessageBoxPolicy(Services::Policy::Fail);
    EXPECT_THROW(field.messageBox(L"unexpected"), UndrivenModalError);
    EXPECT_EQ(CWnd::focus(), &field);
    s.messageBoxHandler = [&](const MessageBoxRecord&) {
        field.showWindow(SW_HIDE);
        return IDOK;
    };
    panel.log.clear();
    field.messageBox(L"隐藏");
    EXPECT_EQ(CWnd::focus(), nullptr);
    EXPECT_EQ(panel.log, (std::vector<std::string>{"7:killfocus"}));
}

TEST_F(HostTest, FileDialogsAddTheDefaultExtensionAndAskBeforeOverwriting) {
    const auto dir = std::filesystem::temp_directory_path() / "rdui_ui_file_dialog";
    std::filesystem::create_directories(dir);
    const auto existing = dir / "jckdata.ss";
    std::ofstream(existing) << "x";

    CFileDialog open(TRUE, L"ss", L"", OFN_HIDEREADONLY, L"Vela CrossData|*.ss");
    EXPECT_EQ(open.doModal(), IDCANCEL) << "nobody answered: cancelled";
    user::answerNextFileDialog((dir / "other").wstring());
    EXPECT_EQ(open.doModal(), IDOK);
    EXPECT_EQ(open.fileName(), L"other.ss");
    EXPECT_EQ(open.fileExt(), L"ss");

    CFileDialog save(FALSE, L"ss", L"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"Vela CrossData File As (*.ss)|*.ss||");
    user::answerNextFileDialog(existing.wstring());
    user::answerNextMessageBox(IDNO);
    user::answerNextFileDialog((dir / "new").wstring());
    EXPECT_EQ(save.doModal(), IDOK);
    EXPECT_EQ(save.pathName(), (dir / "new.ss").wstring()) << "refused to replace, then chose another name";
    const auto& records = desktop().services().fileDialogs();
    ASSERT_EQ(records.size(), 3u);
    const auto filters = records[2].request.filters();
    ASSERT_EQ(filters.size(), 1u);
    EXPECT_EQ(filters[0].second, L"*.ss");
    EXPECT_NE(desktop().services().messageBoxes().back().text.find(L"已存在"), std::wstring::npos);

    EXPECT_TRUE(desktop().services().openWithDesktop(L"C:/help/Road.chm"));
    EXPECT_EQ(desktop().services().openedFiles().at(0).verb, L"open");
    std::filesystem::remove_all(dir);
}

TEST_F(HostTest, CharactersPostedToTheCommandLineReachItsHookInOrder) {
    std::wstring typed;
    desktop().setCommandLineHook([&](wchar_t c) { typed += c; });
    CWnd* line = acedGetAcadTextCmdLine();
    ASSERT_TRUE(line);
    line->postMessage(WM_CHAR, L'T');
    line->postMessage(WM_CHAR, 10);
    EXPECT_TRUE(typed.empty()) << "posted, not yet delivered";
    desktop().processPosted();
    EXPECT_EQ(typed, L"T\n");
}

TEST_F(HostTest, TheDrawingViewExistsOnlyWhileADocumentIsOpen) {
    auto* docs = host::acDocManagerPtr();
    docs->closeAll();
    EXPECT_FALSE(acedGetAcadDwgView());
    host::Document& doc = docs->open(L"Drawing1.dxf");
    desktop().setMainWindowRect({0, 0, 1600, 900});
    desktop().setDrawingViewRect({100, 80, 1500, 800});
    ASSERT_TRUE(acedGetAcadDwgView());
    EXPECT_EQ(acedGetAcadDwgView()->windowRect(), (Rect{100, 80, 1500, 800}));
    EXPECT_EQ(acedGetAcadFrame()->windowRect(), (Rect{0, 0, 1600, 900}));
    docs->close(doc);
    EXPECT_FALSE(acedGetAcadDwgView());
}

// A borderless panel with a caption strip of its own, dragged by it, that tells where it moved.
class CPanel : public CDialog {
public:
    std::vector<Point> moves;
    LRESULT OnNcHitTest(CPoint p) {
        const CPoint client = screenToClient(p);
        return client.y >= 1 && client.y < 13 ? HTCAPTION : CDialog::OnNcHitTest(p);
    }
    void OnMove(int x, int y) { moves.push_back({x, y}); }
    LRESULT OnCursorInside(WPARAM, LPARAM) { return 1; }  // a private message answered
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPanel, CDialog)
    ON_WM_NCHITTEST()
    ON_WM_MOVE()
    ON_MESSAGE(0x7101, &CPanel::OnCursorInside)
END_MESSAGE_MAP()

TEST_F(HostTest, APanelIsDraggedByItsCaptionAndToldWhereItMoved) {
    DialogTemplate t;
    t.cx = 100;
    t.cy = 80;
    t.style = WS_POPUP | WS_VISIBLE;
    t.font = Font::points(L"宋体", 9);
    CPanel panel;
    ASSERT_TRUE(panel.createIndirect(t, acedGetAcadFrame()));
    panel.moveWindow(200, 200, 150, 120);
    panel.moves.clear();
    user::dragCaption(panel, {250, 205}, {300, 255});
    EXPECT_EQ(panel.windowRect(), (Rect{250, 250, 400, 370}));
    EXPECT_EQ(panel.moves, (std::vector<Point>{{250, 250}}));
    EXPECT_THROW(user::dragCaption(panel, {300, 300}, {310, 310}), UserActionError) << "not on the caption";
    EXPECT_EQ(panel.sendMessage(0x7101), 1);
    EXPECT_EQ(panel.sendMessage(0x7102), 0) << "no handler: the default answer";
}

TEST_F(HostTest, TheEditorCommandBracketHidesTheDialogAndLetsTheMainWindowTakeInput) {
    uitest::CurrentModule resources;
    struct CPickDlg : CAcUiDialog {
        CPickDlg() : CAcUiDialog(101) {}
    } dlg;
    bool hiddenWhilePicking = false, mainEnabledWhilePicking = false;
    desktop().onNextModal([&](CWnd&) {
        dlg.beginEditorCommand();
        hiddenWhilePicking = !dlg.isVisible();
        mainEnabledWhilePicking = acedGetAcadFrame()->isEnabled() && CWnd::focus() == acedGetAcadFrame();
        dlg.completeEditorCommand();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_FALSE(acedGetAcadFrame()->isEnabled()) << "the owner of a modal dialog is disabled again";
        EXPECT_TRUE(dlg.isChild(CWnd::focus()));
        user::pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.doModal(), IDCANCEL);
    EXPECT_TRUE(hiddenWhilePicking);
    EXPECT_TRUE(mainEnabledWhilePicking);
}

// A list's parent answering label edits: begin refused for row 1, end kept unless cancelled.
class CGridParent : public CWnd {
public:
    std::vector<std::wstring> ends;
    int clicks = 0;
    void OnBeginEdit(NMHDR* hdr, LRESULT* result) {
        *result = reinterpret_cast<NMLVDISPINFO*>(hdr)->item.item == 1;
    }
    void OnEndEdit(NMHDR* hdr, LRESULT* result) {
        auto* info = reinterpret_cast<NMLVDISPINFO*>(hdr);
        ends.push_back(info->item.text ? info->item.text : L"<cancelled>");
        *result = TRUE;
    }
    void OnClick(NMHDR*, LRESULT*) { ++clicks; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CGridParent, CWnd)
    ON_NOTIFY(LVN_BEGINLABELEDIT, 77, &CGridParent::OnBeginEdit)
    ON_NOTIFY(LVN_ENDLABELEDIT, 77, &CGridParent::OnEndEdit)
    ON_NOTIFY(NM_CLICK, 77, &CGridParent::OnClick)
END_MESSAGE_MAP()

TEST_F(HostTest, ListLabelEditingAsksTheParentAndEndsWithEnterOrEsc) {
    CGridParent parent;
    ASSERT_TRUE(parent.create(L"Window", L"", WS_POPUP | WS_VISIBLE, {0, 0, 400, 300}, nullptr, 0));
    CListCtrl list;
    ASSERT_TRUE(list.create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_EDITLABELS, {0, 0, 300, 200}, &parent, 77));
    list.insertColumn(0, L"属性值", LVCFMT_LEFT, 120);
    list.insertItem(0, L"A");
    list.insertItem(1, L"B");
    EXPECT_FALSE(list.editLabel(1)) << "the parent refused";
    user::clickItem(list, 0);
    user::clickItem(list, 0);  // a click on the label of the selected item edits it
    ASSERT_TRUE(list.editControl());
    user::typeChars(L"新值");
    user::pressKey(VK_RETURN);
    EXPECT_EQ(list.itemText(0, 0), L"新值");
    ASSERT_TRUE(list.editLabel(0));
    user::typeChars(L"丢弃");
    user::pressKey(VK_ESCAPE);
    EXPECT_EQ(list.itemText(0, 0), L"新值");
    EXPECT_EQ(parent.ends, (std::vector<std::wstring>{L"新值", L"<cancelled>"}));
    EXPECT_FALSE(list.editControl());
    EXPECT_EQ(parent.clicks, 2);
}

class CTracker : public CWnd {
public:
    std::vector<Point> seen;
    void OnMouseMove(UINT, CPoint p) { seen.push_back(p); }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTracker, CWnd)
    ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

TEST_F(HostTest, CaptureSendsTheMouseToTheCapturingWindow) {
    CTracker a;
    CWnd b;
    ASSERT_TRUE(a.create(L"Window", L"", WS_POPUP | WS_VISIBLE, {0, 0, 100, 100}, nullptr, 0));
    ASSERT_TRUE(b.create(L"Window", L"", WS_POPUP | WS_VISIBLE, {500, 500, 600, 600}, nullptr, 0));
    user::moveMouse({550, 550});
    EXPECT_TRUE(a.seen.empty());
    a.setCapture();
    user::moveMouse({550, 550});
    EXPECT_EQ(a.seen, (std::vector<Point>{{550, 550}})) << "in the capturing window's coordinates";
    CWnd::releaseCapture();
    EXPECT_EQ(desktop().cursorPos(), (Point{550, 550}));
}

// A view attached to the desktop sees windows come, change and go.
struct CountingView : ViewObserver {
    int created = 0, destroyed = 0, texts = 0, modal = 0;
    void windowCreated(WindowHandle) override { ++created; }
    void windowDestroyed(WindowHandle) override { ++destroyed; }
    void windowChanged(WindowHandle, Change c) override { texts += c == Change::Text; }
    void modalStarted(WindowHandle) override { ++modal; }
};

TEST_F(HostTest, AnAttachedViewMirrorsEveryWindowOfADialog) {
    uitest::CurrentModule resources;
    CountingView view;
    desktop().addView(&view);
    uitest::CWidthDlg dlg;
    desktop().onNextModal([&](CWnd&) {
        user::typeInto(*dlg.dlgItem(1000), L"ab");
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    dlg.doModal();
    EXPECT_EQ(view.created, 1 + 13) << "the dialog and its controls";
    EXPECT_EQ(view.destroyed, view.created);
    EXPECT_GE(view.texts, 2);
    EXPECT_EQ(view.modal, 1);
    desktop().removeView(&view);
}

}  // namespace
