// Dialogs from templates, driven as a user drives them: data exchange and its notifications, the
// dialog keys, modal runs driven to OK and Cancel or not at all, painting, help.
#include <gtest/gtest.h>

#include "host/ui/classic_names.h"
#include "host/ui/recording_surface.h"
#include "host/ui/user.h"
#include "sample_dialog.h"
#include "test_module.h"

using namespace host::ui;
using uitest::CWidthDlg;

namespace {

enum { IDC_EDIT_NAME = 1000, IDC_EDIT_LEFT = 1001, IDC_EDIT_RIGHT = 1002, IDC_EDIT_TOTAL = 1003, IDC_CMB_BOARD = 1004,
       IDC_CHK_RED = 1005, IDC_RADIO_NEAR = 1006, IDC_RADIO_FAR = 1007, IDC_PICTURE = 1008 };

class DialogTest : public ::testing::Test {
protected:
    DesktopGuard guard;
    uitest::CurrentModule resources;

    // Creates the dialog modeless under the host's main window and shows it.
    static void open(CDialog& d) {
        ASSERT_TRUE(d.create(hostMainWindow())) << d.lastError();
        d.showWindow(SW_SHOW);
    }
    static CWnd& item(CDialog& d, int id) {
        CWnd* w = d.dlgItem(id);
        if (!w) throw std::logic_error("no control " + std::to_string(id));
        return *w;
    }
};

TEST_F(DialogTest, ShowingTheRecordNotifiesEveryEditWhoseTextChangesAndNoOther) {
    CWidthDlg dlg;
    open(dlg);
    // Opening showed 8, 8 and the total: both width edits changed from empty.
    EXPECT_EQ(dlg.changeCount, 2);
    EXPECT_EQ(item(dlg, IDC_EDIT_TOTAL).text(), L"16");
    dlg.changeCount = 0;
    dlg.updateData(FALSE);
    EXPECT_EQ(dlg.changeCount, 0) << "unchanged texts are not set again";
    dlg.m_dRight = 3.5;
    dlg.updateData(FALSE);
    EXPECT_EQ(dlg.changeCount, 1);
    EXPECT_EQ(item(dlg, IDC_EDIT_RIGHT).text(), L"3.5");
    EXPECT_EQ(item(dlg, IDC_EDIT_TOTAL).text(), L"11.5") << "the change handler summed the widths during the exchange";
}

TEST_F(DialogTest, TypingUpdatesTheTotalExceptWhileANumberEndsInAPoint) {
    CWidthDlg dlg;
    open(dlg);
    user::typeInto(item(dlg, IDC_EDIT_LEFT), L"3.");
    EXPECT_EQ(item(dlg, IDC_EDIT_TOTAL).text(), L"11") << "3 counted, 3. waits";
    user::typeChars(L"5");
    EXPECT_EQ(item(dlg, IDC_EDIT_TOTAL).text(), L"11.5");
    EXPECT_DOUBLE_EQ(dlg.m_dLeft, 3.5);
}

TEST_F(DialogTest, AProgrammaticSelectionSendsNoSelectionChangeButAUserPickDoes) {
    CWidthDlg dlg;
    open(dlg);
    auto& board = dynamic_cast<CComboBox&>(item(dlg, IDC_CMB_BOARD));
    dlg.m_nBoard = 2;
    dlg.updateData(FALSE);
    board.setCurSel(3);
    EXPECT_EQ(dlg.boardChanges, 0);
    user::pick(board, 1);
    EXPECT_EQ(dlg.boardChanges, 1);
    dlg.updateData(TRUE);
    EXPECT_EQ(dlg.m_nBoard, 1);
}

TEST_F(DialogTest, TakingTheControlsRefusesANonNumberWithTheFrameworksMessageAndKeepsTheMembers) {
    CWidthDlg dlg;
    dlg.m_strName = L"旧名";
    // Each keystroke of a refused number is refused again: every box closed with its default button.
    desktop().services().setMessageBoxPolicy(Services::Policy::DefaultButton);
    desktop().onNextModal([&](CWnd&) {
        user::typeInto(item(dlg, IDC_EDIT_NAME), L"新名");
        user::typeInto(item(dlg, IDC_EDIT_LEFT), L"abc");
        user::click(item(dlg, IDOK));
        EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
        EXPECT_EQ(dlg.m_strName, L"旧名") << "the name taken before the failure was put back";
        EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_EDIT_LEFT));
        user::typeInto(item(dlg, IDC_EDIT_LEFT), L"150");
        user::pressKey(VK_RETURN);
        EXPECT_TRUE(dlg.isVisible()) << "150 is out of range";
        user::typeInto(item(dlg, IDC_EDIT_LEFT), L"5");
        user::pressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg.doModal(), IDOK);
    // The dialog sums the widths on every change, so each keystroke of "abc" and "150" was refused too.
    const auto& boxes = desktop().services().messageBoxes();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front().text, L"请输入一个数字。");
    EXPECT_EQ(boxes.front().icon(), MB_ICONEXCLAMATION);
    EXPECT_EQ(boxes.back().text, L"请输入一个介于 0 和 100 之间的数字。");
    EXPECT_EQ(dlg.m_strName, L"新名");
    EXPECT_DOUBLE_EQ(dlg.m_dLeft, 5.0);
}

TEST_F(DialogTest, AModalDialogDrivenToOkOrCancel) {
    struct Case {
        const char* name;
        std::function<void(CWidthDlg&)> drive;
        int result;
        int redOnly;
        int term;
    };
    const Case cases[] = {
        {"OK button", [](CWidthDlg& d) {
             user::click(item(d, IDC_CHK_RED));
             user::click(item(d, IDC_RADIO_FAR));
             user::click(item(d, IDOK));
         }, IDOK, 1, 1},
        {"Enter", [](CWidthDlg& d) {
             user::click(item(d, IDC_CHK_RED));
             user::pressKey(VK_RETURN);
         }, IDOK, 1, 0},
        {"Esc", [](CWidthDlg& d) {
             user::click(item(d, IDC_CHK_RED));
             user::pressKey(VK_ESCAPE);
         }, IDCANCEL, 0, 0},
        {"close box", [](CWidthDlg& d) {
             user::click(item(d, IDC_RADIO_FAR));
             d.sendMessage(WM_CLOSE);
         }, IDCANCEL, 0, 0},
    };
    for (const Case& c : cases) {
        CWidthDlg dlg;
        bool ownerDisabled = false;
        desktop().onNextModal([&](CWnd&) {
            ownerDisabled = !hostMainWindow()->isEnabled();
            c.drive(dlg);
        });
        EXPECT_EQ(dlg.doModal(), c.result) << c.name;
        EXPECT_TRUE(ownerDisabled) << c.name;
        EXPECT_TRUE(hostMainWindow()->isEnabled()) << c.name;
        EXPECT_FALSE(dlg.handle()) << c.name;
        EXPECT_EQ(dlg.m_bRedOnly, c.redOnly) << c.name;
        EXPECT_EQ(dlg.m_nTerm, c.term) << c.name;
    }
}

TEST_F(DialogTest, AnUndrivenModalDialogFailsInsteadOfWaiting) {
    CWidthDlg dlg;
    EXPECT_THROW(dlg.doModal(), UndrivenModalError);
    EXPECT_FALSE(dlg.handle());
    EXPECT_TRUE(hostMainWindow()->isEnabled());
    desktop().onNextModal([](CWnd&) {});  // a driver that forgets to end it
    CWidthDlg another;
    try {
        another.doModal();
        ADD_FAILURE() << "no error";
    } catch (const UndrivenModalError& e) {
        EXPECT_NE(std::string(e.what()).find("returned without ending it"), std::string::npos) << e.what();
    }
    EXPECT_EQ(desktop().topLevelWindows().size(), 1u) << "only the host's main window is left";
}

TEST_F(DialogTest, PreTranslateMessageSeesEnterBeforeTheDialogDoes) {
    CWidthDlg dlg;
    dlg.eatEnter = true;
    desktop().onNextModal([&](CWnd&) {
        user::pressKey(VK_RETURN);
        EXPECT_FALSE(dlg.hasEnded());
        user::click(item(dlg, IDCANCEL));
    });
    EXPECT_EQ(dlg.doModal(), IDCANCEL);
}

TEST_F(DialogTest, TheTemplateGivesPixelsLabelsPictureAndFocus) {
    CWidthDlg dlg;
    open(dlg);
    // 宋体 9 pt: 1 dlu = 1.5 x 1.5 pixels; the client area is 166 x 127 dlu.
    EXPECT_EQ(dlg.clientRect(), (Rect{0, 0, 249, 191}));
    EXPECT_EQ(item(dlg, IDC_EDIT_LEFT).rectInParent(), (Rect{45, 38, 105, 59}));
    EXPECT_EQ(item(dlg, IDOK).rectInParent(), (Rect{83, 159, 158, 180}));
    EXPECT_EQ(dynamic_cast<CStatic&>(item(dlg, IDC_PICTURE)).bitmap().size(), (Size{40, 30}));
    EXPECT_EQ(item(dlg, IDC_EDIT_TOTAL).style() & WS_TABSTOP, 0u) << "NOT WS_TABSTOP";
    EXPECT_TRUE(item(dlg, IDC_EDIT_TOTAL).style() & ES_READONLY);
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_EDIT_NAME)) << "the first tab stop";
    user::pressKey(VK_TAB);
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_EDIT_LEFT));
    EXPECT_EQ(dlg.defId(), IDOK);
}

TEST_F(DialogTest, TabFollowsTheZOrderThatSetWindowPosChanges) {
    CWidthDlg dlg;
    open(dlg);
    CWnd& name = item(dlg, IDC_EDIT_NAME);
    CWnd& left = item(dlg, IDC_EDIT_LEFT);
    CWnd& right = item(dlg, IDC_EDIT_RIGHT);
    const auto tabFrom = [&](CWnd& from) {
        user::focus(from);
        user::pressKey(VK_TAB);
        return CWnd::focus()->id();
    };
    const auto order = [&] {
        std::vector<int> ids;
        for (CWnd* c : dlg.children()) ids.push_back(c->id());
        return ids;
    };
    const std::vector<int> asMade = order();

    const CRect before = right.rectInParent();
    right.setWindowPos(&name, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(right.rectInParent(), before);
    EXPECT_EQ(order().at(1), IDC_EDIT_RIGHT) << "right below the name field";
    EXPECT_EQ(tabFrom(name), IDC_EDIT_RIGHT);
    EXPECT_EQ(tabFrom(right), IDC_EDIT_LEFT);

    left.setWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(dlg.nextDlgTabItem(nullptr), &left);
    left.setWindowPos(&CWnd::wndBottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(order().back(), IDC_EDIT_LEFT);
    EXPECT_EQ(tabFrom(left), IDC_EDIT_NAME) << "from the bottom the tab wraps to the top";
    name.setWindowPos(&right, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(name.rectInParent().topLeft(), (CPoint{5, 5}));
    EXPECT_EQ(order().front(), IDC_EDIT_NAME) << "SWP_NOZORDER keeps the place";
    EXPECT_NE(order(), asMade);
}

TEST_F(DialogTest, ArrowKeysChooseWithinTheRadioGroupAndTabGoesOnFromThere) {
    CWidthDlg dlg;
    open(dlg);
    user::click(item(dlg, IDC_RADIO_NEAR));
    user::pressKey(VK_DOWN);
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_RADIO_FAR));
    dlg.updateData(TRUE);
    EXPECT_EQ(dlg.m_nTerm, 1);
    user::pressKey(VK_UP);
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_RADIO_NEAR));
    dlg.updateData(TRUE);
    EXPECT_EQ(dlg.m_nTerm, 0);
    user::pressKey(VK_DOWN);
    user::pressKey(VK_TAB);
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDOK)) << "the next tab stop after the radio button, not the first";
    user::pressKey(VK_TAB, {VK_SHIFT});
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_CHK_RED));
    // The check box's group begins at the label "右:" and ends before the radio buttons.
    user::pressKey(VK_UP);
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_CMB_BOARD));
    user::focus(item(dlg, IDC_CHK_RED));
    user::pressKey(VK_DOWN);
    EXPECT_EQ(CWnd::focus(), &item(dlg, IDC_EDIT_RIGHT)) << "round the end of the group, past the label";
    EXPECT_EQ(dynamic_cast<CButton&>(item(dlg, IDC_CHK_RED)).check(), BST_UNCHECKED) << "only radio buttons check themselves";
}

TEST_F(DialogTest, ItsPaintingIsRecordedWithColourFontAndClip) {
    CWidthDlg dlg;
    open(dlg);
    dlg.setText(L"道路设计参数");
    const RecordingSurface rec = desktop().paint(dlg);
    const PaintOp* title = rec.findText(L"道路设计参数");
    ASSERT_TRUE(title);
    EXPECT_EQ(title->color, RGB(255, 255, 255));
    EXPECT_EQ(title->font.face, L"宋体");
    EXPECT_EQ(title->font.height, 10);
    EXPECT_FALSE(title->background) << "transparent";
    EXPECT_EQ(title->clip, (Rect{0, 0, 249, 13}));
    const auto fills = rec.ofKind(PaintOp::Fill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.front()->color, RGB(0, 0, 0x60));
    EXPECT_EQ(fills.front()->rect, (Rect{0, 0, 249, 13}));
    // The controls paint themselves after the dialog, each in its place.
    const PaintOp* left = rec.findText(L"左:");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->rect.topLeft(), (Point{11, 41}));
    const auto images = rec.ofKind(PaintOp::Image);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->windowId, IDC_PICTURE);
    EXPECT_EQ(images[0]->bitmapSize, (Size{40, 30}));
}

TEST_F(DialogTest, F1OnAControlAsksTheDialogForHelp) {
    CWidthDlg dlg;
    open(dlg);
    user::focus(item(dlg, IDC_EDIT_RIGHT));
    user::pressKey(VK_F1);
    EXPECT_EQ(dlg.helpRequests, 1);
    const auto& help = desktop().services().helpRequests();
    ASSERT_EQ(help.size(), 1u);
    EXPECT_EQ(help[0].keyword, L"道路绘制");
}

}  // namespace
