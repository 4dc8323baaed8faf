// The panel base: caption bar, snapping to the drawing view and main window, auto collapse, frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "host/ui/user.h"
#include "host_session.h"
#include "module/frame/flax_dlg.h"

using namespace host::ui;

namespace {

constexpr int IDD_TEST_PANEL = 100, IDC_GROUP_NAME = 1001, IDC_EDIT_NAME = 1002, IDC_GROUP_TYPE = 1003, IDC_CHECK_MARK = 1004;

class TestPanel : public CFlaxDlg {
    DECLARE_MESSAGE_MAP()
public:
    explicit TestPanel(CWnd* parent = nullptr) : CFlaxDlg(IDD_TEST_PANEL, parent) {}
    int helpRequests = 0;
    int helpControl = 0;
    int closeRequests = 0;
    vela::CFlaxFrm nameFrame;

protected:
    BOOL OnHelpInfo(HELPINFO* info) {
        ++helpRequests;
        helpControl = info->ctrlId;
        return TRUE;
    }
    void OnClose() { ++closeRequests; }
};

BEGIN_MESSAGE_MAP(TestPanel, CFlaxDlg)
ON_WM_HELPINFO()
ON_WM_CLOSE()
END_MESSAGE_MAP()

class FlaxDlgTest : public ::testing::Test {
protected:
    FlaxDlgTest() {
        resources_ = host::ModuleInstance::load(L"test", "test_panel.rc", directorySource(TEST_RESOURCE_DIR));
        desktop().setMainWindowRect({0, 0, 1600, 1000});
        desktop().setDrawingViewRect({100, 100, 1500, 900});
    }

    // Creates the panel with its top-left corner at the screen point.
    TestPanel& open(Point at) {
        host::acDocManagerPtr()->pushResourceHandle(resources_.get());
        panel_ = std::make_unique<TestPanel>();
        const bool created = panel_->Create(nullptr);
        host::acDocManagerPtr()->popResourceHandle();
        EXPECT_TRUE(created) << panel_->lastError();
        const Rect r = panel_->windowRect();
        panel_->moveWindow(r.movedTo(at.x, at.y));
        panel_->showWindow(SW_SHOW);  // as the command module shows a panel it created
        return *panel_;
    }

    // Drags the panel by its caption bar so that its top-left corner lands on the point.
    void dragTo(TestPanel& panel, Point to) {
        const Rect r = panel.windowRect();
        const Point grip = panel.clientToScreen(panel.GetDragArea().center());
        user::dragCaption(panel, grip, grip + Point{to.x - r.left, to.y - r.top});
    }

    DesktopGuard desktopGuard_;
    host::testing::HostSession host_;
    std::unique_ptr<host::ModuleInstance> resources_;
    std::unique_ptr<TestPanel> panel_;
};

}  // namespace

TEST_F(FlaxDlgTest, OpensAsABorderlessPanelWithItsCaptionRow) {
    TestPanel& panel = open({300, 300});
    EXPECT_EQ(panel.style() & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX), 0u);
    EXPECT_NE(panel.style() & WS_POPUP, 0u);

    const Rect templateEdit = resources_->dialog(IDD_TEST_PANEL)->itemRect(resources_->dialog(IDD_TEST_PANEL)->items[1]);
    EXPECT_EQ(panel.dlgItem(IDC_EDIT_NAME)->rectInParent(), templateEdit.offset(0, 12)) << "controls move down a row";

    struct Button {
        int id;
        const wchar_t* text;
        Rect rect;
        const wchar_t* tip;
    };
    const int width = panel.clientRect().width();
    for (const Button& b : {Button{10002, L"?", {1, 1, 12, 12}, L"帮助"}, Button{10001, L"T", {13, 1, 24, 12}, L"锁定窗口"},
                            Button{10003, L"X", {width - 12, 1, width - 1, 12}, L"关闭"}}) {
        CWnd* button = panel.dlgItem(b.id);
        ASSERT_NE(button, nullptr) << b.id;
        EXPECT_EQ(button->text(), b.text);
        EXPECT_EQ(button->rectInParent(), b.rect);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(panel.GetToolTips().text(button), b.tip);
    }
    EXPECT_EQ(panel.GetLockSwitch().GetState(), 1) << "locked at start";
    EXPECT_TRUE(desktop().hasTimer(panel.handle(), CFlaxDlg::kCollapseTimer));
}

TEST_F(FlaxDlgTest, CaptionBarIsPaintedAndDragsThePanel) {
    TestPanel& panel = open({300, 300});
    const Rect area = panel.GetDragArea();
    EXPECT_EQ(area, (Rect{25, 1, panel.clientRect().width() - 13, 13}));

    const RecordingSurface painted = desktop().paint(panel);
    const auto fills = painted.ofKind(PaintOp::Fill);
    EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [&](const PaintOp* op) {
        return op->rect == area && op->color == RGB(0, 0, 0x60);
    })) << "the bar is filled in dark blue";
    const auto* title = painted.findText(L"道路设计参数");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->color, RGB(255, 255, 255));
    EXPECT_EQ(title->font.face, L"宋体");
    EXPECT_EQ(title->clip, area);

    EXPECT_EQ(panel.sendMessage(WM_NCHITTEST, 0, lParamFromPoint(panel.clientToScreen(area.center()))), HTCAPTION);
    EXPECT_NE(panel.sendMessage(WM_NCHITTEST, 0, lParamFromPoint(panel.clientToScreen(Point{area.left - 2, 5}))), HTCAPTION);
    dragTo(panel, {600, 500});
    EXPECT_EQ(panel.windowRect().topLeft(), (Point{600, 500}));
}

TEST_F(FlaxDlgTest, SnapsToAnEdgeCloserThan32Pixels) {
    struct Case {
        const char* what;
        Point to;
        int side;
        int left;
    };
    const Case cases[] = {
        {"31 pixels from the view's left edge", {131, 300}, 1, 100},
        {"32 pixels from it", {132, 300}, 0, 132},
        {"5 pixels from the frame's left edge, outside the view", {5, 300}, 5, 0},
    };
    for (const Case& c : cases) {
        TestPanel& panel = open({700, 400});
        dragTo(panel, c.to);
        EXPECT_EQ(panel.GetDockSide(), c.side) << c.what;
        EXPECT_EQ(panel.windowRect().left, c.left) << c.what;
        panel.destroyWindow();
    }
}

TEST_F(FlaxDlgTest, WithoutADrawingViewNothingSnaps) {
    TestPanel& panel = open({700, 400});
    host::acDocManagerPtr()->closeAll();
    dragTo(panel, {110, 300});
    EXPECT_EQ(panel.GetDockSide(), 0);
    EXPECT_EQ(panel.windowRect().left, 110);
    const Rect r = panel.windowRect();
    panel.moveWindow(Rect{r.left, r.top, r.right + 20, r.bottom});
    EXPECT_EQ(panel.GetDockSide(), 0) << "sizing does not snap either";
}

TEST_F(FlaxDlgTest, ADockedPanelMovedOrSizedAfterTheDrawingsClosedIsUndocked) {
    for (const bool sized : {false, true}) {
        TestPanel& panel = open({700, 400});
        dragTo(panel, {110, 300});
        ASSERT_EQ(panel.GetDockSide(), 1);
        host::acDocManagerPtr()->closeAll();
        ASSERT_EQ(acedGetAcadDwgView(), nullptr);
        const Rect r = panel.windowRect();
        if (sized) panel.moveWindow(Rect{r.left, r.top, r.right + 20, r.bottom});
        else dragTo(panel, {700, 400});
        EXPECT_EQ(panel.GetDockSide(), 0) << (sized ? "sized" : "moved");

        user::click(panel.GetLockSwitch());
        user::moveMouse({1200, 800});
        user::advanceTime(2000);
        EXPECT_TRUE(panel.IsExpanded()) << (sized ? "sized" : "moved");
        EXPECT_EQ(panel.windowRect().width(), r.width() + (sized ? 20 : 0));
        panel.destroyWindow();
        host::acDocManagerPtr()->open(L"Drawing2.dxf");
    }
}

TEST_F(FlaxDlgTest, DockedPanelCollapsesOnlyWhenUnlocked) {
    TestPanel& panel = open({700, 400});
    dragTo(panel, {110, 300});
    ASSERT_EQ(panel.GetDockSide(), 1);
    const Rect expanded = panel.windowRect();
    const int borders = expanded.width() - panel.clientRect().width();
    const Rect editBefore = panel.dlgItem(IDC_EDIT_NAME)->rectInParent();

    user::moveMouse({1200, 800});
    user::advanceTime(2000);
    EXPECT_TRUE(panel.IsExpanded()) << "the lock keeps it open";

    user::click(panel.GetLockSwitch());
    EXPECT_EQ(panel.GetLockSwitch().GetState(), 0);
    user::moveMouse({1200, 800});
    user::advanceTime(500);
    ASSERT_FALSE(panel.IsExpanded()) << "collapses within half a second";
    const Rect strip = panel.windowRect();
    EXPECT_EQ(strip.left, expanded.left) << "the docked edge stays";
    EXPECT_EQ(strip.width(), 12 + borders) << "a caption's width plus the two borders";
    EXPECT_EQ(strip.height(), expanded.height());
    EXPECT_FALSE(panel.dlgItem(10003)->isVisible());
    EXPECT_EQ(panel.dlgItem(IDC_EDIT_NAME)->rectInParent(), editBefore.offset(12, 0));
    EXPECT_TRUE(panel.GetDragArea().isEmpty());

    user::moveMouse(strip.center());
    user::advanceTime(500);
    EXPECT_TRUE(panel.IsExpanded());
    EXPECT_EQ(panel.windowRect(), expanded);
    EXPECT_EQ(panel.dlgItem(IDC_EDIT_NAME)->rectInParent(), editBefore);
    EXPECT_TRUE(panel.dlgItem(10003)->isVisible());
    EXPECT_EQ(panel.sendMessage(WM_FLAX_CURSOR_INSIDE), 1);
}

TEST_F(FlaxDlgTest, UndockedPanelNeverCollapses) {
    TestPanel& panel = open({700, 400});
    user::click(panel.GetLockSwitch());
    user::moveMouse({1200, 800});
    user::advanceTime(5000);
    EXPECT_TRUE(panel.IsExpanded());
    EXPECT_EQ(panel.sendMessage(WM_FLAX_CURSOR_INSIDE), 0);
}

TEST_F(FlaxDlgTest, HelpAndCloseButtonsAskTheDialog) {
    TestPanel& panel = open({700, 400});
    user::click(*panel.dlgItem(10002));
    EXPECT_EQ(panel.helpRequests, 1);
    EXPECT_EQ(panel.helpControl, panel.id());
    user::click(*panel.dlgItem(10003));
    EXPECT_EQ(panel.closeRequests, 1);
}

TEST_F(FlaxDlgTest, FoldingAFrameMovesWhatLiesBelowAndShrinksThePanel) {
    TestPanel& panel = open({700, 400});
    ASSERT_TRUE(panel.nameFrame.RepleaceFrm(&panel, IDC_GROUP_NAME, 1));
    const Rect window = panel.windowRect();
    const Rect frame = panel.dlgItem(IDC_GROUP_NAME)->rectInParent();
    const Rect below = panel.dlgItem(IDC_GROUP_TYPE)->rectInParent();
    const int change = frame.height() - panel.nameFrame.TitleHeight();

    panel.nameFrame.RetractFrm();
    EXPECT_FALSE(panel.dlgItem(IDC_EDIT_NAME)->isVisible());
    EXPECT_EQ(panel.dlgItem(IDC_GROUP_TYPE)->rectInParent(), below.offset(0, -change));
    EXPECT_EQ(panel.windowRect().height(), window.height() - change);

    user::click(panel.nameFrame, {20, 3});  // the title row unfolds it
    EXPECT_FALSE(panel.nameFrame.IsRetracted());
    EXPECT_TRUE(panel.dlgItem(IDC_EDIT_NAME)->isVisible());
    EXPECT_EQ(panel.dlgItem(IDC_GROUP_TYPE)->rectInParent(), below);
    EXPECT_EQ(panel.windowRect(), window);
}

TEST_F(FlaxDlgTest, FoldingAndUnfoldingFramesMovesOnlyWhatLiesBelowThem) {
    TestPanel& panel = open({700, 400});
    vela::CFlaxFrm typeFrame;
    ASSERT_TRUE(panel.nameFrame.RepleaceFrm(&panel, IDC_GROUP_NAME, 1));
    ASSERT_TRUE(typeFrame.RepleaceFrm(&panel, IDC_GROUP_TYPE, 1));
    const int ids[] = {IDC_GROUP_NAME, IDC_EDIT_NAME, IDC_GROUP_TYPE, IDC_CHECK_MARK};
    auto layout = [&] {
        std::vector<Rect> rects;
        for (int id : ids) rects.push_back(panel.dlgItem(id)->rectInParent());
        return rects;
    };
    const std::vector<Rect> unfolded = layout();
    const int height = panel.windowRect().height();
    const int nameChange = unfolded[0].height() - panel.nameFrame.TitleHeight();
    const int typeChange = unfolded[2].height() - typeFrame.TitleHeight();
    const Rect edit = unfolded[1];

    panel.nameFrame.RetractFrm();
    EXPECT_EQ(panel.dlgItem(IDC_EDIT_NAME)->rectInParent(), edit) << "the frame's own edit stays";
    EXPECT_EQ(panel.dlgItem(IDC_CHECK_MARK)->rectInParent(), unfolded[3].offset(0, -nameChange));
    user::click(panel.nameFrame, {20, 3});
    EXPECT_EQ(layout(), unfolded);
    EXPECT_EQ(panel.windowRect().height(), height);
    panel.nameFrame.RetractFrm();
    EXPECT_EQ(panel.dlgItem(IDC_EDIT_NAME)->rectInParent(), edit);
    EXPECT_EQ(panel.dlgItem(IDC_GROUP_TYPE)->rectInParent(), unfolded[2].offset(0, -nameChange));

    // Both folded, then unfolded in the other order.
    typeFrame.RetractFrm();
    EXPECT_EQ(panel.dlgItem(IDC_CHECK_MARK)->rectInParent(), unfolded[3].offset(0, -nameChange));
    EXPECT_EQ(panel.windowRect().height(), height - nameChange - typeChange);
    panel.nameFrame.ExpandFrm();
    EXPECT_EQ(panel.dlgItem(IDC_EDIT_NAME)->rectInParent(), edit);
    EXPECT_EQ(panel.dlgItem(IDC_CHECK_MARK)->rectInParent(), unfolded[3]);
    EXPECT_FALSE(panel.dlgItem(IDC_CHECK_MARK)->isVisible()) << "its own frame is still folded";
    typeFrame.ExpandFrm();
    EXPECT_EQ(layout(), unfolded);
    EXPECT_TRUE(panel.dlgItem(IDC_EDIT_NAME)->isVisible());
    EXPECT_TRUE(panel.dlgItem(IDC_CHECK_MARK)->isVisible());
    EXPECT_EQ(panel.windowRect().height(), height);
}

TEST_F(FlaxDlgTest, AFrameFoldedWhileThePanelOpensStaysFoldedWhenItIsShown) {
    host::acDocManagerPtr()->pushResourceHandle(resources_.get());
    panel_ = std::make_unique<TestPanel>();
    ASSERT_TRUE(panel_->Create(nullptr));
    host::acDocManagerPtr()->popResourceHandle();
    ASSERT_TRUE(panel_->nameFrame.RepleaceFrm(panel_.get(), IDC_GROUP_NAME, 1));
    panel_->nameFrame.RetractFrm();  // as a panel folds a frame in its OnInitDialog, before it is shown
    panel_->showWindow(SW_SHOW);
    EXPECT_FALSE(panel_->dlgItem(IDC_EDIT_NAME)->isVisible());
    user::click(panel_->nameFrame, {20, 3});
    EXPECT_TRUE(panel_->dlgItem(IDC_EDIT_NAME)->isVisible());
}
