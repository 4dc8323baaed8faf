#pragma once
// roadui's window for one test, under Qt's offscreen platform: the add-on's folders in a temporary
// folder, the application with the module, the main window on the default drawing, the desktop view
// and the real services. Steps queue actions that run inside whatever loop the command under test
// waits in (a modal dialog, a prompt), one after the other, as a user's actions follow each other.

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>
#include <sstream>

#include "addon_folders.h"
#include "application.h"
#include "host/qt/desktop_view.h"
#include "host/qt/framework_window.h"
#include "host/qt/gui_services.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/native_window.h"
#include "host/ui/window.h"
#include "main_window.h"

namespace guitest {

// The process's one QApplication, on the offscreen platform.
inline QApplication& qtApp() {
    static QApplication* app = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "roadui_gui_tests";
        static char* argv[] = {name, nullptr};
        auto* a = new QApplication(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("RoadDesignUI-tests"));
        return a;
    }();
    return *app;
}

class GuiSession {
public:
    GuiSession() {
        qtApp();
        app.loadModule();
        app.openDefaultDrawing();
        window = std::make_unique<roadui::gui::MainWindow>(app, out);
        services = std::make_unique<host::qt::GuiServices>();
        view = std::make_unique<host::qt::DesktopView>(window.get());
        window->move(0, 0);
        window->show();
        window->syncHostWindows();
        window->canvas().zoomExtents();
        QCoreApplication::processEvents();
    }
    ~GuiSession() {
        view.reset();
        services.reset();
        window.reset();
    }

    // A script runner (a check) takes the desktop's services and the editor's input for itself and
    // leaves them empty: the window's are put back.
    void restoreServices() {
        services.reset();
        services = std::make_unique<host::qt::GuiServices>();
    }

    // Queues an action; the first runs once the event loop turns (inside the command started next).
    void then(std::function<void()> step) {
        steps_.push_back(std::move(step));
        if (steps_.size() == 1) QTimer::singleShot(kStepGapMs, [this] { next(); });
    }

    // The newest framework window shown other than the host's, and its Qt window.
    host::ui::WindowHandle newestWindow() const {
        host::ui::WindowHandle newest = nullptr;
        for (host::ui::WindowHandle w : host::ui::desktop().topLevelWindows())
            if (w != host::ui::desktop().mainWindow() && w->isVisible() && (!newest || w->serial > newest->serial)) newest = w;
        return newest;
    }
    // Clicks a framework window (a control) at its centre, or at a point of its client area, through
    // the Qt window it is drawn in.
    void click(host::ui::WindowHandle control, std::optional<host::ui::Point> client = std::nullopt) {
        host::qt::FrameworkWindow* qt = view->windowOf(control);
        ASSERT_NE(qt, nullptr) << "the control has no Qt window";
        const host::ui::Point at = client ? *client : host::ui::Point{control->clientSize().cx / 2, control->clientSize().cy / 2};
        const host::ui::Point screen = control->clientOrigin() + at;
        const host::ui::Point origin = qt->handle()->clientOrigin();
        const QPoint widget = QPoint(screen.x - origin.x, screen.y - origin.y) + qt->clientOffset();
        QTest::mouseClick(qt, Qt::LeftButton, {}, widget);
    }
    // Types text with key events into the Qt window of the framework's focus.
    void type(const QString& text) {
        host::qt::FrameworkWindow* qt = view->windowOf(host::ui::desktop().focus());
        ASSERT_NE(qt, nullptr) << "nothing has the focus";
        QTest::keyClicks(qt, text);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        host::qt::FrameworkWindow* qt = view->windowOf(host::ui::desktop().focus());
        ASSERT_NE(qt, nullptr) << "nothing has the focus";
        QTest::keyClick(qt, key, modifiers);
    }
    // Text the platform's input method composed and committed.
    void compose(const QString& text) {
        host::qt::FrameworkWindow* qt = view->windowOf(host::ui::desktop().focus());
        ASSERT_NE(qt, nullptr) << "nothing has the focus";
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(qt, &event);
    }

    addontest::AddonFolders folders;
    std::ostringstream out;
    roadui::Application app{out};
    std::unique_ptr<roadui::gui::MainWindow> window;
    std::unique_ptr<host::qt::GuiServices> services;
    std::unique_ptr<host::qt::DesktopView> view;

    // A test whose steps went wrong would leave a command waiting for ever: after the time given, every
    // dialog is cancelled and the prompt with it, and the test fails.
    void watchdog(int ms = 30000) {
        QTimer::singleShot(ms, window.get(), [this] {
            ADD_FAILURE() << "the steps did not finish the command";
            steps_.clear();
            for (host::ui::WindowHandle w : host::ui::desktop().topLevelWindows())
                if (auto* d = dynamic_cast<host::ui::Dialog*>(host::ui::Window::fromHandle(w)); d && d->isModal()) d->endDialog(2);
            window->canvas().cancel();
        });
    }

private:
    // Long enough for the loop a step's action ends to give way to the one it starts.
    static constexpr int kStepGapMs = 30;

    void next() {
        if (steps_.empty()) return;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        if (!steps_.empty()) QTimer::singleShot(kStepGapMs, [this] { next(); });
        step();
    }
    std::deque<std::function<void()>> steps_;
};

}  // namespace guitest
