#pragma once
// The framework's drawing surface over a QPainter: fills, frames, lines, text and bitmaps in the
// window's client coordinates as the framework computed them. Text is drawn with a real font sized
// to the framework's fixed metrics, so that what the framework measured still fits on screen.

#include <QFont>
#include <QImage>

#include "host/ui/surface.h"

class QPainter;

namespace host::qt {

// The Qt font that stands for a framework font: a CJK-capable face at the framework's em.
QFont toQFont(const host::ui::Font& font);
QColor toQColor(host::ui::Color color);
// A framework bitmap decoded once and kept for the bitmap's life.
QImage toQImage(const host::ui::Bitmap& bitmap);

class QtSurface final : public host::ui::Surface {
public:
    explicit QtSurface(QPainter& painter) : painter_(painter) {}

    void fillRect(const host::ui::Rect& rect, host::ui::Color color) override;
    void frameRect(const host::ui::Rect& rect, host::ui::Color color, int thickness) override;
    void line(host::ui::Point from, host::ui::Point to, host::ui::Color color, int width) override;
    void text(const host::ui::Rect& box, std::wstring_view text, const host::ui::Font& font, host::ui::Color color,
              std::optional<host::ui::Color> background, std::uint32_t format) override;
    void bitmap(const host::ui::Rect& dest, const host::ui::Bitmap& bitmap) override;
    void setClip(std::optional<host::ui::Rect> clip) override;

private:
    QPainter& painter_;
};

}  // namespace host::qt
