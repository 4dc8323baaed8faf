// Wizard property sheets: buttons set per page, Next jumping to a later page, Back, pages that pass
// themselves over, validation on leaving a page, Finish and Cancel.
#include <gtest/gtest.h>

#include "host/ui/classic_names.h"
#include "host/ui/user.h"
#include "test_module.h"

using namespace host::ui;

namespace {

enum { IDD_PAGE_INTRO = 111, IDD_PAGE_OBJECT, IDD_PAGE_MODE, IDD_PAGE_FILTER, IDD_PAGE_TOL, IDD_PAGE_RUN };
enum { IDC_RADIO_NEAR = 1006, IDC_RADIO_FAR = 1007, IDC_EDIT_TOL = 1009, IDC_EDIT_PARALLEL = 1013 };

class CStepPage : public CPropertyPage {
public:
    CStepPage(int id, DWORD buttons) : CPropertyPage(id), buttons_(buttons) {}
    bool OnSetActive() override {
        ++activations;
        if (skip) return false;
        if (buttons_) sheet()->setWizardButtons(buttons_);
        return CPropertyPage::OnSetActive();
    }
    // Writes down the clicks and focus notifications of the page's controls, as "id:what".
    bool OnCommand(WPARAM w, LPARAM l) override {
        const char* what = HIWORD(w) == BN_CLICKED ? "click" : HIWORD(w) == EN_SETFOCUS ? "setfocus" : HIWORD(w) == EN_KILLFOCUS ? "killfocus" : nullptr;
        if (what) log.push_back(std::to_string(LOWORD(w)) + ":" + what);
        return CPropertyPage::OnCommand(w, l);
    }
    int activations = 0;
    bool skip = false;
    std::vector<std::string> log;

private:
    DWORD buttons_;
};

// The mode page jumps straight to the last page for the first mode.
class CModePage : public CStepPage {
public:
    CModePage() : CStepPage(IDD_PAGE_MODE, PSWIZB_BACK | PSWIZB_NEXT) {}
    LRESULT OnWizardNext() override {
        if (dynamic_cast<CButton*>(dlgItem(IDC_RADIO_NEAR))->check()) return IDD_PAGE_RUN;
        if (dynamic_cast<CButton*>(dlgItem(IDC_RADIO_FAR))->check()) return 0;
        messageBox(L"请选择一个升级模式！", L"选择升级模式", MB_ICONSTOP);
        return -1;
    }
};

class CTolerancePage : public CStepPage {
public:
    CTolerancePage() : CStepPage(IDD_PAGE_TOL, PSWIZB_BACK | PSWIZB_NEXT) {}
    double m_dMaxDistTol = 0.001;
    double m_dMaxParallel = 0.001;
    bool checkOnLeave = false;  // takes both fields whenever the user leaves one
    int shown = 0;  // exchanges into the controls
    void DoDataExchange(CDataExchange* pDX) override {
        if (!pDX->saveAndValidate()) ++shown;
        DDX_Text(pDX, IDC_EDIT_TOL, m_dMaxDistTol);
        DDV_MinMaxDouble(pDX, m_dMaxDistTol, 0.000001, 10);
        DDX_Text(pDX, IDC_EDIT_PARALLEL, m_dMaxParallel);
        DDV_MinMaxDouble(pDX, m_dMaxParallel, 0.0000001, 1);
    }

protected:
    // A refused value moves the focus back, which leaves the other field: checking that again
    // would answer the user twice.
    void OnKillfocusField() {
        if (!checkOnLeave || checking_) return;
        checking_ = true;
        updateData(TRUE);
        checking_ = false;
    }
    DECLARE_MESSAGE_MAP()

private:
    bool checking_ = false;
};

BEGIN_MESSAGE_MAP(CTolerancePage, CStepPage)
    ON_EN_KILLFOCUS(IDC_EDIT_TOL, &CTolerancePage::OnKillfocusField)
    ON_EN_KILLFOCUS(IDC_EDIT_PARALLEL, &CTolerancePage::OnKillfocusField)
END_MESSAGE_MAP()

struct Wizard {
    CStepPage intro{IDD_PAGE_INTRO, PSWIZB_NEXT};
    CStepPage object{IDD_PAGE_OBJECT, PSWIZB_BACK | PSWIZB_NEXT};
    CModePage mode;
    CStepPage filter{IDD_PAGE_FILTER, PSWIZB_BACK | PSWIZB_NEXT};
    CTolerancePage tolerance;
    CStepPage run{IDD_PAGE_RUN, PSWIZB_BACK | PSWIZB_FINISH};
    CPropertySheet sheet{L"道路升级向导"};
    Wizard() {
        for (CPropertyPage* p : std::initializer_list<CPropertyPage*>{&intro, &object, &mode, &filter, &tolerance, &run}) sheet.addPage(p);
        sheet.setWizardMode();
    }
    CButton& button(int id) { return *sheet.button(id); }
};

class WizardTest : public ::testing::Test {
protected:
    DesktopGuard guard;
    uitest::CurrentModule resources;
};

TEST_F(WizardTest, NextJumpsToALaterPageAndBackGoesToThePreviousPosition) {
    Wizard w;
    std::vector<int> visitedOnBack;
    desktop().onNextModal([&](CWnd&) {
        EXPECT_EQ(w.sheet.activeIndex(), 0);
        EXPECT_FALSE(w.button(ID_WIZBACK).isEnabled()) << "the first page offers Next only";
        EXPECT_TRUE(w.button(ID_WIZNEXT).isVisible());
        user::click(w.button(ID_WIZNEXT));
        user::click(w.button(ID_WIZNEXT));
        ASSERT_EQ(w.sheet.activePage(), &w.mode);
        user::answerNextMessageBox(IDOK);
        user::click(w.button(ID_WIZNEXT));
        EXPECT_EQ(w.sheet.activePage(), &w.mode) << "no mode chosen: the page stays";
        ASSERT_EQ(desktop().services().messageBoxes().size(), 1u);
        user::click(*w.mode.dlgItem(IDC_RADIO_NEAR));
        user::click(w.button(ID_WIZNEXT));
        EXPECT_EQ(w.sheet.activePage(), &w.run) << "the filter and tolerance pages are skipped";
        EXPECT_EQ(w.filter.activations, 0);
        EXPECT_FALSE(w.button(ID_WIZNEXT).isVisible());
        EXPECT_TRUE(w.button(ID_WIZFINISH).isVisible());
        visitedOnBack = w.sheet.visitedPath();
        user::click(w.button(ID_WIZBACK));
        EXPECT_EQ(w.sheet.activePage(), &w.tolerance) << "Back goes to the previous position";
        user::pressKey(VK_RETURN);
        EXPECT_EQ(w.sheet.activePage(), &w.run) << "Enter presses Next";
        user::click(w.button(ID_WIZFINISH));
    });
    EXPECT_EQ(w.sheet.doModal(), ID_WIZFINISH);
    EXPECT_EQ(visitedOnBack, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(w.sheet.handle());
    EXPECT_FALSE(w.mode.handle()) << "the pages went with the sheet";
}

TEST_F(WizardTest, BackCanRetraceThePathAndPagesThatRefuseArePassedOver) {
    Wizard w;
    w.sheet.setBackFollowsPath(true);
    w.filter.skip = true;
    desktop().onNextModal([&](CWnd&) {
        user::click(w.button(ID_WIZNEXT));
        user::click(w.button(ID_WIZNEXT));
        user::click(*w.mode.dlgItem(IDC_RADIO_FAR));
        user::click(w.button(ID_WIZNEXT));
        EXPECT_EQ(w.sheet.activePage(), &w.tolerance) << "the filter page refused to be shown";
        EXPECT_EQ(w.filter.activations, 1);
        user::click(w.button(ID_WIZNEXT));
        ASSERT_EQ(w.sheet.activePage(), &w.run);
        user::click(w.button(ID_WIZBACK));
        EXPECT_EQ(w.sheet.activePage(), &w.tolerance);
        user::click(w.button(ID_WIZBACK));
        EXPECT_EQ(w.sheet.activePage(), &w.mode) << "retracing the path, not passing through the filter page";
        EXPECT_EQ(w.sheet.visitedPath(), (std::vector<int>{0, 1}));
        user::pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(w.sheet.doModal(), IDCANCEL);
}

TEST_F(WizardTest, LeavingAPageTakesItsControlsAndARefusedValueKeepsTheUserThere) {
    Wizard w;
    w.sheet.setActivePage(4);
    desktop().onNextModal([&](CWnd&) {
        ASSERT_EQ(w.sheet.activePage(), &w.tolerance);
        CWnd& tol = *w.tolerance.dlgItem(IDC_EDIT_TOL);
        EXPECT_EQ(tol.text(), L"0.001");
        for (const wchar_t* refused : {L"0.0000005", L"10.5", L"十"}) {
            user::typeInto(tol, refused);
            user::answerNextMessageBox(IDOK);
            user::click(w.button(ID_WIZNEXT));
            EXPECT_EQ(w.sheet.activePage(), &w.tolerance) << "refused";
        }
        EXPECT_DOUBLE_EQ(w.tolerance.m_dMaxDistTol, 0.001);
        user::typeInto(tol, L"10");
        user::click(w.button(ID_WIZNEXT));
        EXPECT_EQ(w.sheet.activePage(), &w.run);
        user::click(w.button(ID_WIZFINISH));
    });
    EXPECT_EQ(w.sheet.doModal(), ID_WIZFINISH);
    EXPECT_DOUBLE_EQ(w.tolerance.m_dMaxDistTol, 10.0);
    const auto& boxes = desktop().services().messageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].text, L"请输入一个介于 1e-06 和 10 之间的数字。");
    EXPECT_EQ(boxes[2].text, L"请输入一个数字。");
}

TEST_F(WizardTest, APageShownAgainShowsItsMembersAsTheyAreThen) {
    Wizard w;
    w.sheet.setActivePage(4);
    desktop().onNextModal([&](CWnd&) {
        CWnd& tol = *w.tolerance.dlgItem(IDC_EDIT_TOL);
        EXPECT_EQ(w.tolerance.shown, 1) << "the page's initialisation showed the members, the first activation not again";
        user::typeInto(tol, L"0.5");
        user::click(w.button(ID_WIZNEXT));
        ASSERT_EQ(w.sheet.activePage(), &w.run);
        EXPECT_DOUBLE_EQ(w.tolerance.m_dMaxDistTol, 0.5);
        w.tolerance.m_dMaxDistTol = 2.5;  // changed while the page was hidden
        user::click(w.button(ID_WIZBACK));
        EXPECT_EQ(tol.text(), L"2.5");
        EXPECT_EQ(w.tolerance.shown, 2);
        user::pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(w.sheet.doModal(), IDCANCEL);
}

TEST_F(WizardTest, TabWalksThePageAndTheSheetButtonsAndAFieldIsCheckedWhenTheUserLeavesIt) {
    Wizard w;
    w.tolerance.checkOnLeave = true;
    w.sheet.setActivePage(4);
    desktop().onNextModal([&](CWnd&) {
        CWnd& tol = *w.tolerance.dlgItem(IDC_EDIT_TOL);
        ASSERT_EQ(CWnd::focus(), &tol);
        std::vector<int> walk;
        for (int i = 0; i < 5; ++i) {
            user::pressKey(VK_TAB);
            walk.push_back(CWnd::focus()->id());
        }
        EXPECT_EQ(walk, (std::vector<int>{IDC_EDIT_PARALLEL, ID_WIZBACK, ID_WIZNEXT, IDCANCEL, IDC_EDIT_TOL}));
        user::pressKey(VK_TAB, {VK_SHIFT});
        EXPECT_EQ(CWnd::focus()->id(), IDCANCEL);
        user::pressKey(VK_TAB);
        ASSERT_EQ(CWnd::focus(), &tol);

        w.tolerance.log.clear();
        user::typeInto(tol, L"10.5");
        user::answerNextMessageBox(IDOK);
        user::pressKey(VK_TAB);
        EXPECT_EQ(CWnd::focus(), &tol) << "refused: the user is back in the field";
        ASSERT_EQ(desktop().services().messageBoxes().size(), 1u);
        EXPECT_EQ(desktop().services().messageBoxes()[0].text, L"请输入一个介于 1e-06 和 10 之间的数字。");
        // The message box took the focus from the field being entered and gave it back (the page's
        // guard kept that field from being checked too); then the refusal put the user back.
        EXPECT_EQ(w.tolerance.log, (std::vector<std::string>{"1009:killfocus", "1013:killfocus", "1013:setfocus", "1013:killfocus",
                                                             "1009:setfocus"}));
        user::typeInto(tol, L"2");
        user::pressKey(VK_TAB);
        EXPECT_EQ(CWnd::focus()->id(), IDC_EDIT_PARALLEL);
        EXPECT_DOUBLE_EQ(w.tolerance.m_dMaxDistTol, 2.0);
        user::pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(w.sheet.doModal(), IDCANCEL);
}

TEST_F(WizardTest, ArrowKeysMoveWithinARadioGroupAndCheckTheButtonTheyReach) {
    Wizard w;
    w.sheet.setActivePage(2);
    desktop().onNextModal([&](CWnd&) {
        auto& near = dynamic_cast<CButton&>(*w.mode.dlgItem(IDC_RADIO_NEAR));
        auto& far = dynamic_cast<CButton&>(*w.mode.dlgItem(IDC_RADIO_FAR));
        user::click(near);
        const struct {
            UINT key;
            CButton* reached;
        } steps[] = {{VK_DOWN, &far}, {VK_RIGHT, &near}, {VK_UP, &far}, {VK_LEFT, &near}};  // round the group
        for (const auto& step : steps) {
            w.mode.log.clear();
            user::pressKey(step.key);
            CButton* other = step.reached == &near ? &far : &near;
            EXPECT_EQ(CWnd::focus(), step.reached) << "key " << step.key;
            EXPECT_EQ(step.reached->check(), BST_CHECKED) << "key " << step.key;
            EXPECT_EQ(other->check(), BST_UNCHECKED) << "key " << step.key;
            EXPECT_EQ(w.mode.log, (std::vector<std::string>{std::to_string(step.reached->id()) + ":click"})) << "key " << step.key;
        }
        user::pressKey(VK_DOWN);
        user::pressKey(VK_RETURN);
        EXPECT_EQ(w.sheet.activePage(), &w.filter) << "Next with the second mode chosen by key";
        user::pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(w.sheet.doModal(), IDCANCEL);
}

}  // namespace
