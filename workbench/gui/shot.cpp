#include "shot.h"

#include "addon/roadbase/road_base.h"
#include "application.h"
#include "host/editor/editor.h"
#include "host/qt/window_painting.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/ids.h"
#include "host/ui/native_window.h"
#include "host/ui/property_sheet.h"

namespace roadui::gui {

namespace {

using host::ui::WindowHandle;

// The newest visible top-level window other than the host's own.
WindowHandle newestShown() {
    host::ui::Desktop& d = host::ui::desktop();
    WindowHandle newest = nullptr;
    for (WindowHandle w : d.topLevelWindows())
        if (w != d.mainWindow() && w->isVisible() && (!newest || w->serial > newest->serial)) newest = w;
    return newest;
}

class ShotInput : public host::editor::InputSource {
public:
    explicit ShotInput(std::optional<QImage>& shot) : shot_(shot) {}

    host::editor::PointAnswer point(const host::editor::PointRequest&) override {
        takeShown();
        return {};
    }
    host::editor::EntityAnswer entity(const host::editor::EntityRequest&) override {
        takeShown();
        host::editor::EntityAnswer a;
        if (shot_ || picked_) return a;  // once: a command that asks again gets a cancel
        const host::Document* doc = host::acDocManagerPtr()->current();
        if (!doc) return a;
        const auto roads = doc->database().entitiesWithXData(GetRoadZxFilterAppName());
        if (roads.empty()) return a;
        picked_ = true;
        a.status = host::editor::InputStatus::Value;
        a.id = roads.front();
        return a;
    }
    host::editor::SelectionAnswer selection(const host::editor::SelectionRequest&) override {
        takeShown();
        return {};
    }
    host::editor::StringAnswer string(const host::editor::StringRequest&) override {
        takeShown();
        return {};
    }

    void takeShown() {
        if (shot_) return;
        if (WindowHandle w = newestShown()) shot_ = host::qt::renderWindow(w);
    }

private:
    std::optional<QImage>& shot_;
    bool picked_ = false;
};

}  // namespace

std::optional<QImage> shootCommand(Application& app, std::wstring_view command) {
    std::optional<QImage> shot;
    ShotInput input(shot);
    host::editor::editor().setInputSource(&input);
    host::ui::Desktop& d = host::ui::desktop();
    d.setModalDriver([&](host::ui::Window& w) {
        if (!shot) shot = host::qt::renderWindow(w.handle());
        // Closed as its Cancel button closes it; a window without one is ended directly.
        d.send(w.handle(), host::ui::ids::WM_COMMAND, host::ui::ids::IDCANCEL, 0);
        d.processPosted();
        if (auto* dialog = dynamic_cast<host::ui::Dialog*>(&w); dialog && !dialog->hasEnded()) dialog->endDialog(host::ui::ids::IDCANCEL);
        if (auto* sheet = dynamic_cast<host::ui::PropertySheet*>(&w); sheet && !sheet->hasEnded()) sheet->endDialog(host::ui::ids::IDCANCEL);
    });
    struct Restore {
        ~Restore() {
            host::editor::editor().setInputSource(nullptr);
            host::ui::desktop().setModalDriver(nullptr);
        }
    } restore;
    app.runCommand(command);
    input.takeShown();  // a panel still open when the command ended
    return shot;
}

}  // namespace roadui::gui
