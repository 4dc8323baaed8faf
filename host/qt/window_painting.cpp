#include "host/qt/window_painting.h"

#include <QPainter>

#include "host/qt/qt_surface.h"
#include "host/ui/desktop.h"
#include "host/ui/ids.h"
#include "host/ui/native_window.h"

namespace host::qt {

using namespace host::ui;
using namespace host::ui::ids;

void paintClient(QPainter& painter, WindowHandle window, int x, int y) {
    QtSurface surface(painter);
    painter.save();
    desktop().paintInto(window, surface, Point{x, y});
    painter.restore();
}

void paintFrame(QPainter& painter, WindowHandle w) {
    const Insets in = w->insets();
    const QRect all(0, 0, w->rect.width(), w->rect.height());
    painter.fillRect(all, toQColor(sysColor(kColorBtnFace)));
    if (in.left > 0) {
        painter.setPen(toQColor(sysColor(kColorBtnShadow)));
        painter.drawRect(all.adjusted(0, 0, -1, -1));
    }
    if ((w->style & WS_CAPTION) != WS_CAPTION) return;
    const int border = in.left;
    const QRect caption(border, border, all.width() - 2 * border, in.top - border);
    painter.fillRect(caption, QColor(0x2B, 0x57, 0x9A));
    painter.setPen(Qt::white);
    QFont font = toQFont(Font::points(L"MS Shell Dlg", 9, 700));
    painter.setFont(font);
    painter.drawText(caption.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                     QString::fromStdWString(w->text));
}

QImage renderWindow(WindowHandle w) {
    QImage image(std::max(w->rect.width(), 1), std::max(w->rect.height(), 1), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintFrame(painter, w);
    const Insets in = w->insets();
    paintClient(painter, w, in.left, in.top);
    return image;
}

}  // namespace host::qt
