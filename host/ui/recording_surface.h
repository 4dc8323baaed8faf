#pragma once
// A surface that keeps every operation in order, for tests to read: what was filled, framed and
// written where, in which colour and font, under which clip, on behalf of which window.

#include <optional>
#include <string>
#include <vector>

#include "host/ui/surface.h"

namespace host::ui {

struct PaintOp {
    enum Kind { Fill, Frame, Line, Text, Image } kind = Fill;
    WindowHandle window = nullptr;
    int windowId = 0;
    Rect rect;             // fill, frame, text box, bitmap destination
    Point from, to;        // line
    Color color = 0;
    int width = 1;         // frame thickness or line width
    std::wstring text;
    Font font;
    std::optional<Color> background;
    std::uint32_t format = 0;
    Size bitmapSize;
    std::wstring bitmapName;
    std::optional<Rect> clip;
};

class RecordingSurface final : public Surface {
public:
    void beginWindow(WindowHandle window, Point origin) override;
    void fillRect(const Rect& rect, Color color) override;
    void frameRect(const Rect& rect, Color color, int thickness) override;
    void line(Point from, Point to, Color color, int width) override;
    void text(const Rect& box, std::wstring_view text, const Font& font, Color color, std::optional<Color> background,
              std::uint32_t format) override;
    void bitmap(const Rect& dest, const Bitmap& bitmap) override;
    void setClip(std::optional<Rect> clip) override;

    const std::vector<PaintOp>& ops() const { return ops_; }
    void clear() { ops_.clear(); }
    // The first text operation whose text equals text, or null.
    const PaintOp* findText(std::wstring_view text) const;
    std::vector<const PaintOp*> ofKind(PaintOp::Kind kind) const;
    std::vector<const PaintOp*> ofWindow(int windowId) const;

private:
    PaintOp& add(PaintOp::Kind kind);
    std::vector<PaintOp> ops_;
    WindowHandle window_ = nullptr;
    int windowId_ = 0;
    std::optional<Rect> clip_;
};

}  // namespace host::ui
