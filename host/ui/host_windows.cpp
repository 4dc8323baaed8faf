#include "host/ui/host_windows.h"

#include "host/ui/desktop.h"
#include "host/ui/ids.h"

namespace host::ui {

using namespace ids;

class CommandLineBehavior : public WindowBehavior {
public:
    LResult defaultProc(NativeWindow& self, const Message& m) override {
        if (m.id == WM_CHAR) {
            if (const auto& hook = desktop().commandLineHook()) hook(static_cast<wchar_t>(m.wParam));
            return 0;
        }
        return WindowBehavior::defaultProc(self, m);
    }
};

std::unique_ptr<WindowBehavior> makeCommandLineBehavior() { return std::make_unique<CommandLineBehavior>(); }

Window* hostMainWindow() { return Window::fromHandle(desktop().mainWindow()); }
Window* hostDrawingView() { return Window::fromHandle(desktop().drawingView()); }
Window* hostCommandLine() { return Window::fromHandle(desktop().commandLineWindow()); }

}  // namespace host::ui
