#pragma once
// Static text, frames and pictures. A picture control (SS_BITMAP) holds a bitmap and paints it at
// its top-left corner, or centred with SS_CENTERIMAGE. With SS_NOTIFY it reports clicks.

#include <string_view>

#include "host/ui/bitmap.h"
#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class StaticBehavior : public WindowBehavior {
public:
    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;
    Bitmap bitmap;
};

class Static : public Window {
public:
    bool create(std::wstring_view text, std::uint32_t style, const Rect& rect, Window* parent, int id);
    // Answers the bitmap it held before.
    Bitmap setBitmap(const Bitmap& bitmap);
    Bitmap bitmap() const;
};

}  // namespace host::ui
