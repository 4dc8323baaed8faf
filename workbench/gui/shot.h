#pragma once
// Shots of the module's dialogs: a command runs with every question answered at once, and the first
// window it shows (a modal dialog, or a panel open while the command asks for a point) is rendered
// as the screen would show it.

#include <QImage>

#include <optional>
#include <string_view>
#include <vector>

namespace roadui {
class Application;
}

namespace roadui::gui {

class MainWindow;

// Runs the command; the image of the first dialog or panel it showed, or none. Modal dialogs are
// cancelled after the shot, point and selection requests cancelled, an entity request answered
// with the drawing's first road.
// A control on the way to a shot: a button clicked, or an item picked in a combo box.
struct ShotStep {
    int id = 0;
    int pick = -1;  // the item picked; -1: a button
};
// With steps, the buttons of those ids are clicked in turn, each in the window the one before
// opened (the first in the command's dialog or panel), and the window the last opens is shot: a
// dialog reached only through another's button. A last step that picks an item shoots the window
// it was picked in, changed by the pick.
std::optional<QImage> shootCommand(Application& app, std::wstring_view command, const std::vector<ShotStep>& steps = {});
// The main window with the windows over it, as one picture; with a command, taken when the command
// first asks for something (its panel docked beside the canvas), the command then cancelled.
QImage shootMainWindow(Application& app, MainWindow& window, std::wstring_view command);

}  // namespace roadui::gui
