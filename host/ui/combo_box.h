#pragma once
// The combo box: a drop-down list (CBS_DROPDOWNLIST: the text is always the selected entry) or a
// drop-down combo (CBS_DROPDOWN: an edit field with a list to pick from). A selection made in code
// sends no notification; the user's pick sends CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK and
// CBN_CLOSEUP in that order, and typing into the edit field CBN_EDITUPDATE and CBN_EDITCHANGE.
// The window is as tall as its selection field; the height it was created with is the drop-down's.

#include <string>
#include <string_view>
#include <vector>

#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class ComboBoxBehavior : public WindowBehavior {
public:
    struct Item {
        std::wstring text;
        std::uintptr_t data = 0;
    };
    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;
    void created(NativeWindow& self) override;

    bool isDropList(const NativeWindow& self) const;
    void select(NativeWindow& self, int index, bool byUser);
    void dropDown(NativeWindow& self, bool show, bool byUser);
    void fitHeight(NativeWindow& self);

    std::vector<Item> items;
    int curSel = -1;
    bool dropped = false;
    int droppedHeight = 0;
    int droppedWidth = 0;
    int itemHeight = 0;  // 0: from the font
    int limit = 0;       // edit field limit, 0 none
};

class ComboBox : public Window {
public:
    bool create(std::uint32_t style, const Rect& rect, Window* parent, int id);

    int addString(std::wstring_view text);
    int insertString(int index, std::wstring_view text);  // -1 appends
    int deleteString(int index);                           // answers the count left, or CB_ERR
    void resetContent();
    int count() const;
    int curSel() const;
    int setCurSel(int index);  // -1 clears the selection and the text; answers the index or CB_ERR
    std::wstring lbText(int index) const;
    int findString(int startAfter, std::wstring_view prefix) const;       // case-insensitive prefix
    int findStringExact(int startAfter, std::wstring_view text) const;    // case-insensitive
    int selectString(int startAfter, std::wstring_view prefix);
    bool setItemData(int index, std::uintptr_t data);
    std::uintptr_t itemData(int index) const;
    void showDropDown(bool show = true);
    bool droppedState() const;
    int itemHeight() const;
    void setItemHeight(int height);
    int droppedWidth() const;
    void setDroppedWidth(int width);
    void limitText(int maxChars);
    std::vector<std::wstring> items() const;

private:
    ComboBoxBehavior* state() const;
};

}  // namespace host::ui
