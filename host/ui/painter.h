#pragma once
// A painter over a surface with the state that dialog painting code sets and relies on: font, text
// and background colours, background mode, pen, brush, current position and a clip rectangle.
// Coordinates are the window's client coordinates; the painter offsets them onto the surface.
// PaintDC paints a window inside its paint message; ClientDC paints it at any other time.

#include <optional>
#include <string_view>

#include "host/ui/surface.h"

namespace host::ui {

class Window;

struct Pen {
    Color color = 0;
    int width = 1;
    bool null = false;
    static Pen none() { return {0, 0, true}; }
};

struct Brush {
    Color color = rgb(255, 255, 255);
    bool null = false;
    static Brush none() { return {0, true}; }
};

class Painter {
public:
    explicit Painter(Surface& surface, Point origin = {}, std::optional<Rect> clip = std::nullopt, Font font = Font{});
    virtual ~Painter() = default;
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    Color setTextColor(Color color);
    Color textColor() const { return textColor_; }
    Color setBkColor(Color color);
    Color bkColor() const { return bkColor_; }
    int setBkMode(int mode);  // TRANSPARENT 1, OPAQUE 2; answers the previous mode
    Font selectFont(const Font& font);  // answers the previous font
    const Font& font() const { return font_; }
    Pen selectPen(const Pen& pen);
    Brush selectBrush(const Brush& brush);

    void intersectClipRect(const Rect& rect);
    void setClipRect(std::optional<Rect> rect);  // in client coordinates; none = the window's area
    std::optional<Rect> clipRect() const { return userClip_; }

    void fillSolidRect(const Rect& rect, Color color);
    void fillRect(const Rect& rect, const Brush& brush);
    void frameRect(const Rect& rect, const Brush& brush);
    // Top and left edges in one colour, bottom and right in the other.
    void draw3dRect(const Rect& rect, Color topLeft, Color bottomRight);
    void rectangle(const Rect& rect);  // outlined with the pen, filled with the brush
    void moveTo(Point p) { position_ = p; }
    void lineTo(Point p);
    void textOut(int x, int y, std::wstring_view text);
    // Writes text into rect by DT_* format; with DT_CALCRECT only measures, widening rect.
    // Answers the text's height.
    int drawText(std::wstring_view text, Rect& rect, std::uint32_t format);
    Size textExtent(std::wstring_view text) const { return host::ui::textExtent(font_, text); }
    void drawBitmap(const Rect& dest, const Bitmap& bitmap);

    Surface& surface() { return *surface_; }
    Point origin() const { return origin_; }

protected:
    void rebind(Surface& surface, Point origin, std::optional<Rect> baseClip);

private:
    Rect toSurface(const Rect& r) const { return r.offset(origin_); }
    void applyClip();

    Surface* surface_;
    Point origin_;
    std::optional<Rect> baseClip_;  // surface coordinates
    std::optional<Rect> userClip_;  // client coordinates
    Font font_;
    Color textColor_ = 0;
    Color bkColor_ = rgb(255, 255, 255);
    int bkMode_ = 2;
    Pen pen_;
    Brush brush_;
    Point position_;
};

// Painting a window in answer to its paint message: the surface of the paint under way.
class PaintDC : public Painter {
public:
    explicit PaintDC(Window& window);
};

// Painting a window outside its paint message (the desktop's live surface).
class ClientDC : public Painter {
public:
    explicit ClientDC(Window& window);
};

}  // namespace host::ui
