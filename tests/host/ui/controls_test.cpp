// Controls under a plain parent window: the notification rules, focus, timers, lists and spins.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/ui/button.h"
#include "host/ui/combo_box.h"
#include "host/ui/desktop.h"
#include "host/ui/edit.h"
#include "host/ui/ids.h"
#include "host/ui/list_view.h"
#include "host/ui/message_map.h"
#include "host/ui/progress_bar.h"
#include "host/ui/tool_tip.h"
#include "host/ui/up_down.h"
#include "host/ui/user.h"

using namespace host::ui;
using namespace host::ui::ids;

namespace {

// A parent that writes down every notification its children send, as "id:code".
class Recorder : public Window {
public:
    std::vector<std::string> log;
    std::vector<std::uintptr_t> timers;
    bool OnCommand(WParam w, LParam) override {
        log.push_back(std::to_string(loWord(w)) + ":" + name(hiWord(w)));
        return true;
    }
    bool OnNotify(WParam, LParam l, LResult*) override {
        auto* h = reinterpret_cast<NotifyHeader*>(l);
        log.push_back(std::to_string(h->idFrom) + ":" + name(h->code));
        return true;
    }
    LResult WindowProc(std::uint32_t m, WParam w, LParam l) override {
        if (m == WM_TIMER) timers.push_back(w);
        return Window::WindowProc(m, w, l);
    }
    static std::string name(std::uint32_t code) {
        switch (code) {
        case EN_CHANGE: return "EN_CHANGE";
        case EN_SETFOCUS: return "EN_SETFOCUS";
        case EN_KILLFOCUS: return "EN_KILLFOCUS";
        case EN_UPDATE: return "EN_UPDATE";
        case CBN_SELCHANGE: return "CBN_SELCHANGE";
        case CBN_DROPDOWN: return "CBN_DROPDOWN";
        case CBN_CLOSEUP: return "CBN_CLOSEUP";
        case CBN_SELENDOK: return "CBN_SELENDOK";
        case CBN_SETFOCUS: return "CBN_SETFOCUS";
        case CBN_KILLFOCUS: return "CBN_KILLFOCUS";
        case NM_CLICK: return "NM_CLICK";
        case NM_SETFOCUS: return "NM_SETFOCUS";
        case NM_KILLFOCUS: return "NM_KILLFOCUS";
        case LVN_ITEMCHANGING: return "LVN_ITEMCHANGING";
        case LVN_ITEMCHANGED: return "LVN_ITEMCHANGED";
        case UDN_DELTAPOS: return "UDN_DELTAPOS";
        default: return std::to_string(code);
        }
    }
    // The log without the update notes that precede each change.
    std::vector<std::string> changes() const {
        std::vector<std::string> out;
        for (auto& s : log)
            if (s.find("EN_UPDATE") == std::string::npos && s.find("LVN_ITEMCHANGING") == std::string::npos) out.push_back(s);
        return out;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    DesktopGuard guard;
    Recorder parent;
    void SetUp() override {
        ASSERT_TRUE(parent.create(L"Window", L"panel", WS_POPUP | WS_VISIBLE, {100, 100, 500, 400}, nullptr, 0));
    }
};

using Log = std::vector<std::string>;

TEST_F(ControlsTest, EditChangeFiresForTypingAndForCodeButPressingButtonsDoesNotSelectForCode) {
    Edit edit;
    ASSERT_TRUE(edit.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 10, 100, 30}, &parent, 101));
    edit.setText(L"7");
    EXPECT_EQ(parent.changes(), (Log{"101:EN_CHANGE"})) << "code setting the text is a change";
    parent.log.clear();
    user::typeInto(edit, L"3.5");
    EXPECT_EQ(edit.text(), L"3.5");
    EXPECT_EQ(parent.changes(), (Log{"101:EN_SETFOCUS", "101:EN_CHANGE", "101:EN_CHANGE", "101:EN_CHANGE"}));

    Button box;
    ASSERT_TRUE(box.create(L"锁定", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, {10, 40, 100, 60}, &parent, 102));
    parent.log.clear();
    box.setCheck(BST_CHECKED);
    EXPECT_TRUE(parent.log.empty()) << "setting a check in code tells nobody";
    user::click(box);
    EXPECT_EQ(box.check(), BST_UNCHECKED);
    EXPECT_EQ(parent.changes(), (Log{"101:EN_KILLFOCUS", "102:0"}));
}

TEST_F(ControlsTest, ReadOnlyNumberAndLimitedEditsRefuseWhatTheUserCannotType) {
    struct Case {
        std::uint32_t style;
        int limit;
        std::wstring typed;
        std::wstring shown;
    };
    const Case cases[] = {
        {0, 0, L"abc", L"abc"},
        {ES_READONLY, 0, L"abc", L"old"},
        {ES_NUMBER, 0, L"1a2", L"12"},
        {0, 3, L"12345", L"123"},
        {ES_UPPERCASE, 0, L"jd", L"JD"},
    };
    int id = 200;
    for (const Case& c : cases) {
        Edit edit;
        ASSERT_TRUE(edit.create(WS_CHILD | WS_VISIBLE | c.style, {10, 10, 100, 30}, &parent, ++id));
        edit.setText(L"old");
        if (c.limit) edit.setLimitText(c.limit);
        user::typeInto(edit, c.typed);
        EXPECT_EQ(edit.text(), c.shown) << "case " << id;
    }
}

TEST_F(ControlsTest, FocusNotificationsFollowTheFocusAndTabSkipsDisabledControls) {
    Edit a, b;
    ComboBox combo;
    ASSERT_TRUE(a.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 10, 100, 30}, &parent, 1001));
    ASSERT_TRUE(b.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 40, 100, 60}, &parent, 1002));
    ASSERT_TRUE(combo.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST, {10, 70, 100, 200}, &parent, 1003));
    user::focus(a);
    user::focus(combo);
    user::click(b);
    EXPECT_EQ(parent.changes(), (Log{"1001:EN_SETFOCUS", "1001:EN_KILLFOCUS", "1003:CBN_SETFOCUS", "1003:CBN_KILLFOCUS",
                                     "1002:EN_SETFOCUS"}));
    EXPECT_EQ(Window::focus(), &b);
    b.enableWindow(false);
    EXPECT_EQ(Window::focus(), nullptr) << "a disabled control gives the focus up";
    EXPECT_EQ(parent.nextDlgTabItem(&a), &combo);
    EXPECT_THROW(user::typeInto(b, L"1"), UserActionError);
}

TEST_F(ControlsTest, ComboSelectionFromCodeIsSilentAndAUserPickNotifiesInOrder) {
    ComboBox combo;
    ASSERT_TRUE(combo.create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, {10, 10, 150, 200}, &parent, 7));
    for (auto t : {L"一块板型", L"二块板型", L"三块板型"}) combo.addString(t);
    EXPECT_LT(combo.windowRect().height(), 40) << "the window is the selection field, not the drop-down";
    combo.setCurSel(1);
    EXPECT_EQ(combo.text(), L"二块板型");
    EXPECT_TRUE(parent.log.empty());
    user::pick(combo, L"三块板型");
    EXPECT_EQ(combo.curSel(), 2);
    EXPECT_EQ(parent.log, (Log{"7:CBN_SETFOCUS", "7:CBN_DROPDOWN", "7:CBN_SELCHANGE", "7:CBN_SELENDOK", "7:CBN_CLOSEUP"}));
    EXPECT_THROW(user::pick(combo, 5), UserActionError);
}

TEST_F(ControlsTest, SelectingNothingInCodeClearsTheComboText) {
    struct Case {
        std::uint32_t style;
        int index;  // -1, or one past the last entry
    };
    const Case cases[] = {{CBS_DROPDOWN, -1}, {CBS_DROPDOWN, 3}, {CBS_DROPDOWNLIST, -1}, {CBS_DROPDOWNLIST, 3}};
    int id = 20;
    for (const Case& c : cases) {
        ComboBox combo;
        ASSERT_TRUE(combo.create(WS_CHILD | WS_VISIBLE | c.style, {10, 10, 150, 200}, &parent, ++id));
        for (auto t : {L"4.5", L"6", L"7.5"}) combo.addString(t);
        user::pick(combo, 1);
        if (c.style == CBS_DROPDOWN) user::typeInto(combo, L"5.25");
        parent.log.clear();
        EXPECT_EQ(combo.setCurSel(c.index), CB_ERR);
        EXPECT_EQ(combo.curSel(), -1) << "style " << c.style << ", index " << c.index;
        EXPECT_EQ(combo.text(), L"") << "style " << c.style << ", index " << c.index;
        EXPECT_TRUE(parent.log.empty()) << "code changed it: nobody is told";
    }
}

TEST_F(ControlsTest, TimersFireOnlyWhenTimeIsAdvancedAndAsOftenAsTheyFallDue) {
    parent.setTimer(10000, 500);
    parent.setTimer(7, 300);
    EXPECT_TRUE(parent.timers.empty());
    user::advanceTime(499);
    EXPECT_EQ(parent.timers, (std::vector<std::uintptr_t>{7}));
    user::advanceTime(1);
    user::advanceTime(1000);
    // at 1500 both fall due; the one set first fires first
    EXPECT_EQ(parent.timers, (std::vector<std::uintptr_t>{7, 10000, 7, 7, 10000, 7, 10000, 7}));
    parent.killTimer(7);
    parent.timers.clear();
    user::advanceTime(500);
    EXPECT_EQ(parent.timers, (std::vector<std::uintptr_t>{10000}));
    EXPECT_EQ(desktop().now(), 2000u);
}

TEST_F(ControlsTest, ListViewGeometryHitTestingAndScrolling) {
    ListView list;
    ASSERT_TRUE(list.create(WS_CHILD | WS_VISIBLE | LVS_REPORT, {0, 0, 200, 120}, &parent, 50));
    list.setFont(Font::points(L"宋体", 9));  // height 12: header 20, rows 16
    list.setExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    list.insertColumn(0, L"序号", LVCFMT_CENTER, 40);
    list.insertColumn(1, L"属性名称", LVCFMT_LEFT, 100);
    list.insertColumn(2, L"属性值", LVCFMT_LEFT, 120);
    for (int i = 0; i < 10; ++i) {
        list.insertItem(i, std::to_wstring(i + 1));
        list.setItemText(i, 1, L"名称" + std::to_wstring(i));
    }
    EXPECT_EQ(list.subItemRect(1, 2, LVIR_BOUNDS), (Rect{140, 36, 260, 52}));
    EXPECT_EQ(list.subItemRect(1, 0, LVIR_BOUNDS), (Rect{0, 36, 260, 52})) << "sub-item 0 bounds are the row's";
    EXPECT_EQ(list.itemRect(1, LVIR_LABEL), (Rect{0, 36, 40, 52}));
    ListViewHitTest hit;
    hit.pt = {150, 40};
    EXPECT_EQ(list.subItemHitTest(hit), 1);
    EXPECT_EQ(hit.subItem, 2);
    EXPECT_EQ(list.countPerPage(), 5) << "120 - 17 scroll bar - 20 header = 83 px: five whole rows";

    list.setColumnOrderArray({2, 0, 1});
    EXPECT_EQ(list.subItemRect(1, 0, LVIR_LABEL), (Rect{120, 36, 160, 52}));
    list.scroll(30, 40);  // 40 px is two rows and a half: three rows
    EXPECT_EQ(list.topIndex(), 3);
    EXPECT_EQ(list.subItemRect(3, 2, LVIR_BOUNDS), (Rect{-30, 20, 90, 36}));
    list.ensureVisible(0, false);
    EXPECT_EQ(list.topIndex(), 0);

    parent.log.clear();
    list.setItemState(4, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_EQ(parent.changes(), (Log{"50:LVN_ITEMCHANGED"}));
    parent.log.clear();
    user::clickItem(list, 2, 1);
    EXPECT_EQ(list.nextItem(-1, LVNI_SELECTED), 2);
    EXPECT_EQ(parent.changes().back(), "50:NM_CLICK");
}

TEST_F(ControlsTest, UpDownStepsItsBuddyWithWrapAndAsksTheParentFirst) {
    Edit buddy;
    UpDown spin;
    ASSERT_TRUE(buddy.create(WS_CHILD | WS_VISIBLE, {10, 10, 80, 30}, &parent, 60));
    ASSERT_TRUE(spin.create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_WRAP,
                            {0, 0, 16, 20}, &parent, 61));
    EXPECT_EQ(spin.buddy(), &buddy);
    EXPECT_EQ(buddy.rectInParent().right, 64) << "the spin takes its width from the buddy";
    spin.setRange(1, 3);
    spin.setPos(3);
    EXPECT_EQ(buddy.text(), L"3");
    parent.log.clear();
    user::spin(spin, 1);
    EXPECT_EQ(spin.pos(), 1) << "wraps past the top";
    EXPECT_EQ(parent.changes(), (Log{"60:EN_SETFOCUS", "61:UDN_DELTAPOS", "60:EN_CHANGE"}));
    buddy.setText(L"2");
    EXPECT_EQ(spin.pos(), 2) << "read back from the buddy";

    ProgressBar bar;
    ASSERT_TRUE(bar.create(WS_CHILD | WS_VISIBLE, {10, 40, 200, 60}, &parent, 62));
    bar.setRange(0, 25);
    bar.setStep(10);
    bar.stepIt();
    bar.stepIt();
    EXPECT_EQ(bar.stepIt(), 20);
    EXPECT_EQ(bar.pos(), 5) << "stepping past the end starts again";
}

TEST_F(ControlsTest, ASpinStepsFromTheNumberTypedIntoItsBuddyAndClicksFocusTheBuddy) {
    Edit other, buddy;
    UpDown spin;
    ASSERT_TRUE(other.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 40, 80, 60}, &parent, 70));
    ASSERT_TRUE(buddy.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_NUMBER, {10, 10, 80, 30}, &parent, 71));
    ASSERT_TRUE(spin.create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_WRAP,
                            {0, 0, 16, 20}, &parent, 72));
    spin.setRange(0, 7);
    user::typeInto(buddy, L"5");
    user::focus(other);
    parent.log.clear();
    user::spin(spin, 1);
    EXPECT_EQ(buddy.text(), L"6") << "one step up from the typed 5";
    EXPECT_EQ(Window::focus(), &buddy);
    EXPECT_EQ(parent.changes(), (Log{"70:EN_KILLFOCUS", "71:EN_SETFOCUS", "72:UDN_DELTAPOS", "71:EN_CHANGE"}));

    // Reading the position leaves it as it was: a text that is no number in the range shows the
    // position the spin last had, and stepping goes on from there.
    spin.setPos(2);
    buddy.setText(L"4");
    EXPECT_EQ(spin.pos(), 4);
    for (const wchar_t* text : {L"9", L"x"}) {
        buddy.setText(text);
        EXPECT_EQ(spin.pos(), 2) << "with \"" << text << "\" in the field";
    }
    user::spin(spin, -1);
    EXPECT_EQ(buddy.text(), L"1");
}

TEST_F(ControlsTest, ArrowKeysInTheBuddyStepOnlyWhenTheSpinAsksForThem) {
    struct Case {
        std::uint32_t style;
        std::wstring afterUp, afterDown;
    };
    const Case cases[] = {
        {UDS_ARROWKEYS, L"0", L"7"},  // 7 wraps up to 0 and back down to 7
        {0, L"7", L"7"},
    };
    int id = 80;
    for (const Case& c : cases) {
        Edit buddy;
        UpDown spin;
        ASSERT_TRUE(buddy.create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, {10, 10, 80, 30}, &parent, ++id));
        ASSERT_TRUE(spin.create(WS_CHILD | WS_VISIBLE | UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_WRAP | c.style, {0, 0, 16, 20},
                                &parent, ++id));
        spin.setRange(0, 7);
        user::typeInto(buddy, L"7");
        user::pressKey(VK_UP);
        EXPECT_EQ(buddy.text(), c.afterUp) << "style " << c.style;
        user::pressKey(VK_DOWN);
        EXPECT_EQ(buddy.text(), c.afterDown) << "style " << c.style;
    }
}

TEST_F(ControlsTest, ToolTipShowsAfterTheMouseRestsOnATool) {
    Button help;
    ASSERT_TRUE(help.create(L"?", WS_CHILD | WS_VISIBLE, {1, 1, 12, 12}, &parent, 10002));
    ToolTip tip;
    ASSERT_TRUE(tip.create(&parent));
    tip.addTool(&help, L"帮助");
    tip.relayEvent(Message{help.handle(), WM_MOUSEMOVE, 0, lParamFromPoint({5, 5})});
    EXPECT_FALSE(tip.visibleText());
    user::advanceTime(500);
    EXPECT_EQ(tip.visibleText(), L"帮助");
    tip.relayEvent(Message{parent.handle(), WM_MOUSEMOVE, 0, lParamFromPoint({300, 200})});
    EXPECT_FALSE(tip.visibleText());
}

}  // namespace

namespace {

// An edit that keeps the focus: losing it, it takes it back (as a field whose text was refused does).
class StickyEdit : public Edit {
    UI_DECLARE_MESSAGE_MAP()
protected:
    void OnKillFocus(Window*) {
        Default();
        setFocus();
    }
};

UI_BEGIN_MESSAGE_MAP(StickyEdit, Edit)
mm::focus<&StickyEdit::OnKillFocus>(WM_KILLFOCUS),
UI_END_MESSAGE_MAP()

}  // namespace

TEST_F(ControlsTest, AButtonPressThatLosesTheFocusAtOnceNeitherClicksNorHoldsTheMouse) {
    StickyEdit edit;
    Button button, other;
    ASSERT_TRUE(edit.create(WS_CHILD | WS_VISIBLE, {10, 10, 110, 30}, &parent, 1));
    ASSERT_TRUE(button.create(L"应用", WS_CHILD | WS_VISIBLE, {10, 40, 90, 60}, &parent, 2));
    ASSERT_TRUE(other.create(L"其他", WS_CHILD | WS_VISIBLE, {100, 40, 180, 60}, &parent, 3));
    user::focus(edit);
    parent.log.clear();
    user::click(button);
    EXPECT_EQ(Window::focus(), &edit);
    EXPECT_EQ(Window::capture(), nullptr);
    EXPECT_TRUE(std::find(parent.log.begin(), parent.log.end(), "2:0") == parent.log.end()) << "no click";
    // The next click goes where the user clicks.
    edit.destroyWindow();
    user::click(other);
    EXPECT_EQ(parent.log.back(), "3:0");
}
