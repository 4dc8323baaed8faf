#pragma once
// What the module's dialogs do alike beside their records: stand beside the window that opened them,
// and answer F1 and the caption's help button with the add-on's help file at a keyword of their own.

#include <string_view>

#include "host/ui/classic_names.h"

// Puts the dialog's left edge at the right edge of the parent's window, tops aligned, its own size
// kept, on top and shown; without a parent window it is only shown.
void PlaceBesideParent(CWnd& dialog, CWnd* parent);

// Opens the add-on's help file (CKsSetting::GetHelpFile) at the keyword. TRUE: the request was
// answered (nothing happens when there is no help file).
BOOL ShowHelpKeyword(const wchar_t* keyword);

// Types the keys into the host's command-line window, one character after the other, as a panel
// answers the prompt of the command that runs it ("Q\n" closes it, "M\n" mirrors, "T\n" extracts).
void TypeIntoCommandLine(std::wstring_view keys);
