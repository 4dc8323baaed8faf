#pragma once
// The host's own windows, which dialogs position themselves against and type into: the main window,
// the drawing view (none while no document is open) and the text command line. Characters sent to
// the command line window (WM_CHAR) go to the hook the editor's command line installs
// (Desktop::setCommandLineHook).

#include "host/ui/window.h"

namespace host::ui {

Window* hostMainWindow();
Window* hostDrawingView();  // null when no document is open
Window* hostCommandLine();

}  // namespace host::ui
