#pragma once
// The up-down control (spin button): a position in a range, stepped by the user's arrow clicks, with
// wrap-around (UDS_WRAP) or clamping, and a buddy window whose text shows the position
// (UDS_SETBUDDYINT). The parent is asked first (UDN_DELTAPOS, nonzero refuses) and told after
// (WM_VSCROLL or WM_HSCROLL with SB_THUMBPOSITION). Setting the position in code tells nobody, but
// the buddy's text changes (and an edit buddy reports that change as any text change).

#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class UpDownBehavior : public WindowBehavior {
public:
    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;
    void created(NativeWindow& self) override;
    void step(NativeWindow& self, int steps);
    void showInBuddy(NativeWindow& self);
    void attachBuddy(NativeWindow& self, NativeWindow* buddy);

    int lower = 0, upper = 100;  // as created, the classic control's range runs 100 down to 0
    int pos = 0;
    NativeWindow* buddy = nullptr;
    int base = 10;
};

class UpDown : public Window {
public:
    bool create(std::uint32_t style, const Rect& rect, Window* parent, int id);
    Window* setBuddy(Window* buddy);  // answers the previous buddy
    Window* buddy() const;
    void setRange(int lower, int upper);
    std::pair<int, int> range() const;
    int setPos(int pos);  // answers the previous position
    // The position; with a number buddy, read back from the buddy's text.
    int pos() const;
    int setBase(int base);

private:
    UpDownBehavior* state() const;
};

}  // namespace host::ui
