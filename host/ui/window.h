#pragma once
// A window as dialog code sees it: an object attached to a framework window (NativeWindow) that
// receives its messages through a message map and falls back on the window class's default handling.
//
// Naming: the operations are plain modern names; the points that dialog classes override or that
// their message handlers chain to keep the names those classes have always used (PreCreateWindow,
// PreTranslateMessage, OnInitDialog, OnOK, ..., OnTimer, OnLButtonDown, ...), so that a derived
// class's override is an override.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/font.h"
#include "host/ui/geometry.h"
#include "host/ui/message.h"
#include "host/ui/message_map.h"

namespace host::ui {

class Painter;

class Window {
public:
    static const MessageMap* thisMessageMap();
    virtual const MessageMap* messageMap() const;

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    virtual ~Window();

    WindowHandle handle() const { return hwnd_; }
    bool isWindow() const { return hwnd_ != nullptr; }
    // The object that receives the window's messages; null for a dead handle.
    static Window* fromHandle(WindowHandle handle);

    // Creates a window of a registered class. The class's behaviour is attached; this object
    // receives the messages. False when the class is unknown, PreCreateWindow or OnCreate refuses.
    bool createEx(std::uint32_t exStyle, std::wstring_view className, std::wstring_view text, std::uint32_t style,
                  const Rect& rect, Window* parent, int id);
    bool create(std::wstring_view className, std::wstring_view text, std::uint32_t style, const Rect& rect,
                Window* parent, int id) {
        return createEx(0, className, text, style, rect, parent, id);
    }
    // Takes over an existing window: this object receives its messages from now on.
    bool subclassWindow(WindowHandle handle);
    bool subclassDlgItem(int id, Window* parent);
    WindowHandle unsubclassWindow();
    // Destroys the window and its children; false when there is none.
    bool destroyWindow();

    // ---- tree
    int id() const;
    void setId(int id);
    Window* parent() const;
    Window* owner() const;
    Window* topLevelParent() const;
    std::vector<Window*> children() const;
    Window* dlgItem(int id) const;
    template <class T> T* dlgItemAs(int id) const { return dynamic_cast<T*>(dlgItem(id)); }
    bool isChild(const Window* descendant) const;
    // The tab stop after (or before) from in z-order, round the end; the first (or last) for null.
    Window* nextDlgTabItem(Window* from, bool previous = false) const;
    // The visible, enabled control after (or before) from within its group, round the group's end
    // (from itself when it is alone): from the nearest sibling with WS_GROUP at or before it to
    // before the next one with WS_GROUP.
    Window* nextDlgGroupItem(Window* from, bool previous = false) const;

    // ---- state
    std::wstring text() const;
    void setText(std::wstring_view text);
    std::uint32_t style() const;
    std::uint32_t exStyle() const;
    bool modifyStyle(std::uint32_t remove, std::uint32_t add);
    bool modifyStyleEx(std::uint32_t remove, std::uint32_t add);
    bool isVisible() const;    // with all ancestors
    bool isEnabled() const;
    // SW_* command; answers whether the window was visible before.
    bool showWindow(int command);
    // Answers whether the window was disabled before.
    bool enableWindow(bool enable);
    Font font() const;
    void setFont(const Font& font, bool redraw = true);
    // The window's icons (opaque handles); answers the previous one.
    const void* setIcon(const void* icon, bool big);
    const void* icon(bool big) const;

    // ---- geometry
    Rect windowRect() const;  // screen coordinates
    Rect clientRect() const;  // (0, 0, width, height) of the client area
    // rect in parent client coordinates for a child, screen coordinates otherwise.
    void moveWindow(const Rect& rect, bool repaint = true);
    void moveWindow(int x, int y, int cx, int cy, bool repaint = true) { moveWindow(Rect::fromSize(x, y, cx, cy), repaint); }
    // Without SWP_NOZORDER the window goes right below insertAfter (a sibling), to the top (null or
    // &wndTop) or to the bottom (&wndBottom) of its siblings; a dialog's tab order follows.
    bool setWindowPos(const Window* insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);
    // The places setWindowPos takes besides a sibling, under the names dialog code uses.
    static const Window wndTop;
    static const Window wndBottom;
    Point clientToScreen(Point p) const;
    Rect clientToScreen(const Rect& r) const;
    Point screenToClient(Point p) const;
    Rect screenToClient(const Rect& r) const;
    // The window's rectangle in its parent's client coordinates (screen for a top-level window).
    Rect rectInParent() const;
    void centerWindow(const Window* alternateOwner = nullptr);

    // ---- focus, capture, timers, painting
    Window* setFocus();  // answers the window that had the focus
    static Window* focus();
    Window* setCapture();
    static void releaseCapture();
    static Window* capture();
    std::uintptr_t setTimer(std::uintptr_t id, unsigned elapseMs);
    bool killTimer(std::uintptr_t id);
    void invalidate(bool erase = true);
    void updateWindow();
    void redrawWindow() { invalidate(); updateWindow(); }

    // ---- messages
    LResult sendMessage(std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
    bool postMessage(std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
    // Sends to every child (and theirs).
    void sendMessageToDescendants(std::uint32_t message, WParam wParam = 0, LParam lParam = 0);
    int messageBox(std::wstring_view text, std::wstring_view caption = {}, std::uint32_t type = 0);

    // ---- override points
    virtual bool PreCreateWindow(CreateParams& params);
    // Sees a message the loop took for this window or one of its children before it is dispatched;
    // true eats it.
    virtual bool PreTranslateMessage(Message& message);
    virtual void PreSubclassWindow() {}
    // Called after the window is gone (and this object detached from it); may delete this.
    virtual void PostNcDestroy() {}
    virtual LResult WindowProc(std::uint32_t message, WParam wParam, LParam lParam);
    virtual LResult DefWindowProc(std::uint32_t message, WParam wParam, LParam lParam);
    virtual bool OnCommand(WParam wParam, LParam lParam);
    virtual bool OnNotify(WParam wParam, LParam lParam, LResult* result);
    // Owner drawing, reflected from the parent's WM_DRAWITEM / WM_MEASUREITEM.
    virtual void DrawItem(DrawItem& item);
    virtual void MeasureItem(MeasureItem& item);

protected:
    // Default handling of the message being handled.
    LResult Default();

    // Handlers message maps bind (ON_WM_TIMER() binds OnTimer, ...); each does the default handling,
    // so a derived handler can chain to it.
    void OnTimer(std::uintptr_t id);
    void OnMove(int x, int y);
    void OnSize(std::uint32_t type, int cx, int cy);
    LResult OnNcHitTest(Point screenPoint);
    void OnLButtonDown(std::uint32_t flags, Point point);
    void OnLButtonUp(std::uint32_t flags, Point point);
    void OnLButtonDblClk(std::uint32_t flags, Point point);
    void OnRButtonDown(std::uint32_t flags, Point point);
    void OnRButtonUp(std::uint32_t flags, Point point);
    void OnMouseMove(std::uint32_t flags, Point point);
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags);
    void OnSetFocus(Window* oldWindow);
    void OnKillFocus(Window* newWindow);
    void OnClose();
    void OnDestroy();
    void OnPaint();
    bool OnHelpInfo(HelpInfo* info);
    void OnHScroll(std::uint32_t code, std::uint32_t pos, Window* scrollBar);
    void OnVScroll(std::uint32_t code, std::uint32_t pos, Window* scrollBar);
    void OnContextMenu(Window* window, Point screenPoint);
    void OnShowWindow(bool show, std::uint32_t status);
    void OnActivate(std::uint32_t state, Window* other, bool minimized);
    int OnCreate(CreateParams* params);
    std::uint32_t OnGetDlgCode();
    void OnCaptureChanged(Window* window);

    // Walks this object's message map chain for the message; true when a handler took it.
    bool dispatchToMap(const Message& m, std::uint32_t mapMessage, std::uint32_t code, int id, LResult& result);
    // Reflected notifications: the parent offers a child's notification to the child first.
    bool reflectToChild(WindowHandle child, std::uint32_t message, std::uint32_t code, const Message& m, LResult& result);

private:
    friend class Desktop;
    friend class NativeWindow;
    void attach(WindowHandle handle);
    void detach();
    bool onWndMsg(const Message& m, LResult& result);

    WindowHandle hwnd_ = nullptr;
};

}  // namespace host::ui
