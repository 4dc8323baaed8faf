#include "host/qt/desktop_view.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include "host/qt/framework_window.h"
#include "host/ui/desktop.h"
#include "host/ui/native_window.h"

namespace host::qt {

using namespace host::ui;

DesktopView::DesktopView(QWidget* owner) : owner_(owner) {
    Desktop& d = desktop();
    d.addView(this);
    for (WindowHandle w : d.topLevelWindows()) follow(w);
    elapsed_.start();
    clock_.setInterval(10);
    connect(&clock_, &QTimer::timeout, this, [this] { tick(); });
    clock_.start();
}

DesktopView::~DesktopView() {
    desktop().removeView(this);
    for (auto& [handle, window] : windows_) delete window.data();
}

void DesktopView::tick() {
    const qint64 now = elapsed_.elapsed();
    const qint64 passed = now - lastTick_;
    lastTick_ = now;
    // On a real screen the cursor is wherever the user put it, over the framework's windows or not:
    // a docked panel collapses when it leaves (the offscreen platform has no cursor of its own).
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        const QPoint at = QCursor::pos();
        desktop().setCursorPos(Point{at.x(), at.y()});
    }
    if (passed > 0) desktop().advanceTime(static_cast<std::uint64_t>(passed));
}

FrameworkWindow* DesktopView::windowOf(WindowHandle w) const {
    if (!desktop().isAlive(w)) return nullptr;
    auto it = windows_.find(w->topLevel());
    return it == windows_.end() ? nullptr : it->second.data();
}

std::vector<FrameworkWindow*> DesktopView::windows() const {
    std::vector<FrameworkWindow*> all;
    for (const auto& [handle, window] : windows_)
        if (window && window->isVisible()) all.push_back(window.data());
    std::sort(all.begin(), all.end(), [](FrameworkWindow* a, FrameworkWindow* b) { return a->handle()->serial < b->handle()->serial; });
    return all;
}

bool DesktopView::shows(WindowHandle top) const { return top && top != desktop().mainWindow() && !top->isChild(); }

// Creates, shows, hides or moves the Qt window of a top-level window as the framework's state says.
void DesktopView::follow(WindowHandle top) {
    if (!shows(top)) return;
    auto it = windows_.find(top);
    FrameworkWindow* window = it == windows_.end() ? nullptr : it->second.data();
    if (!top->ownVisible()) {
        if (window) window->hide();
        return;
    }
    if (!window) {
        window = new FrameworkWindow(top, owner_);
        windows_[top] = window;
    }
    window->syncFromFramework();
    if (!window->isVisible()) window->show();
}

void DesktopView::windowCreated(WindowHandle w) {
    if (!w->isChild()) follow(w);
    else if (FrameworkWindow* window = windowOf(w)) window->update();
}

void DesktopView::windowChanged(WindowHandle w, Change change) {
    if (!w->isChild() && (change == Change::Visibility || change == Change::Geometry || change == Change::Text || change == Change::Style)) {
        follow(w);
        return;
    }
    if (FrameworkWindow* window = windowOf(w)) window->update();
}

void DesktopView::windowDestroyed(WindowHandle w) {
    if (w->isChild()) {
        if (FrameworkWindow* window = windowOf(w)) window->update();
        return;
    }
    auto it = windows_.find(w);
    if (it == windows_.end()) return;
    // The widget may be the one whose event handler destroyed the window: deleted once back in the
    // event loop, and cut off from the dead handle now.
    if (FrameworkWindow* window = it->second.data()) {
        window->hide();
        window->deleteLater();
    }
    windows_.erase(it);
}

void DesktopView::modalStarted(WindowHandle w) {
    follow(w);
    if (FrameworkWindow* window = windowOf(w)) {
        const bool shown = window->isVisible();
        if (shown) window->hide();  // modality takes effect when a window is shown
        window->setWindowModality(Qt::ApplicationModal);
        if (shown) window->show();
        window->activateWindow();
    }
}

void DesktopView::modalEnded(WindowHandle w) {
    if (FrameworkWindow* window = windowOf(w)) window->setWindowModality(Qt::NonModal);
}

}  // namespace host::qt
