/*
 * Stands a Qt widget in for one framework window. It copies the window's title and rectangle into
 * the widget, paints the window's frame and client area, and turns Qt mouse, wheel, key, input
 * method, close, move and activation events into messages for the desktop. A window without the
 * full caption style paints its own frame, and a left press on its caption (found by WM_NCHITTEST)
 * drags it. The syncing_ flag keeps geometry set from the framework from being sent back to the
 * framework as a move.
 */
#include "host/qt/framework_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "host/qt/key_map.h"
#include "host/qt/window_painting.h"
#include "host/ui/combo_box.h"
#include "host/ui/desktop.h"
#include "host/ui/edit.h"
#include "host/ui/ids.h"
#include "host/ui/native_window.h"

namespace host::qt {

using namespace host::ui;
using namespace host::ui::ids;

namespace {

Qt::WindowFlags flagsFor(const NativeWindow& w) {
    // Only the full caption style gets a window manager frame; tooltips get the ToolTip kind, and
    // everything else is frameless.
    if ((w.style & WS_CAPTION) == WS_CAPTION) return Qt::Dialog;
    // Tooltips and the panels: no decoration of the window manager, above their owner.
    if (w.cls && w.cls->name == L"tooltips_class32") return Qt::ToolTip;
    return Qt::Tool | Qt::FramelessWindowHint;
}

std::uint32_t mouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    // Only the left and right buttons, Shift and Ctrl are mapped; the middle button sets no bit.
    std::uint32_t keys = 0;
    if (buttons & Qt::LeftButton) keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton) keys |= MK_RBUTTON;
    if (mods & Qt::ShiftModifier) keys |= MK_SHIFT;
    if (mods & Qt::ControlModifier) keys |= MK_CONTROL;
    return keys;
}

void holdModifiers(Qt::KeyboardModifiers mods) {
    // This runs before each message so the desktop's key state matches the event's modifiers.
    Desktop& d = desktop();
    d.setKeyDown(VK_SHIFT, mods & Qt::ShiftModifier);
    d.setKeyDown(VK_CONTROL, mods & Qt::ControlModifier);
    d.setKeyDown(VK_MENU, mods & Qt::AltModifier);
}

// Characters as the user types them: each one a WM_CHAR to the window with the focus.
void typeText(const QString& text) {
    for (QChar c : text) {
        // Only the first line is typed, because typing stops at the first line break.
        if (c == u'\n' || c == u'\r') break;  // a single line: what follows a line break is not typed
        // The focus is read again for each character, so a focus change while typing redirects the
        // characters that follow.
        if (WindowHandle f = desktop().focus()) desktop().input(Message{f, WM_CHAR, static_cast<WParam>(c.unicode()), 1});
    }
}

}  // namespace

FrameworkWindow::FrameworkWindow(WindowHandle window, QWidget* owner) : QWidget(owner, flagsFor(*window)), window_(window) {
    // With a native caption the widget covers only the client area, and the window manager draws
    // the frame.
    nativeCaption_ = (window->style & WS_CAPTION) == WS_CAPTION;
    setAttribute(Qt::WA_InputMethodEnabled, true);
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    // Mouse tracking sends moves without a button held, so WM_MOUSEMOVE reaches hover handling.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    syncFromFramework();
}

QPoint FrameworkWindow::clientOffset() const {
    // Without a native caption the widget covers the whole window, so the client area starts at
    // the insets.
    if (nativeCaption_) return {0, 0};
    const Insets in = window_->insets();
    return {in.left, in.top};
}

Point FrameworkWindow::toScreen(QPoint p) const {
    // Widget coordinates become client coordinates and then screen coordinates by adding the
    // client origin.
    const QPoint client = p - clientOffset();
    return window_->clientOrigin() + Point{client.x(), client.y()};
}

void FrameworkWindow::syncFromFramework() {
    if (!desktop().isAlive(window_)) return;
    // syncing_ makes moveEvent ignore the move caused by setGeometry; sizes are kept at least 1.
    syncing_ = true;
    setWindowTitle(QString::fromStdWString(window_->text));
    if (nativeCaption_) {
        const Point o = window_->clientOrigin();
        const Size s = window_->clientSize();
        setGeometry(o.x, o.y, std::max(s.cx, 1), std::max(s.cy, 1));
    } else {
        const Rect r = window_->screenRect();
        setGeometry(r.left, r.top, std::max(r.width(), 1), std::max(r.height(), 1));
    }
    syncing_ = false;
    update();
}

void FrameworkWindow::paintEvent(QPaintEvent*) {
    if (!desktop().isAlive(window_)) return;
    QPainter painter(this);
    if (!nativeCaption_) paintFrame(painter, window_);
    const QPoint o = clientOffset();
    paintClient(painter, window_, o.x(), o.y());
}

WindowHandle FrameworkWindow::targetAt(Point screen) const {
    WindowHandle at = desktop().windowFromPoint(screen);
    // The window under the point is used only if it belongs to this window; otherwise the message
    // goes to this window.
    return at && at->isDescendantOf(window_) ? at : window_;
}

void FrameworkWindow::mouse(std::uint32_t message, QMouseEvent* event) {
    Desktop& d = desktop();
    if (!d.isAlive(window_)) return;
    const Point screen = toScreen(event->position().toPoint());
    d.setCursorPos(screen);
    holdModifiers(event->modifiers());
    // Mouse capture takes every mouse message, whatever lies under the cursor.
    const WindowHandle target = d.capture() ? d.capture() : targetAt(screen);
    // Button and move messages carry the point relative to the target's client origin.
    d.input(Message{target, message, mouseKeys(event->buttons(), event->modifiers()), lParamFromPoint(screen - target->clientOrigin())});
}

void FrameworkWindow::mousePressEvent(QMouseEvent* event) {
    const Point screen = toScreen(event->position().toPoint());
    // A panel draws its own caption and says where it is through its hit test; dragging it moves
    // the framework's window, which the view then follows.
    if (!nativeCaption_ && event->button() == Qt::LeftButton && desktop().send(window_, WM_NCHITTEST, 0, lParamFromPoint(screen)) == HTCAPTION) {
        dragging_ = true;
        dragFrom_ = screen;
        desktop().setCursorPos(screen);
        return;
    }
    // Only left and right presses are forwarded; other buttons are dropped.
    if (event->button() == Qt::LeftButton) mouse(WM_LBUTTONDOWN, event);
    else if (event->button() == Qt::RightButton) mouse(WM_RBUTTONDOWN, event);
}

void FrameworkWindow::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing the left button ends a drag without sending WM_LBUTTONUP.
    if (dragging_ && event->button() == Qt::LeftButton) {
        dragging_ = false;
        return;
    }
    if (event->button() == Qt::LeftButton) mouse(WM_LBUTTONUP, event);
    else if (event->button() == Qt::RightButton) mouse(WM_RBUTTONUP, event);
}

void FrameworkWindow::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) mouse(WM_LBUTTONDBLCLK, event);
    else if (event->button() == Qt::RightButton) mouse(WM_RBUTTONDBLCLK, event);
}

void FrameworkWindow::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_) {
        // In global coordinates: the widget moves under the cursor while it is dragged.
        const QPoint g = event->globalPosition().toPoint();
        const Point to{g.x(), g.y()};
        // grabbed is the last cursor position's offset from the window's top-left, so the moved
        // rectangle keeps the cursor on the same spot.
        const Point grabbed = dragFrom_ - window_->screenRect().topLeft();
        const Rect r = window_->rect;
        if (Window* w = Window::fromHandle(window_)) w->moveWindow(r.movedTo(to.x - grabbed.x, to.y - grabbed.y));
        dragFrom_ = to;
        desktop().setCursorPos(to);
        // Posted messages are processed at once, so the widget follows the move while the drag is
        // still going.
        desktop().processPosted();
        return;
    }
    mouse(WM_MOUSEMOVE, event);
}

void FrameworkWindow::wheelEvent(QWheelEvent* event) {
    Desktop& d = desktop();
    const Point screen = toScreen(event->position().toPoint());
    const WindowHandle target = targetAt(screen);
    // The vertical delta goes into the high word as a signed 16-bit value, and lParam carries the
    // screen point.
    const int delta = event->angleDelta().y();
    d.input(Message{target, WM_MOUSEWHEEL, makeWParam(mouseKeys(event->buttons(), event->modifiers()), static_cast<unsigned>(static_cast<std::int16_t>(delta))),
                    lParamFromPoint(screen)});
}

// Select all, copy, cut and paste in an edit: the framework's edit has no clipboard of its own.
bool FrameworkWindow::editCommand(QKeyEvent* event) {
    // Only Ctrl combinations on a focused edit are handled here; anything else returns false and
    // is passed on as a key.
    if (!(event->modifiers() & Qt::ControlModifier)) return false;
    Desktop& d = desktop();
    const WindowHandle f = d.focus();
    if (!f) return false;
    WindowHandle editWindow = f;
    auto* edit = f->behaviorAs<EditBehavior>();
    if (!edit) return false;
    const std::wstring& text = editWindow->text;
    // Selection ends may be in either order or out of range, so they are ordered and clamped to
    // the text.
    const int from = std::clamp(std::min(edit->selStart, edit->selEnd), 0, static_cast<int>(text.size()));
    const int to = std::clamp(std::max(edit->selStart, edit->selEnd), 0, static_cast<int>(text.size()));
    const QString selected = QString::fromStdWString(text.substr(from, to - from));
    switch (event->key()) {
    case Qt::Key_A:
        edit->selStart = 0;
        edit->selEnd = static_cast<int>(text.size());
        // Ctrl+A selects the whole text and reports a content change.
        d.changed(f, Change::Content);
        return true;
    case Qt::Key_C:
        if (!selected.isEmpty()) QGuiApplication::clipboard()->setText(selected);
        return true;
    case Qt::Key_X:
        // Cut copies the selected text, then sends the edit a backspace WM_CHAR.
        if (selected.isEmpty()) return true;
        QGuiApplication::clipboard()->setText(selected);
        d.input(Message{f, WM_CHAR, L'\b', 1});
        return true;
    case Qt::Key_V:
        // Pasted text is typed one character at a time and stops at its first line break.
        typeText(QGuiApplication::clipboard()->text());
        return true;
    default:
        return false;
    }
}

void FrameworkWindow::key(std::uint32_t message, QKeyEvent* event) {
    Desktop& d = desktop();
    holdModifiers(event->modifiers());
    const std::uint32_t vk = virtualKey(event->key());
    // Keys with no virtual key mapping are dropped.
    if (!vk) return;
    // The key goes to the focus if there is one, else to the active window, else to this window.
    const WindowHandle target = d.focus() ? d.focus() : d.activeWindow() ? d.activeWindow() : window_;
    // A key-up sets the previous-state and transition bits with a repeat count of 1; a key-down
    // sends only a repeat count of 1.
    d.input(Message{target, message, vk, message == WM_KEYUP ? static_cast<LParam>(0xC0000001u) : 1});
}

void FrameworkWindow::keyPressEvent(QKeyEvent* event) {
    if (!desktop().isAlive(window_) || editCommand(event)) return;
    const QString text = event->text();
    // Ctrl or Alt combinations never count as printable, so they go out as keys.
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A printable key types its character, whatever the layout; the loop's own translation knows
    // only the unshifted Latin keys.
    if (printable && event->key() != Qt::Key_Space) typeText(text);
    else key(WM_KEYDOWN, event);
}

void FrameworkWindow::keyReleaseEvent(QKeyEvent* event) {
    if (!desktop().isAlive(window_)) return;
    const QString text = event->text();
    const bool printable = !text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    // A release sends WM_KEYUP only when its press was sent as WM_KEYDOWN, so typed characters
    // have no key-up.
    if (!printable || event->key() == Qt::Key_Space) key(WM_KEYUP, event);
}

void FrameworkWindow::inputMethodEvent(QInputMethodEvent* event) {
    // The input method's composed text arrives committed, as the characters it stands for.
    typeText(event->commitString());
    event->accept();
}

QVariant FrameworkWindow::inputMethodQuery(Qt::InputMethodQuery query) const {
    if (query == Qt::ImEnabled) return true;
    if (query == Qt::ImCursorRectangle) {
        // Under the control with the focus, so the candidate window shows next to it.
        const WindowHandle f = desktop().focus();
        if (f && f->isDescendantOf(window_)) {
            const Rect r = f->screenRect();
            const Point origin = window_->clientOrigin();
            const QPoint o = clientOffset();
            // The focused control's screen rectangle is converted into widget coordinates.
            return QRect(r.left - origin.x + o.x(), r.top - origin.y + o.y(), r.width(), r.height());
        }
    }
    return QWidget::inputMethodQuery(query);
}

void FrameworkWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close button is the window's own close: the framework decides.
    event->ignore();
    if (desktop().isAlive(window_)) desktop().input(Message{window_, WM_CLOSE, 0, 0});
}

void FrameworkWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // Moves caused by setGeometry, on a dead window, or on a hidden widget are not sent back.
    if (syncing_ || !desktop().isAlive(window_) || !isVisible()) return;
    // Moved by the window manager: the framework's rectangle follows.
    const QPoint at = nativeCaption_ ? geometry().topLeft() - clientOffset() : geometry().topLeft();
    // With a native caption the widget's top-left is the client area, so the insets are taken off
    // to get the window's rectangle.
    const Insets in = nativeCaption_ ? window_->insets() : Insets{};
    const Rect r = window_->rect.movedTo(at.x() - in.left, at.y() - in.top);
    // An unchanged rectangle sends no move.
    if (r == window_->rect) return;
    if (Window* w = Window::fromHandle(window_)) {
        syncing_ = true;
        // syncing_ is set so the framework's own sync of this move does not send it back again.
        w->moveWindow(r, false);
        syncing_ = false;
    }
}

void FrameworkWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Only becoming the active window is handled.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
    Desktop& d = desktop();
    // Activated by the window manager: the framework's focus moves into this window.
    if (d.isAlive(window_) && d.activeWindow() != window_) {
        // Posted messages are processed at once so the focus change takes effect before the next
        // event.
        d.setFocus(window_);
        d.processPosted();
    }
}

}  // namespace host::qt
