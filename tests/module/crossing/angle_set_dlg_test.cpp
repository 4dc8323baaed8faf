// The radius-by-angle panel: the two parameter sets of "道路半径推算.ini", switching ranges, saving,
// and what the stored values look like when read back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "addon/fileutil/ini_file.h"
#include "addon_folders.h"
#include "dialog_testing.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/crossing/angle_set_dlg.h"
#include "module/resources/resource.h"

using namespace host::ui;
namespace fs = std::filesystem;

namespace {

// The four method radios in order, so a radio's position here is the method number that shown()
// reports and that is stored as the fourth part of a value. For example, FIX3 is index 3 and is
// stored as "…,3".
constexpr int kMethods[] = {IDC_ANGLE_RADIO_FIX0, IDC_ANGLE_RADIO_FIX1, IDC_ANGLE_RADIO_FIX2, IDC_ANGLE_RADIO_FIX3};

class AngleSetTest : public ::testing::Test {
protected:
    AngleSetTest() {
        EXPECT_FALSE(planbase::AddonRoot().empty());  // seeded now, so the test may change the files
        // The parent is a visible popup. The first test expects the panel's top-left corner at
        // this window's right edge and top.
        EXPECT_TRUE(parent_.create(L"Window", L"道路绘制", WS_POPUP | WS_VISIBLE, {200, 300, 500, 700}, nullptr, 0));
    }

    // The three helpers below all work on this one path under folders_.root(), so writes, reads
    // and the dialog meet in the same file.
    fs::path paramFile() const { return folders_.root() / "standards" / "国家标准" / "参数配置" / "道路半径推算.ini"; }
    void writeParams(const std::string& bytes) { addontest::writeBytes(paramFile(), bytes); }
    // A new CIniFile is built on every call, so the value comes from what is on disk now, read
    // from the "config" section.
    std::wstring stored(const std::wstring& key) const { return fileutil::CIniFile(fileutil::PathText(paramFile()), false).GetValue(L"config", key); }

    // onNextModal queues act to run once the modal loop is up, and DoModal returns only after the
    // dialog is closed. Every act in this file ends by clicking IDCANCEL so the call can return.
    int run(const std::function<void(CAngleSetDlg&)>& act) {
        CAngleSetDlg dlg(&parent_);
        desktop().onNextModal([&](CWnd&) { act(dlg); });
        return dlg.DoModal();
    }
    // What the panel shows: A, B, F and the checked method (-1: none).
    static std::vector<std::wstring> shown(CAngleSetDlg& dlg) {
        // Stays -1 when no radio is checked. That is also what a stored method outside 0..3 shows,
        // as with the "9" read in a later test.
        int method = -1;
        for (int i = 0; i < 4; ++i)
            if (dlg.isDlgButtonChecked(kMethods[i]) == BST_CHECKED) method = i;
        // A, B and F texts, then the method index as text, so the result lines up part for part
        // with a stored value such as "105,15,12.5,3".
        return {dlg.dlgItemText(IDC_ANGLE_EDIT_A), dlg.dlgItemText(IDC_ANGLE_EDIT_B), dlg.dlgItemText(IDC_ANGLE_EDIT_F),
                std::to_wstring(method)};
    }
    // "保存", answering the message it shows.
    static void save(CAngleSetDlg& dlg) {
        // The answer is armed before the click, because the message appears while the click is
        // being handled.
        host::testing::answerMessageBox();
        user::click(*dlg.dlgItem(IDC_ANGLE_BTN_SAVE));
    }
    static std::vector<std::wstring> messages() { return host::testing::messageBoxTexts(); }

    // Members are built in this order: desktop guard, host session, folders, then the parent
    // window, which the constructor body creates after all of them.
    DesktopGuard guard_;
    host::testing::HostSession host_;
    addontest::AddonFolders folders_;
    CWnd parent_;
};

bool showsText(CWnd& dlg, const std::wstring& text) {
    // Needs an exact text match on a visible child. A hidden control with the same text does not
    // count.
    for (CWnd* child : dlg.children())
        if (child->text() == text && child->isVisible()) return true;
    return false;
}

}  // namespace

TEST_F(AngleSetTest, OpensBesideItsParentWithTheSetBelow90DegreesAndTheFormulas) {
    run([&](CAngleSetDlg& dlg) {
        // With the seeded file, the below-90 range is checked and its set 75, 15, 10 with method 1
        // is shown.
        EXPECT_EQ(dlg.isDlgButtonChecked(IDC_ANGLE_RADIO_LT90), BST_CHECKED);
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"75", L"15", L"10", L"1"}));
        EXPECT_EQ(dlg.style() & WS_CAPTION, 0u) << "a panel with its own caption bar";
        EXPECT_NE(dlg.dlgItem(IDC_FLAX_HELP), nullptr);
        const CRect mine = dlg.windowRect(), theirs = parent_.windowRect();
        // The panel's top-left sits at the parent's top-right corner.
        EXPECT_EQ(mine.topLeft(), (CPoint{theirs.right, theirs.top}));
        // The first formula ends with a space and the match is exact, so that space is part of
        // what is checked.
        const wchar_t* texts[] = {L"D=R*[1+FIX((B+A-C)/B)*F] ", L"D=R*[1+FIX((B+C-A)/B)*F]", L"R：半径", L"C：道路角度", L"FIX：取整运算",
                                  L"1： 19.20—>19.0", L"2： 19.28—>19.5", L"3： 19.70—>19.5", L"4： 19.80—>20.0", L"四舍五入保留一位0.5小数"};
        for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_TRUE(showsText(dlg, texts[i])) << "text " << i;
        user::click(*dlg.dlgItem(IDCANCEL));  // "退出"
    });
}

TEST_F(AngleSetTest, EachRangeShowsAndSavesItsOwnSet) {
    run([&](CAngleSetDlg& dlg) {
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_GT90));
        // The above-90 set differs from the below-90 set only in A, 105 against 75.
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"105", L"15", L"10", L"1"}));
        user::typeInto(*dlg.dlgItem(IDC_ANGLE_EDIT_F), L"12.5");
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_FIX3));
        save(dlg);
        EXPECT_EQ(messages(), (std::vector<std::wstring>{L"参数保存成功!"}));
        EXPECT_TRUE(dlg.isVisible()) << "the panel stays";
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_LT90));
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"75", L"15", L"10", L"1"}));
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_GT90));
        // After switching away and back, F "12.5" and method 3 reappear, so each range keeps its
        // own values.
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"105", L"15", L"12.5", L"3"}));
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    // Stored as A, B, F and method joined with commas, with F exactly as typed.
    EXPECT_EQ(stored(L"大于90度"), L"105,15,12.5,3");
    EXPECT_EQ(stored(L"小于90度"), L"75,15,10,1");
    EXPECT_NE(addontest::readBytes(paramFile()).find("; 交叉口半径随道路夹角变化的参数"), std::string::npos) << "comments stay";
}

TEST_F(AngleSetTest, AMissingSecondSetKeepsTheFirstsTextsWhichSavingStoresUnderIt) {
    // Only the below-90 key exists. Switching to the other range leaves those texts on screen, and
    // saving stores them under the above-90 key.
    writeParams("[config]\n小于90度=60,10,5,2\n");
    run([&](CAngleSetDlg& dlg) {
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_GT90));
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"60", L"10", L"5", L"2"}));
        save(dlg);
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    EXPECT_EQ(stored(L"大于90度"), L"60,10,5,2");
}

TEST_F(AngleSetTest, AnEmptyFieldIsRefusedAndNothingIsWritten) {
    const std::string before = addontest::readBytes(paramFile());
    run([&](CAngleSetDlg& dlg) {
        user::typeInto(*dlg.dlgItem(IDC_ANGLE_EDIT_B), L"");  // all of it selected
        user::pressKey(VK_DELETE);
        save(dlg);
        EXPECT_EQ(messages(), (std::vector<std::wstring>{L"数据不能为空"}));
        EXPECT_EQ(desktop().services().messageBoxes()[0].icon(), MB_ICONSTOP);
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    // Byte for byte unchanged: the refusal happens before anything touches the file.
    EXPECT_EQ(addontest::readBytes(paramFile()), before);
}

TEST_F(AngleSetTest, StoredValuesAreTheTextsAsTypedAndReadBackPartByPart) {
    // No method checked (the file's 9 is none of them): the value ends with ",", and reading it back
    // shows A, B and F and leaves the radios as they are.
    writeParams("[config]\n小于90度=75,15,10,9\n大于90度=105,15,10,0\n");
    run([&](CAngleSetDlg& dlg) {
        // 9 matches no radio, so none is checked. The above-90 value ends in 0, which selects
        // FIX0.
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"75", L"15", L"10", L"-1"}));
        save(dlg);
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_GT90));
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"105", L"15", L"10", L"0"}));
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_LT90));
        // Switching back reads a value with an empty method part, so FIX0, checked by the above-90
        // set, stays checked.
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"75", L"15", L"10", L"0"})) << "its own values, the radios as they were";
        user::typeInto(*dlg.dlgItem(IDC_ANGLE_EDIT_F), L"8");
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_FIX2));
        save(dlg);

        // A text with "," is stored as typed and read back as more parts.
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_GT90));
        // Stored as typed, this gives "7,5,15,10,0". Read back, the parts come out as A=7, B=5,
        // F=15, and 10 for the method, which is no radio, so FIX2 from the below-90 set stays
        // checked.
        user::typeInto(*dlg.dlgItem(IDC_ANGLE_EDIT_A), L"7,5");
        save(dlg);
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_LT90));
        user::click(*dlg.dlgItem(IDC_ANGLE_RADIO_GT90));
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"7", L"5", L"15", L"2"})) << "a method of 10 leaves the radios";
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    // The earlier save without a method was overwritten by the save after F became 8 and FIX2 was
    // checked.
    EXPECT_EQ(stored(L"小于90度"), L"75,15,8,2");
    EXPECT_EQ(stored(L"大于90度"), L"7,5,15,10,0");
}

TEST_F(AngleSetTest, WithoutTheFileNothingIsShownOrWrittenAndNothingIsSaid) {
    // With no file, the fields stay empty, saving shows nothing, and the file is not created.
    fs::remove(paramFile());
    run([&](CAngleSetDlg& dlg) {
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"", L"", L"", L"-1"}));
        for (int id : {IDC_ANGLE_EDIT_A, IDC_ANGLE_EDIT_B, IDC_ANGLE_EDIT_F}) user::typeInto(*dlg.dlgItem(id), L"1");
        user::click(*dlg.dlgItem(IDC_ANGLE_BTN_SAVE));
        EXPECT_TRUE(messages().empty());
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    EXPECT_FALSE(fs::exists(paramFile()));
}

TEST_F(AngleSetTest, AFileThatCannotBeWrittenBackIsReportedNotPraised) {
    // GBK text with a byte GBK does not define: readable, but never written back.
    writeParams(std::string("; \xff\n[config]\n") + "\xd0\xa1\xd3\xda" "90\xb6\xc8=75,15,10,1\n");
    run([&](CAngleSetDlg& dlg) {
        EXPECT_EQ(shown(dlg), (std::vector<std::wstring>{L"75", L"15", L"10", L"1"}));
        save(dlg);
        // Which file, and why.
        ASSERT_EQ(messages().size(), 1u);
        // The failure text comes first, then a newline, then the reason, which names the file and
        // the line.
        EXPECT_TRUE(messages()[0].starts_with(L"参数保存失败!\n")) << fileutil::ToUtf8(messages()[0]);
        EXPECT_NE(messages()[0].find(L"道路半径推算.ini: line 1 holds bytes that are not GBK text"), std::wstring::npos);
        user::click(*dlg.dlgItem(IDCANCEL));
    });
}

TEST_F(AngleSetTest, TheCaptionHelpButtonOpensTheHelp) {
    run([&](CAngleSetDlg& dlg) {
        user::click(*dlg.dlgItem(IDC_FLAX_HELP));
        user::click(*dlg.dlgItem(IDCANCEL));
    });
    ASSERT_EQ(desktop().services().helpRequests().size(), 1u);
    // The help keyword is the same one the crossing table dialog uses for F1.
    EXPECT_EQ(desktop().services().helpRequests()[0].keyword, L"交叉口参数");
}
