#pragma once
// The framework's own record of a window (what a handle points at): class, id, styles, tree,
// rectangle, text and font, the object that receives its messages, and the behaviour of its class
// (a control's state and its default handling of messages). It outlives any C++ object attached to
// it, so a control created from a template can later be taken over by a member of the dialog.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/ui/font.h"
#include "host/ui/geometry.h"
#include "host/ui/message.h"

namespace host::ui {

class Painter;
class NativeWindow;

// Non-client widths around the client area.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A window class's default processing and state. The base implements what every window does.
class WindowBehavior {
public:
    virtual ~WindowBehavior() = default;
    virtual LResult defaultProc(NativeWindow& self, const Message& m);
    // Default painting of the client area (inside the window's paint message).
    virtual void paint(NativeWindow& self, Painter& painter);
    virtual Insets insets(const NativeWindow& self) const;
    virtual void created(NativeWindow&) {}
    // Another object took the window's messages over.
    virtual void subclassed(NativeWindow&) {}
};

// Sees another window's messages before that window does, as a classic control that subclasses a
// window it works with (the up-down its buddy field).
class MessageHook {
public:
    virtual ~MessageHook() = default;
    // True when it took the message, with result as the answer.
    virtual bool hookMessage(NativeWindow& target, const Message& m, LResult& result) = 0;
};

struct WindowClassInfo {
    std::wstring name;
    std::function<std::unique_ptr<WindowBehavior>()> makeBehavior;
    // The object that receives the messages of a window nobody attached an object to.
    std::function<std::unique_ptr<Window>()> makeWrapper;
};

// Registers a class under a name (case-insensitive); false when the name is taken.
bool registerWindowClass(WindowClassInfo info);
void registerWindowClassAlias(std::wstring_view alias, std::wstring_view name);
// A class by name (case-insensitive) or by an alias registered for it; null when unknown.
const WindowClassInfo* findWindowClass(std::wstring_view name);

class NativeWindow {
public:
    NativeWindow() = default;
    NativeWindow(const NativeWindow&) = delete;
    NativeWindow& operator=(const NativeWindow&) = delete;
    ~NativeWindow();

    const WindowClassInfo* cls = nullptr;
    std::uint64_t serial = 0;  // creation number, unique for the desktop's life
    int id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    NativeWindow* parent = nullptr;  // child windows
    NativeWindow* owner = nullptr;   // popups and top-level windows
    std::vector<std::unique_ptr<NativeWindow>> children;  // in creation (tab) order
    Rect rect;  // window rectangle: parent client coordinates for a child, screen otherwise
    std::wstring text;
    std::optional<Font> font;
    Window* wrapper = nullptr;
    std::unique_ptr<Window> ownWrapper;
    std::unique_ptr<WindowBehavior> behavior;
    std::vector<MessageHook*> hooks;  // the newest first
    bool destroyed = false;
    bool needsPaint = true;
    const void* icons[2] = {nullptr, nullptr};  // small, large: opaque to the framework

    bool isChild() const;
    bool ownVisible() const;
    bool ownEnabled() const;
    // Visible with all its ancestors.
    bool isVisible() const;
    bool isEnabled() const;
    Insets insets() const { return behavior ? behavior->insets(*this) : Insets{}; }
    Size clientSize() const;
    // The client area's top-left corner in screen coordinates.
    Point clientOrigin() const;
    Rect screenRect() const;
    NativeWindow* topLevel();
    bool isDescendantOf(const NativeWindow* ancestor) const;
    Font effectiveFont() const { return font ? *font : Font{}; }
    template <class B> B* behaviorAs() { return dynamic_cast<B*>(behavior.get()); }
    template <class B> const B* behaviorAs() const { return dynamic_cast<const B*>(behavior.get()); }
};

// Sends the parent a WM_COMMAND with the window's id and the notification code.
void notifyParentCommand(NativeWindow& self, std::uint32_t code);
// Sends the parent a WM_NOTIFY with the record (its header filled in here).
LResult notifyParent(NativeWindow& self, NotifyHeader& header, std::uint32_t code);

}  // namespace host::ui
