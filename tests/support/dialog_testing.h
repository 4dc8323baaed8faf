#pragma once
// Driving dialogs in tests as a user does: a modal dialog run with a driver that plays the user, a
// modeless panel created from its template, message boxes answered and read, a grid list read row by
// row, and where a dialog stands against its parent. Every test that uses DesktopGuard fails on a
// message box it did not answer (answerMessageBox), so none passes over a message it did not expect.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/db/documents.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/list_view.h"
#include "host/ui/services.h"

namespace host::testing {

// Runs the dialog modally; drive plays the user and must end it. Answers the dialog's result.
template <class D>
int runModal(D& dialog, const std::function<void(D&)>& drive) {
    ui::desktop().onNextModal([&](ui::Window&) { drive(dialog); });
    return dialog.doModal();
}

// Creates a modeless panel from its template with the given resources current (none: the chain as
// it is, where the module's own resources are), under parent, and shows it as a command shows it.
template <class P>
bool createPanel(P& panel, ui::Window* parent, ModuleHandle resources = nullptr) {
    if (resources) acDocManagerPtr()->pushResourceHandle(resources);
    const bool created = panel.Create(parent);
    if (resources) acDocManagerPtr()->popResourceHandle();
    if (created) panel.showWindow(ui::ids::SW_SHOW);
    return created;
}

// The next message box is closed with this button.
inline void answerMessageBox(int button = ui::ids::IDOK) { ui::desktop().services().answerNextMessageBox(button); }
// The texts of the message boxes shown so far, in order.
std::vector<std::wstring> messageBoxTexts();

// Every cell of a grid list, row by row.
std::vector<std::vector<std::wstring>> gridRows(const ui::ListView& list);

// The dialog's left edge at the right edge of its parent's window, tops aligned.
::testing::AssertionResult standsBesideParent(const ui::Window& dialog, const ui::Window& parent);

}  // namespace host::testing
