#pragma once
// roadui with a window view: the main window on a drawing, and shots of the dialogs.

#include <string>

namespace roadui::gui {

// Whether a window system is there to show windows on (an X or Wayland display).
bool hasDisplay();
// Runs the GUI on the drawing (empty: the embedded default drawing) until its window closes.
int runGui(int argc, char** argv, const std::string& drawing);
// Runs the command on the default drawing without a display and saves the first dialog or panel it
// shows as a PNG; 1 with a message when the command shows none. "main" shoots the main window on
// the default drawing, "main:COMMAND" the main window with the command's panel beside the canvas.
int takeShot(int argc, char** argv, const std::string& command, const std::string& file);

}  // namespace roadui::gui
