#pragma once
// Acting as the user: the actions a test (or a script, or the GUI's view) performs on dialogs. Each
// goes through the message loop as real input would (pre-translation, dialog keys, default handling
// of the controls), so the notifications that follow are the ones a user's action causes. Acting on
// a hidden or disabled control is refused with UserActionError, as the user could not do it.

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/ui/geometry.h"

namespace host::ui {

class Window;
class ComboBox;
class ListView;
class UpDown;

class UserActionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

namespace user {

// Mouse, at the window's centre (or at a point in its client coordinates).
void click(Window& window);
void click(Window& window, Point client);
void doubleClick(Window& window);
void doubleClick(Window& window, Point client);
// Releasing the button asks for the window's context menu (WM_CONTEXTMENU, passed up to the parent).
void rightClick(Window& window, std::optional<Point> client = std::nullopt);
// Clicks whatever window is under the screen point.
void clickAt(Point screen);
// Moves the cursor; the window under it (or the capturing window) gets WM_MOUSEMOVE.
void moveMouse(Point screen);
// Drags a window by its caption: the window's hit test must answer HTCAPTION at from; the window
// then moves by to - from.
void dragCaption(Window& window, Point screenFrom, Point screenTo);

// Keyboard. The focus moves as the user's click would move it (with the focus notifications).
void focus(Window& window);
// Replaces an edit's text (or a drop-down combo box's) as typed: focus, select all, one WM_CHAR per
// character (each a change notification).
void typeInto(Window& window, std::wstring_view text);
// Types characters into the window with the focus.
void typeChars(std::wstring_view text);
// Presses and releases a key (VK_*) on the window with the focus, with VK_SHIFT / VK_CONTROL /
// VK_MENU held down meanwhile when given.
void pressKey(std::uint32_t key, std::initializer_list<std::uint32_t> held = {});

// Lists
void pick(ComboBox& combo, int index);
void pick(ComboBox& combo, std::wstring_view text);
void clickItem(ListView& list, int item, int subItem = 0);
void doubleClickItem(ListView& list, int item, int subItem = 0);
void clickBelowItems(ListView& list, int subItem = 0);
void resizeColumn(ListView& list, int column, int width);
void scrollList(ListView& list, int dx, int dy);
void spin(UpDown& upDown, int steps);  // positive: up arrow

// The host's state
void advanceTime(std::uint64_t ms);
void answerNextMessageBox(int button);
void answerNextFileDialog(std::optional<std::wstring> path);

}  // namespace user
}  // namespace host::ui
