#include "host/ui/painter.h"

#include <utility>

#include "host/ui/desktop.h"
#include "host/ui/ids.h"
#include "host/ui/window.h"

namespace host::ui {

using namespace ids;

Painter::Painter(Surface& surface, Point origin, std::optional<Rect> clip, Font font)
    : surface_(&surface), origin_(origin), baseClip_(clip), font_(std::move(font)) {
    applyClip();
}

void Painter::rebind(Surface& surface, Point origin, std::optional<Rect> baseClip) {
    surface_ = &surface;
    origin_ = origin;
    baseClip_ = baseClip;
    applyClip();
}

Color Painter::setTextColor(Color color) { return std::exchange(textColor_, color); }
Color Painter::setBkColor(Color color) { return std::exchange(bkColor_, color); }
int Painter::setBkMode(int mode) { return std::exchange(bkMode_, mode); }
Font Painter::selectFont(const Font& font) { return std::exchange(font_, font); }
Pen Painter::selectPen(const Pen& pen) { return std::exchange(pen_, pen); }
Brush Painter::selectBrush(const Brush& brush) { return std::exchange(brush_, brush); }

void Painter::applyClip() {
    std::optional<Rect> clip = baseClip_;
    if (userClip_) {
        const Rect user = toSurface(*userClip_);
        clip = clip ? clip->intersect(user) : user;
    }
    surface_->setClip(clip);
}

void Painter::intersectClipRect(const Rect& rect) {
    userClip_ = userClip_ ? userClip_->intersect(rect) : rect;
    applyClip();
}

void Painter::setClipRect(std::optional<Rect> rect) {
    userClip_ = rect;
    applyClip();
}

void Painter::fillSolidRect(const Rect& rect, Color color) { surface_->fillRect(toSurface(rect), color); }

void Painter::fillRect(const Rect& rect, const Brush& brush) {
    if (!brush.null) surface_->fillRect(toSurface(rect), brush.color);
}

void Painter::frameRect(const Rect& rect, const Brush& brush) {
    if (!brush.null) surface_->frameRect(toSurface(rect), brush.color, 1);
}

void Painter::draw3dRect(const Rect& r, Color topLeft, Color bottomRight) {
    const Rect s = toSurface(r);
    surface_->line({s.left, s.top}, {s.right - 1, s.top}, topLeft, 1);
    surface_->line({s.left, s.top}, {s.left, s.bottom - 1}, topLeft, 1);
    surface_->line({s.left, s.bottom - 1}, {s.right, s.bottom - 1}, bottomRight, 1);
    surface_->line({s.right - 1, s.top}, {s.right - 1, s.bottom - 1}, bottomRight, 1);
}

void Painter::rectangle(const Rect& rect) {
    if (!brush_.null) surface_->fillRect(toSurface(rect), brush_.color);
    if (!pen_.null) surface_->frameRect(toSurface(rect), pen_.color, pen_.width);
}

void Painter::lineTo(Point p) {
    if (!pen_.null) surface_->line(position_ + origin_, p + origin_, pen_.color, pen_.width);
    position_ = p;
}

void Painter::textOut(int x, int y, std::wstring_view text) {
    const Size ext = textExtent(text);
    surface_->text(toSurface(Rect::fromSize(x, y, ext.cx, ext.cy)), text, font_, textColor_,
                   bkMode_ == OPAQUE ? std::optional<Color>(bkColor_) : std::nullopt, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOCLIP);
}

int Painter::drawText(std::wstring_view text, Rect& rect, std::uint32_t format) {
    const FontMetrics m = metricsOf(font_);
    int lines = 1;
    if (!(format & DT_SINGLELINE))
        for (wchar_t c : text) lines += c == L'\n';
    const int height = lines * m.height;
    if (format & DT_CALCRECT) {
        rect.right = std::max(rect.right, rect.left + textWidth(font_, text));
        rect.bottom = rect.top + height;
        return height;
    }
    surface_->text(toSurface(rect), text, font_, textColor_, bkMode_ == OPAQUE ? std::optional<Color>(bkColor_) : std::nullopt,
                   format);
    return height;
}

void Painter::drawBitmap(const Rect& dest, const Bitmap& bitmap) {
    if (!bitmap.isNull()) surface_->bitmap(toSurface(dest), bitmap);
}

PaintDC::PaintDC(Window& window) : Painter(desktop().paintSurfaceFor(window.handle()), {}, std::nullopt, window.font()) {
    const auto target = desktop().paintTargetFor(window.handle());
    rebind(*target.surface, target.origin, target.clip);
    setBkColor(sysColor(kColorBtnFace));
}

ClientDC::ClientDC(Window& window) : Painter(desktop().liveSurface(), {}, std::nullopt, window.font()) {
    const auto target = desktop().liveTargetFor(window.handle());
    rebind(*target.surface, target.origin, target.clip);
}

}  // namespace host::ui
