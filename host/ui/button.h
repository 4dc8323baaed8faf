#pragma once
// Push buttons, check boxes, radio buttons and group boxes. A click notification (BN_CLICKED) comes
// from the user's click (or the click message), never from setting the check state in code. An
// automatic radio button checks itself and clears the others of its group: the siblings from the
// nearest one with WS_GROUP up to the next one with WS_GROUP.

#include <string_view>

#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class ButtonBehavior : public WindowBehavior {
public:
    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;
    // What a click does: toggles an automatic box, checks an automatic radio, then BN_CLICKED.
    void click(NativeWindow& self);

    int check = 0;
    bool pushed = false;
};

std::uint32_t buttonType(const NativeWindow& w);
bool isRadioButton(const NativeWindow& w);
// The radio buttons of the group w belongs to, in order.
std::vector<NativeWindow*> radioGroupOf(NativeWindow& w);

class Button : public Window {
public:
    bool create(std::wstring_view text, std::uint32_t style, const Rect& rect, Window* parent, int id);
    int check() const;  // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    void setCheck(int state);
    std::uint32_t buttonStyle() const;
    void setButtonStyle(std::uint32_t style);
    // Clicks it as the user does (BM_CLICK).
    void click();
};

}  // namespace host::ui
