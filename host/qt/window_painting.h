#pragma once
// Painting a framework window with Qt: its client area through the framework's own painting
// (Desktop::paintInto), and, where no window manager draws them, its border and caption.

#include <QImage>

#include "host/ui/message.h"

class QPainter;

namespace host::qt {

// Paints the window's client area (and its children) with its top-left corner at (x, y).
void paintClient(QPainter& painter, host::ui::WindowHandle window, int x, int y);
// Paints the border and, for a captioned window, a caption bar with its text, over the whole window
// rectangle at (0, 0).
void paintFrame(QPainter& painter, host::ui::WindowHandle window);
// The whole window as it would look on screen: frame, caption and client area.
QImage renderWindow(host::ui::WindowHandle window);

}  // namespace host::qt
