#pragma once
// Where painting goes: a drawing surface with fills, frames, lines, text and bitmaps, each fully
// specified (colour, font, alignment), in the client coordinates of the window being painted, and
// clipped to the rectangle last set. A recording surface serves tests; a toolkit painter the GUI.

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/ui/bitmap.h"
#include "host/ui/font.h"
#include "host/ui/geometry.h"
#include "host/ui/message.h"

namespace host::ui {

// A colour as 0x00BBGGRR.
using Color = std::uint32_t;
constexpr Color rgb(unsigned r, unsigned g, unsigned b) { return (r & 0xFF) | (g & 0xFF) << 8 | (b & 0xFF) << 16; }
constexpr unsigned redOf(Color c) { return c & 0xFF; }
constexpr unsigned greenOf(Color c) { return (c >> 8) & 0xFF; }
constexpr unsigned blueOf(Color c) { return (c >> 16) & 0xFF; }

// System colours by their classic index (COLOR_BTNFACE 15, ...), fixed values of a light theme.
enum SysColor : int {
    kColorWindow = 5, kColorWindowText = 8, kColorHighlight = 13, kColorHighlightText = 14, kColorBtnFace = 15,
    kColorBtnShadow = 16, kColorGrayText = 17, kColorBtnText = 18, kColorBtnHighlight = 20, kColor3dDkShadow = 21,
    kColorInfoText = 23, kColorInfoBk = 24,
};
Color sysColor(int index);

class Surface {
public:
    virtual ~Surface() = default;
    // Painting of a window begins; the operations that follow belong to it. origin is where the
    // window's client area lies in this surface's coordinates (the painter offsets by it).
    virtual void beginWindow(WindowHandle, Point /*origin*/) {}
    virtual void fillRect(const Rect& rect, Color color) = 0;
    virtual void frameRect(const Rect& rect, Color color, int thickness) = 0;
    virtual void line(Point from, Point to, Color color, int width) = 0;
    // format: DT_* flags (alignment, single line, ellipsis); background only when opaque.
    virtual void text(const Rect& box, std::wstring_view text, const Font& font, Color color,
                      std::optional<Color> background, std::uint32_t format) = 0;
    virtual void bitmap(const Rect& dest, const Bitmap& bitmap) = 0;
    virtual void setClip(std::optional<Rect> clip) = 0;
};

// Discards everything: painting outside any paint session.
class NullSurface final : public Surface {
public:
    void fillRect(const Rect&, Color) override {}
    void frameRect(const Rect&, Color, int) override {}
    void line(Point, Point, Color, int) override {}
    void text(const Rect&, std::wstring_view, const Font&, Color, std::optional<Color>, std::uint32_t) override {}
    void bitmap(const Rect&, const Bitmap&) override {}
    void setClip(std::optional<Rect>) override {}
};

}  // namespace host::ui
