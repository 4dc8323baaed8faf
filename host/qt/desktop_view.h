#pragma once
// The dialog framework made visible: a view attached to the desktop (host/ui/view.h) that shows
// every top-level window of the framework, except the host's own main window, as a FrameworkWindow,
// repaints it when it or any of its children changes, follows its rectangle, text and visibility,
// makes a running modal window modal, and runs the framework's clock on real time.
//
// One widget per top-level window, the controls painted by the framework itself rather than mirrored
// into native widgets: the framework already paints every control of every dialog the module has and
// will have, its tests check that painting, and the dialogs' behaviour depends on the framework's own
// message rules (notifications from code and from the user, focus, capture), which native widgets
// would have to imitate control by control.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>

#include "host/ui/view.h"

class QWidget;

namespace host::qt {

class FrameworkWindow;

class DesktopView : public QObject, public host::ui::ViewObserver {
public:
    // owner: the Qt window standing for the host's main window (dialogs stay above it), or null.
    explicit DesktopView(QWidget* owner = nullptr);
    ~DesktopView() override;
    DesktopView(const DesktopView&) = delete;
    DesktopView& operator=(const DesktopView&) = delete;

    // The Qt window of a framework window's top-level window; null while it has none (hidden).
    FrameworkWindow* windowOf(host::ui::WindowHandle window) const;
    // Every Qt window shown, in creation order.
    std::vector<FrameworkWindow*> windows() const;
    // Moves the framework's clock on to the real time that has passed (the clock timer does it).
    void tick();

    void windowCreated(host::ui::WindowHandle) override;
    void windowChanged(host::ui::WindowHandle, host::ui::Change) override;
    void windowDestroyed(host::ui::WindowHandle) override;
    void modalStarted(host::ui::WindowHandle) override;
    void modalEnded(host::ui::WindowHandle) override;

private:
    bool shows(host::ui::WindowHandle topLevel) const;
    void follow(host::ui::WindowHandle topLevel);

    QWidget* owner_;
    std::map<host::ui::WindowHandle, QPointer<FrameworkWindow>> windows_;
    QTimer clock_;
    QElapsedTimer elapsed_;
    qint64 lastTick_ = 0;
};

}  // namespace host::qt
