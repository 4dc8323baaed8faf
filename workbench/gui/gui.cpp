/*
 * Sets up Qt and the application for two ways of running: an interactive main window on a drawing,
 * and a run with no display that renders a window or dialog into a PNG. Both create the
 * QApplication first and name it, send the application's printing into a string stream, load the
 * command module and open a drawing before any window is built. runGui hands the stream to the
 * main window, whose command line drains it. takeShot either shoots the main window or parses a
 * COMMAND/ID/ID=N path into click steps for shootCommand.
 */
#include "gui.h"

#include <QApplication>
#include <QImage>

#include <cstdlib>
#include <iostream>
#include <sstream>

#include "addon/fileutil/encoding.h"
#include "application.h"
#include "host/qt/desktop_view.h"
#include "host/qt/gui_services.h"
#include "main_window.h"
#include "shot.h"

namespace roadui::gui {

namespace {

void nameApplication() {
    // These names decide where QSettings keeps its values, such as the main window's recent files
    // list.
    QCoreApplication::setOrganizationName(QStringLiteral("RoadDesignUI"));
    QCoreApplication::setApplicationName(QStringLiteral("roadui"));
}

}  // namespace

bool hasDisplay() {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A platform set to anything but offscreen or minimal counts as a display, even with neither
    // DISPLAY nor WAYLAND_DISPLAY set.
    if (platform && std::string_view(platform) != "offscreen" && std::string_view(platform) != "minimal") return true;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // An empty DISPLAY or WAYLAND_DISPLAY counts as no display.
    return (x && *x) || (wayland && *wayland);
}

int runGui(int argc, char** argv, const std::string& drawing) {
    QApplication qapp(argc, argv);
    nameApplication();
    std::ostringstream out;
    Application app(out);
    app.loadModule();
    // Both empty and "-" open the embedded default drawing.
    if (drawing.empty() || drawing == "-") app.openDefaultDrawing();
    else app.openDrawing(drawing);
    MainWindow window(app, out);
    // services and view are locals, so they last until the event loop returns.
    host::qt::GuiServices services;
    host::qt::DesktopView view(&window);
    window.show();
    // The host rectangles are synced after show, once the window and canvas have their geometry;
    // zoomExtents then fits the drawing to the canvas.
    window.syncHostWindows();
    window.canvas().zoomExtents();
    return qapp.exec();
}

int takeShot(int argc, char** argv, const std::string& command, const std::string& file) {
    // No display is needed: the offscreen platform renders fonts as any other.
    if (!std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    nameApplication();
    std::ostringstream out;
    Application app(out);
    app.loadModule();
    app.openDefaultDrawing();
    std::optional<QImage> shot;
    if (command == "main" || command.starts_with("main:")) {
        // The main window on the default drawing, with the panel of a command when one is named.
        MainWindow window(app, out);
        host::qt::DesktopView view(&window);
        window.move(0, 0);
        window.show();
        window.syncHostWindows();
        window.canvas().zoomExtents();
        // The text after "main:" names the command; plain "main" or "main:" passes an empty name.
        // E.g. "main:ROADPARAM" gives ROADPARAM.
        shot = shootMainWindow(app, window, fileutil::FromUtf8(command.size() > 5 ? command.substr(5) : std::string()));
    } else {
        // COMMAND/ID/ID=N: the dialog reached by clicking those buttons (picking item N of a combo box).
        std::vector<ShotStep> steps;
        std::string name = command;
        // E.g. ROADPARAM/1001/1002=3 gives the name ROADPARAM and the steps {1001, -1} and {1002,
        // 3}; each step runs from one slash up to the next.
        if (const auto slash = command.find('/'); slash != std::string::npos) {
            name = command.substr(0, slash);
            for (std::size_t at = slash; at != std::string::npos;) {
                const std::size_t end = command.find('/', at + 1);
                const std::string step = command.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
                char* rest = nullptr;
                const long id = std::strtol(step.c_str(), &rest, 10);
                long pick = -1;
                // pick stays -1 when no '=' follows, meaning no combo item is picked.
                if (*rest == '=') pick = std::strtol(rest + 1, &rest, 10);
                // Rejected: an empty step (two slashes in a row or a trailing slash), characters
                // left after the numbers, an id outside 1..65535, or a pick outside -1..65535.
                // Exit code 2 marks a malformed argument.
                if (step.empty() || *rest || id <= 0 || id > 0xFFFF || pick < -1 || pick > 0xFFFF) {
                    std::cerr << "roadui: " << step << " is no control id (COMMAND/ID/ID=ITEM...)\n";
                    return 2;
                }
                steps.push_back({static_cast<int>(id), static_cast<int>(pick)});
                at = end;
            }
        }
        shot = shootCommand(app, fileutil::FromUtf8(name), steps);
    }
    // Exit code 1 covers both nothing to shoot and a PNG that cannot be written.
    if (!shot) {
        std::cerr << "roadui: the command " << command << " showed no dialog or panel\n";
        return 1;
    }
    if (!shot->save(QString::fromStdString(file), "PNG")) {
        std::cerr << "roadui: cannot write " << file << "\n";
        return 1;
    }
    std::cout << "saved " << command << " (" << shot->width() << " x " << shot->height() << ") as " << file << "\n";
    return 0;
}

}  // namespace roadui::gui
