#pragma once
// Finding the controls of a dialog as a planner names them: by the text on them or on the label
// before them (the system's own texts, "道路名称", "保存"), by id ("#1001") or by the id's symbol in
// the module's ids header ("IDC_EDIT_NAME"), or by kind ("list", "edit:2"); and reading what the
// planner sees of them.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/native_window.h"

namespace roadui::script {

struct Word;

// The control the word names among the dialog's descendants; throws roadui::Error saying what is
// there when nothing or more than one control fits.
host::ui::NativeWindow& FindControl(host::ui::NativeWindow& dialog, const Word& address);

// A label as compared: without the "(&O)" accelerator and "&" marks, blanks and a trailing colon.
std::wstring NormalLabel(std::wstring_view text);

// What the planner sees: the text (for a drop-down list the selected entry), the kind, the states.
std::wstring ControlText(const host::ui::NativeWindow& control);
std::wstring ControlKind(const host::ui::NativeWindow& control);
// BST_CHECKED etc. for buttons; none for other controls.
std::optional<int> CheckState(const host::ui::NativeWindow& control);

// The dialog's controls, one line each: id, kind, text, states. For `print controls`.
std::vector<std::wstring> DescribeControls(const host::ui::NativeWindow& dialog);

// A dialog's name for messages: its caption, else its template's symbol.
std::wstring DialogName(const host::ui::NativeWindow& dialog);

}  // namespace roadui::script
