// The window classes the framework brings, registered on first use of the class registry.
#include "host/ui/button.h"
#include "host/ui/combo_box.h"
#include "host/ui/dialog.h"
#include "host/ui/edit.h"
#include "host/ui/list_view.h"
#include "host/ui/native_window.h"
#include "host/ui/progress_bar.h"
#include "host/ui/static_control.h"
#include "host/ui/tool_tip.h"
#include "host/ui/up_down.h"

namespace host::ui {

std::unique_ptr<WindowBehavior> makeCommandLineBehavior();
std::unique_ptr<WindowBehavior> makeHeaderBehavior();
std::unique_ptr<Window> makeHeaderWrapper();

namespace {

template <class B, class W>
WindowClassInfo control(const wchar_t* name) {
    return WindowClassInfo{name, [] { return std::make_unique<B>(); }, [] { return std::make_unique<W>(); }};
}

}  // namespace

void registerBuiltinWindowClasses() {
    registerWindowClass(control<WindowBehavior, Window>(L"Window"));
    registerWindowClass(control<WindowBehavior, Window>(L"HostFrame"));
    registerWindowClass(control<WindowBehavior, Window>(L"DrawingView"));
    registerWindowClass(WindowClassInfo{L"HostCommandLine", makeCommandLineBehavior, [] { return std::make_unique<Window>(); }});
    registerWindowClass(control<ButtonBehavior, Button>(L"Button"));
    registerWindowClass(control<EditBehavior, Edit>(L"Edit"));
    registerWindowClass(control<StaticBehavior, Static>(L"Static"));
    registerWindowClass(control<ComboBoxBehavior, ComboBox>(L"ComboBox"));
    registerWindowClass(control<DialogBehavior, Window>(L"Dialog"));
    registerWindowClass(control<ListViewBehavior, ListView>(L"ListView"));
    registerWindowClass(WindowClassInfo{L"Header", makeHeaderBehavior, makeHeaderWrapper});
    registerWindowClass(control<UpDownBehavior, UpDown>(L"UpDown"));
    registerWindowClass(control<ProgressBarBehavior, ProgressBar>(L"ProgressBar"));
    registerWindowClass(control<ToolTipBehavior, ToolTip>(L"ToolTip"));
}

}  // namespace host::ui
