#include "host/ui/recording_surface.h"

#include "host/ui/native_window.h"

namespace host::ui {

Color sysColor(int index) {
    switch (index) {
    case kColorWindow: return rgb(255, 255, 255);
    case kColorWindowText: return rgb(0, 0, 0);
    case kColorHighlight: return rgb(0, 120, 215);
    case kColorHighlightText: return rgb(255, 255, 255);
    case kColorBtnFace: return rgb(240, 240, 240);
    case kColorBtnShadow: return rgb(160, 160, 160);
    case kColorGrayText: return rgb(109, 109, 109);
    case kColorBtnText: return rgb(0, 0, 0);
    case kColorBtnHighlight: return rgb(255, 255, 255);
    case kColor3dDkShadow: return rgb(105, 105, 105);
    case kColorInfoText: return rgb(0, 0, 0);
    case kColorInfoBk: return rgb(255, 255, 225);
    default: return rgb(0, 0, 0);
    }
}

void RecordingSurface::beginWindow(WindowHandle window, Point) {
    window_ = window;
    windowId_ = window ? window->id : 0;
}

PaintOp& RecordingSurface::add(PaintOp::Kind kind) {
    PaintOp& op = ops_.emplace_back();
    op.kind = kind;
    op.window = window_;
    op.windowId = windowId_;
    op.clip = clip_;
    return op;
}

void RecordingSurface::fillRect(const Rect& rect, Color color) {
    PaintOp& op = add(PaintOp::Fill);
    op.rect = rect;
    op.color = color;
}

void RecordingSurface::frameRect(const Rect& rect, Color color, int thickness) {
    PaintOp& op = add(PaintOp::Frame);
    op.rect = rect;
    op.color = color;
    op.width = thickness;
}

void RecordingSurface::line(Point from, Point to, Color color, int width) {
    PaintOp& op = add(PaintOp::Line);
    op.from = from;
    op.to = to;
    op.color = color;
    op.width = width;
}

void RecordingSurface::text(const Rect& box, std::wstring_view text, const Font& font, Color color,
                            std::optional<Color> background, std::uint32_t format) {
    PaintOp& op = add(PaintOp::Text);
    op.rect = box;
    op.text = std::wstring(text);
    op.font = font;
    op.color = color;
    op.background = background;
    op.format = format;
}

void RecordingSurface::bitmap(const Rect& dest, const Bitmap& bitmap) {
    PaintOp& op = add(PaintOp::Image);
    op.rect = dest;
    op.bitmapSize = bitmap.size();
    op.bitmapName = bitmap.name();
}

void RecordingSurface::setClip(std::optional<Rect> clip) { clip_ = clip; }

const PaintOp* RecordingSurface::findText(std::wstring_view text) const {
    for (const PaintOp& op : ops_)
        if (op.kind == PaintOp::Text && op.text == text) return &op;
    return nullptr;
}

std::vector<const PaintOp*> RecordingSurface::ofKind(PaintOp::Kind kind) const {
    std::vector<const PaintOp*> out;
    for (const PaintOp& op : ops_)
        if (op.kind == kind) out.push_back(&op);
    return out;
}

std::vector<const PaintOp*> RecordingSurface::ofWindow(int windowId) const {
    std::vector<const PaintOp*> out;
    for (const PaintOp& op : ops_)
        if (op.windowId == windowId) out.push_back(&op);
    return out;
}

}  // namespace host::ui
