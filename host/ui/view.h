#pragma once
// The seam where a real toolkit view attaches: it is told of every window created, changed and
// destroyed, reads the window's state through its handle, paints it through Desktop::paintInto,
// and feeds the user's actions back through the same calls tests use (host/ui/user.h).

#include "host/ui/message.h"

namespace host::ui {

enum class Change {
    Text,        // window text
    Geometry,    // rectangle
    Style,       // style bits other than visible/disabled
    Visibility,
    Enabled,
    Font,
    Content,     // a control's own state: items, selection, check, position, columns...
    ZOrder,      // place among its siblings (for a dialog's controls, the tab order)
    Focus,
    Invalidated, // wants repainting
};

class ViewObserver {
public:
    virtual ~ViewObserver() = default;
    virtual void windowCreated(WindowHandle) {}
    virtual void windowChanged(WindowHandle, Change) {}
    virtual void windowDestroyed(WindowHandle) {}
    // A modal window starts or stops running (the view may run its own loop in between).
    virtual void modalStarted(WindowHandle) {}
    virtual void modalEnded(WindowHandle) {}
};

}  // namespace host::ui
