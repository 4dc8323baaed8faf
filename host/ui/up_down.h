#pragma once
// The up-down control (spin button): a position in a range, stepped by the user's arrow clicks, with
// wrap-around (UDS_WRAP) or clamping, and a buddy window whose text shows the position
// (UDS_SETBUDDYINT). With a number buddy the position is what the buddy's text says, when that is a
// number in the range, so a step goes on from what the user typed. A click on the arrows focuses an
// edit buddy; with UDS_ARROWKEYS the Up and Down keys in the buddy step too. The parent is asked
// first (UDN_DELTAPOS, nonzero refuses) and told after (WM_VSCROLL or WM_HSCROLL with
// SB_THUMBPOSITION). Setting the position in code tells nobody, but the buddy's text changes (and an
// edit buddy reports that change as any text change).

#include <optional>

#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class UpDownBehavior : public WindowBehavior, public MessageHook {
public:
    ~UpDownBehavior() override;
    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;
    void created(NativeWindow& self) override;
    // The buddy's arrow keys.
    bool hookMessage(NativeWindow& target, const Message& m, LResult& result) override;
    void step(NativeWindow& self, int steps);
    void showInBuddy(NativeWindow& self);
    void attachBuddy(NativeWindow& self, NativeWindow* buddy);
    // The number in a number buddy's text, when there is one within the range.
    std::optional<int> buddyValue(const NativeWindow& self) const;

    int lower = 0, upper = 100;  // as created, the classic control's range runs 100 down to 0
    int pos = 0;
    NativeWindow* buddy = nullptr;
    int base = 10;

private:
    void releaseBuddy();
    NativeWindow* self_ = nullptr;
};

class UpDown : public Window {
public:
    bool create(std::uint32_t style, const Rect& rect, Window* parent, int id);
    Window* setBuddy(Window* buddy);  // answers the previous buddy
    Window* buddy() const;
    void setRange(int lower, int upper);
    std::pair<int, int> range() const;
    int setPos(int pos);  // answers the previous position
    // The position; with a number buddy, the number in the buddy's text when it is one in the range.
    int pos() const;
    int setBase(int base);

private:
    UpDownBehavior* state() const;
};

}  // namespace host::ui
