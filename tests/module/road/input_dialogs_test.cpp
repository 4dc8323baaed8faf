// The two small input dialogs of the boards: the red-line width and the description.
#include <gtest/gtest.h>

#include "dialog_testing.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/frame/module_resources.h"
#include "module/resources/resource.h"
#include "module/road/input_red_width_dlg.h"
#include "module/road/road_hdm_desc_dlg.h"

using namespace host::ui;

namespace {

// The members are declared in this order, so the desktop guard is built first and destroyed last,
// around the host session and the resource override.
class InputDialogsTest : public ::testing::Test {
protected:
    DesktopGuard guard_;
    host::testing::HostSession host_;
    CModuleResourceOverride resources_;
};

}  // namespace

// Each case types over the edit and confirms with Enter. "28.75m" still gives 28.75, so trailing
// letters after the number are ignored, and "宽", which has no digits, gives 0.
TEST_F(InputDialogsTest, TheRedLineWidthOpensWithTwoDecimalsAndReturnsWhatWasTyped) {
    const struct {
        const wchar_t* typed;
        double width;
    } cases[] = {{L"30", 30.0}, {L"28.75m", 28.75}, {L"宽", 0.0}};
    for (const auto& c : cases) {
        // A fresh dialog is made for each case, and 42.5 is set before it opens, so every run
        // starts from the same shown value.
        CInputRedWidthDlg dlg;
        dlg.m_dRedWidth = 42.5;
        // runModal calls the lambda while the dialog is modal, and the lambda must end the dialog
        // itself; here pressing Enter returns IDOK.
        const int result = host::testing::runModal<CInputRedWidthDlg>(dlg, [&](CInputRedWidthDlg& d) {
            EXPECT_EQ(d.text(), L"输入红线宽度");
            // 42.5 is shown with two decimals, as "42.50".
            EXPECT_EQ(d.dlgItemText(IDC_REDWIDTH_EDIT), L"42.50");
            user::typeInto(*d.dlgItem(IDC_REDWIDTH_EDIT), c.typed);
            user::pressKey(VK_RETURN);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(dlg.m_dRedWidth, c.width);
    }
    // Text is typed and then Cancel is clicked, to show that typing alone does not write back to
    // m_dRedWidth.
    CInputRedWidthDlg cancelled;
    cancelled.m_dRedWidth = 42.5;
    EXPECT_EQ(host::testing::runModal<CInputRedWidthDlg>(cancelled,
                                                         [](CInputRedWidthDlg& d) {
                                                             user::typeInto(*d.dlgItem(IDC_REDWIDTH_EDIT), L"30");
                                                             user::click(*d.dlgItem(IDCANCEL));
                                                         }),
              IDCANCEL);
    EXPECT_EQ(cancelled.m_dRedWidth, 42.5) << "the caller's value stays";
}

TEST_F(InputDialogsTest, TheDescriptionComesBackAsTypedAfterOkAndUnchangedAfterCancel) {
    CWnd owner;
    // The owner is placed at (100,100)–(700,500), so the centring check below compares against a
    // window that is not at the screen origin.
    ASSERT_TRUE(owner.create(L"Window", L"道路绘制", WS_POPUP | WS_VISIBLE, {100, 100, 700, 500}, nullptr, 0));
    CRoadHdmDescDlg dlg(&owner);
    dlg.SetDescText(L"旧描述");
    EXPECT_EQ(host::testing::runModal<CRoadHdmDescDlg>(dlg,
                                                       [&](CRoadHdmDescDlg& d) {
                                                           EXPECT_EQ(d.text(), L"道路描述");
                                                           EXPECT_EQ(d.dlgItemText(IDC_ROADHDMDESC_EDIT), L"旧描述");
                                                           const CPoint mine = d.windowRect().center(), theirs = owner.windowRect().center();
                                                           // The sum of the x and y distances between the two
                                                           // centres may be up to 2 pixels, which allows for
                                                           // rounding when the dialog is centred.
                                                           EXPECT_LE(std::abs(mine.x - theirs.x) + std::abs(mine.y - theirs.y), 2)
                                                               << "centred on its owner";
                                                           // The leading and trailing spaces, the parenthesis
                                                           // and the semicolon must all come back verbatim: the
                                                           // description is neither trimmed nor parsed.
                                                           user::typeInto(*d.dlgItem(IDC_ROADHDMDESC_EDIT), L" 42.5(4.5+3.5; 2) 新 ");
                                                           user::click(*d.dlgItem(IDOK));
                                                       }),
              IDOK);
    EXPECT_EQ(dlg.GetDescText(), L" 42.5(4.5+3.5; 2) 新 ");

    // The same dialog object is reused for the second run, with a new starting text.
    dlg.SetDescText(L"保留");
    host::testing::runModal<CRoadHdmDescDlg>(dlg, [](CRoadHdmDescDlg& d) {
        user::typeInto(*d.dlgItem(IDC_ROADHDMDESC_EDIT), L"不要");
        // Escape ends the dialog as Cancel does, so the description set before the run is kept.
        user::pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.GetDescText(), L"保留");
}
