#pragma once
// One top-level window of the dialog framework shown as a Qt window. The framework paints every
// control of it onto this one widget (Desktop::paintInto), and the user's mouse, wheel, keys, typed
// and composed text reach the framework as the messages its own input calls send, through
// Desktop::input, so that a dialog sees exactly what a test's user::click or typeInto causes.
//
// A window with a caption gets the window manager's title bar and the widget is its client area;
// one without (the panels, which draw their own caption row) is frameless and the widget is the
// whole window, its border drawn here and its caption dragged here as the window's hit test says.

#include <QWidget>

#include "host/ui/geometry.h"
#include "host/ui/message.h"

namespace host::qt {

class FrameworkWindow : public QWidget {
public:
    FrameworkWindow(host::ui::WindowHandle window, QWidget* owner);

    host::ui::WindowHandle handle() const { return window_; }
    // Takes the framework window's rectangle, text and visibility.
    void syncFromFramework();
    // Where the framework's client area starts in this widget.
    QPoint clientOffset() const;
    // The framework's screen point under a point of this widget.
    host::ui::Point toScreen(QPoint widgetPoint) const;
    bool hasNativeCaption() const { return nativeCaption_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery) const override;
    void closeEvent(QCloseEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void changeEvent(QEvent*) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab belongs to the dialog

private:
    void mouse(std::uint32_t message, QMouseEvent* event);
    host::ui::WindowHandle targetAt(host::ui::Point screen) const;
    bool editCommand(QKeyEvent* event);
    void key(std::uint32_t message, QKeyEvent* event);

    host::ui::WindowHandle window_;
    bool nativeCaption_ = false;
    bool syncing_ = false;
    bool dragging_ = false;
    host::ui::Point dragFrom_;
};

}  // namespace host::qt
