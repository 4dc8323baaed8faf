#pragma once
// The headless desktop: the one place that holds the host's user-interface state. Windows and their
// messages (sent, posted, and the loop's pre-translation), time and timers, cursor, mouse capture,
// focus and the active window, the screen, the host's main window, drawing view and command line,
// the services (message boxes, file dialogs, help, opening files), modal drivers, painting and
// attached views. Tests set and advance it; DesktopGuard resets it around a test.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

#include "host/ui/message.h"
#include "host/ui/native_window.h"
#include "host/ui/recording_surface.h"
#include "host/ui/view.h"

namespace host::ui {

class Services;

// A framework misuse that code must not make (no such control, no such template...).
class FrameworkError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A modal window that nobody drives: a test that did not expect it, or a driver that returned
// without ending it. Thrown instead of waiting for input that will never come.
class UndrivenModalError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Drives one modal window until it ends (a test callback, a script, the GUI's event loop).
using ModalDriver = std::function<void(Window&)>;

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // Destroys every window, clears timers, queues, services and drivers, detaches views, and
    // restores time 0, the default screen and host windows.
    void reset();

    // ---- windows
    WindowHandle createWindow(const CreateParams& params, const WindowClassInfo& cls, Window* wrapper);
    void destroyWindow(WindowHandle window);
    bool isAlive(WindowHandle window) const { return window && live_.count(window) != 0; }
    std::vector<WindowHandle> topLevelWindows() const;
    // Moves a window in the z-order of its siblings, which is a dialog's tab order: to the top, to
    // the bottom, or right below insertAfter. False when insertAfter is no sibling.
    enum class ZPlace { Top, Bottom, After };
    bool restack(WindowHandle window, ZPlace place, WindowHandle insertAfter = nullptr);
    // The deepest visible, enabled window under a screen point (group boxes and plain statics let
    // the point through, as their hit test says).
    WindowHandle windowFromPoint(Point screen);

    // ---- messages
    LResult send(WindowHandle window, std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
    void post(WindowHandle window, std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
    // Runs posted messages through the loop until none is left.
    void processPosted();
    std::size_t postedCount() const { return posted_.size(); }
    // One turn of the message loop for a message from the user: pre-translation (every window from
    // the target up to its top-level window), translation of keys into characters, dispatch; then
    // whatever was posted meanwhile. Mouse messages go to the capturing window when there is one.
    void input(Message m);
    bool preTranslate(Message& m);
    // A key down posts the character it types (Enter, Esc, Tab, Backspace, space, digits, letters).
    void translate(const Message& m);
    LResult dispatch(const Message& m) { return send(m.window, m.id, m.wParam, m.lParam); }
    // The message being handled (innermost), or null.
    const Message* currentMessage() const { return stack_.empty() ? nullptr : &stack_.back(); }

    // ---- time and timers (milliseconds since the desktop was reset)
    std::uint64_t now() const { return now_; }
    // Moves time on; each timer that falls due fires (WM_TIMER through the loop), as often as it
    // falls due, in time order.
    void advanceTime(std::uint64_t ms);
    void setTimer(WindowHandle window, std::uintptr_t id, unsigned elapseMs);
    bool killTimer(WindowHandle window, std::uintptr_t id);
    bool hasTimer(WindowHandle window, std::uintptr_t id) const;

    // ---- keys held down (VK_SHIFT, VK_CONTROL, VK_MENU), as the key-state query reports them
    bool isKeyDown(std::uint32_t key) const { return heldKeys_.count(key) != 0; }
    void setKeyDown(std::uint32_t key, bool down) {
        if (down) heldKeys_.insert(key);
        else heldKeys_.erase(key);
    }

    // ---- cursor, capture, focus
    Point cursorPos() const { return cursor_; }
    void setCursorPos(Point screen) { cursor_ = screen; }
    WindowHandle capture() const { return capture_; }
    WindowHandle setCapture(WindowHandle window);
    void releaseCapture();
    WindowHandle focus() const { return focus_; }
    // Moves the focus: WM_KILLFOCUS to the window losing it, activation of the new top-level window,
    // WM_SETFOCUS to the window getting it. Answers the window that had it.
    WindowHandle setFocus(WindowHandle window);
    WindowHandle activeWindow() const { return active_; }

    // ---- the screen and the host's windows (screen coordinates)
    Rect screenRect() const { return screen_; }
    void setScreenRect(const Rect& rect) { screen_ = rect; }
    WindowHandle mainWindow() const { return mainFrame_; }
    void setMainWindowRect(const Rect& rect);
    // Null while no document is open.
    WindowHandle drawingView() const;
    void setDrawingViewRect(const Rect& rect);
    WindowHandle commandLineWindow() const { return commandLine_; }
    // Receives the characters sent to the command-line window.
    void setCommandLineHook(std::function<void(wchar_t)> hook) { commandLineHook_ = std::move(hook); }
    const std::function<void(wchar_t)>& commandLineHook() const { return commandLineHook_; }

    // ---- modal windows
    // The driver of every modal window that has no one-shot driver (scripts, the GUI).
    void setModalDriver(ModalDriver driver) { modalDriver_ = std::move(driver); }
    // Drives the next modal window that opens; several queue up in order.
    void onNextModal(ModalDriver driver) { nextModal_.push_back(std::move(driver)); }
    std::size_t pendingModalDrivers() const { return nextModal_.size(); }
    // Hands a modal window to its driver and returns once ended() holds; throws UndrivenModalError
    // when there is no driver or the driver returns while the window still runs.
    void runModal(Window& window, const std::function<bool()>& ended);
    int modalDepth() const { return modalDepth_; }

    // ---- painting
    // Paints a window and its visible children into a new recording (coordinates: the window's
    // client area).
    RecordingSurface paint(Window& window);
    // Paints a window and its visible children onto a surface, the window's client area at origin.
    void paintInto(WindowHandle window, Surface& surface, Point origin);
    struct PaintTarget {
        Surface* surface = nullptr;
        Point origin;
        std::optional<Rect> clip;
    };
    PaintTarget paintTargetFor(WindowHandle window);
    Surface& paintSurfaceFor(WindowHandle window) { return *paintTargetFor(window).surface; }
    // Where painting outside a paint message goes (ClientDC); tests read it.
    RecordingSurface& liveRecording() { return live_recording_; }
    Surface& liveSurface() { return live_recording_; }
    PaintTarget liveTargetFor(WindowHandle window);

    // ---- views
    void addView(ViewObserver* view);
    void removeView(ViewObserver* view);
    void changed(WindowHandle window, Change change);

    Services& services() { return *services_; }
    // Caption of the framework's own message boxes.
    const std::wstring& applicationTitle() const { return appTitle_; }
    void setApplicationTitle(std::wstring title) { appTitle_ = std::move(title); }

private:
    friend class DispatchScope;
    struct Timer {
        WindowHandle window;
        std::uintptr_t id;
        unsigned period;
        std::uint64_t due;
        std::uint64_t order;
    };
    void destroyTree(NativeWindow& w);
    void releaseDead();
    void createHostWindows();
    void clearWindows();
    WindowHandle childFromPoint(WindowHandle parent, Point screen);
    void paintTree(WindowHandle window, Surface& surface, Point origin, Rect clip);

    std::vector<std::unique_ptr<NativeWindow>> topLevels_;
    std::vector<std::unique_ptr<NativeWindow>> dead_;
    std::unordered_set<const NativeWindow*> live_;
    std::uint64_t nextSerial_ = 1;
    std::deque<Message> posted_;
    std::vector<Message> stack_;
    int depth_ = 0;
    std::uint64_t now_ = 0;
    std::vector<Timer> timers_;
    std::uint64_t timerOrder_ = 0;
    Point cursor_;
    std::unordered_set<std::uint32_t> heldKeys_;
    WindowHandle capture_ = nullptr;
    WindowHandle focus_ = nullptr;
    WindowHandle active_ = nullptr;
    Rect screen_;
    WindowHandle mainFrame_ = nullptr;
    WindowHandle drawingView_ = nullptr;
    WindowHandle commandLine_ = nullptr;
    std::function<void(wchar_t)> commandLineHook_;
    ModalDriver modalDriver_;
    std::deque<ModalDriver> nextModal_;
    int modalDepth_ = 0;
    struct PaintFrame {
        WindowHandle window;
        PaintTarget target;
    };
    std::vector<PaintFrame> paintStack_;
    RecordingSurface live_recording_;
    NullSurface null_;
    std::vector<ViewObserver*> views_;
    std::unique_ptr<Services> services_;
    std::wstring appTitle_ = L"RoadDesignUI";
};

Desktop& desktop();

// Resets the desktop when a test begins and again when it ends. Within, a message box that the test
// did not answer fails it (UndrivenModalError), so that no test passes over a message it did not
// expect.
class DesktopGuard {
public:
    DesktopGuard();
    ~DesktopGuard() { desktop().reset(); }
    DesktopGuard(const DesktopGuard&) = delete;
    DesktopGuard& operator=(const DesktopGuard&) = delete;
};

}  // namespace host::ui
