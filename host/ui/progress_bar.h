#pragma once
// The progress bar: a position within a range (0..100 at first), moved by setting it, by an offset
// or by its step (10 at first), clamped to the range.

#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class ProgressBarBehavior : public WindowBehavior {
public:
    void paint(NativeWindow& self, Painter& painter) override;
    int lower = 0, upper = 100, pos = 0, step = 10;
};

class ProgressBar : public Window {
public:
    bool create(std::uint32_t style, const Rect& rect, Window* parent, int id);
    void setRange(int lower, int upper);
    std::pair<int, int> range() const;
    int setPos(int pos);       // answers the previous position
    int pos() const;
    int offsetPos(int delta);  // answers the previous position
    int setStep(int step);     // answers the previous step
    int stepIt();              // answers the previous position

private:
    ProgressBarBehavior* state() const;
};

}  // namespace host::ui
