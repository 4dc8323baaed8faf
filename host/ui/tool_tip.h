#pragma once
// The tooltip control: tools (a window, or a rectangle of a window's client area, with a text).
// Headless, a tip shows when the mouse has rested over a tool for the initial delay (500 ms by
// default): the messages relayed to it (relayEvent) tell where the mouse is, desktop time tells how
// long it has rested there, and visibleText() answers what the user would read.

#include <optional>
#include <string>
#include <vector>

#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class ToolTipBehavior : public WindowBehavior {
public:
    struct Tool {
        WindowHandle window = nullptr;  // the window the tool belongs to
        std::uintptr_t id = 0;          // 0 when the tool is the window itself
        std::optional<Rect> rect;       // client coordinates of window; none = all of it
        std::wstring text;
    };
    std::vector<Tool> tools;
    bool active = true;
    unsigned initialDelay = 500;
    int hover = -1;
    std::uint64_t hoverSince = 0;
};

class ToolTip : public Window {
public:
    bool create(Window* parent, std::uint32_t style = 0);
    void activate(bool active);
    bool isActive() const;
    bool addTool(Window* window, std::wstring_view text, std::optional<Rect> rect = std::nullopt, std::uintptr_t id = 0);
    void delTool(Window* window, std::uintptr_t id = 0);
    void updateTipText(std::wstring_view text, Window* window, std::uintptr_t id = 0);
    std::wstring text(Window* window, std::uintptr_t id = 0) const;
    int toolCount() const;
    bool setToolRect(Window* window, std::uintptr_t id, const Rect& rect);
    void setInitialDelay(unsigned ms);
    // Tells the tooltip of a mouse message meant for a window.
    void relayEvent(const Message& message);
    // The tip the user reads now, if one shows.
    std::optional<std::wstring> visibleText() const;

private:
    ToolTipBehavior* state() const;
};

}  // namespace host::ui
