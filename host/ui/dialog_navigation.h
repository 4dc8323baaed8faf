#pragma once
// The dialog manager's keyboard navigation, shared by dialogs and property sheets: Tab and Shift+Tab
// go through the tab stops in z-order, the arrow keys move within a group of controls (from one
// with WS_GROUP to before the next), and an automatic radio button reached by an arrow key checks
// itself as a click would.

#include "host/ui/message.h"

namespace host::ui {

// Gives a control the focus as the dialog manager does: an edit's text is selected.
void focusDlgControl(Window& control);

// Tab or an arrow key pressed in a dialog or sheet; true when it moved the focus (or had nowhere to
// move it), false when the control with the focus wants the key itself.
bool navigateByKey(Window& container, const Message& keyDown);

}  // namespace host::ui
