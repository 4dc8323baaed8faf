#include "shot.h"

#include <QCoreApplication>
#include <QPainter>

#include <algorithm>
#include <functional>

#include "addon/roadbase/road_base.h"
#include "application.h"
#include "host/editor/editor.h"
#include "host/qt/window_painting.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/ids.h"
#include "host/ui/native_window.h"
#include "host/ui/property_sheet.h"
#include "host/ui/combo_box.h"
#include "host/ui/user.h"
#include "main_window.h"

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

// The window or control of this id in w or among its descendants (a button may sit on a child
// dialog, such as a board inside its panel).
host::ui::Window* findControl(host::ui::Window& w, int id) {
    for (host::ui::Window* c : w.children()) {
        if (c->id() == id) return c;
        if (host::ui::Window* found = findControl(*c, id)) return found;
    }
    return nullptr;
}

// Buttons to click (or items to pick in a combo box) on the way to the window shot, one in each
// window opened on the way; a pick changes the window it is made in, which is then what is shot.
struct ClickPath {
    std::vector<ShotStep> steps;
    std::size_t next = 0;
    bool failed = false;     // a control was not there: no shot
    bool picked = false;     // the last step picked an item: the window it was made in is shot

    bool pending() const { return next < steps.size() && !failed; }
    void clickIn(WindowHandle top) {
        host::ui::Window* w = host::ui::Window::fromHandle(top);
        const ShotStep step = steps[next];
        host::ui::Window* control = w ? findControl(*w, step.id) : nullptr;
        if (!control || !control->parent()) {
            failed = true;
            return;
        }
        ++next;
        picked = false;
        if (step.pick >= 0) {
            auto* combo = dynamic_cast<host::ui::ComboBox*>(control);
            if (!combo || step.pick >= combo->count()) {
                failed = true;
                return;
            }
            host::ui::user::pick(*combo, step.pick);
            picked = true;
            return;
        }
        // As the button itself tells its parent.
        host::ui::desktop().send(control->parent()->handle(), host::ui::ids::WM_COMMAND,
                                 host::ui::makeWParam(static_cast<unsigned>(step.id), host::ui::ids::BN_CLICKED),
                                 reinterpret_cast<host::ui::LParam>(control->handle()));
    }
};

class ShotInput : public host::editor::InputSource {
public:
    using Take = std::function<std::optional<QImage>()>;
    explicit ShotInput(std::optional<QImage>& shot, Take take = newestShownImage, ClickPath* path = nullptr)
        : shot_(shot), take_(std::move(take)), path_(path) {}

    static std::optional<QImage> newestShownImage() {
        if (WindowHandle w = newestShown()) return host::qt::renderWindow(w);
        return std::nullopt;
    }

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

    // Only once a dialog or panel is there: a command may ask for things before it shows one.
    void takeShown() {
        if (shot_ || !newestShown()) return;
        if (path_ && path_->failed) return;
        if (path_ && path_->pending()) {
            // The panel's button opens the window shot; whatever it did not open is no shot.
            const WindowHandle panel = newestShown();
            path_->clickIn(panel);
            if (!shot_ && path_->picked && !path_->pending()) shot_ = take_();
            path_->failed = path_->failed || !shot_;
            return;
        }
        shot_ = take_();
    }

private:
    std::optional<QImage>& shot_;
    Take take_;
    ClickPath* path_;
    bool picked_ = false;
};


// Runs the command with every request answered at once; take makes the picture at the first request
// or modal window.
std::optional<QImage> shoot(Application& app, std::wstring_view command, const ShotInput::Take& take, bool modalAlone,
                            ClickPath* path = nullptr) {
    std::optional<QImage> shot;
    ShotInput input(shot, take, path);
    host::editor::editor().setInputSource(&input);
    host::ui::Desktop& d = host::ui::desktop();
    d.setModalDriver([&](host::ui::Window& w) {
        if (path && path->pending()) {
            path->clickIn(w.handle());  // the window it opens comes back here, modal in this one
            if (!shot && path->picked && !path->pending() && !path->failed) shot = host::qt::renderWindow(w.handle());
            if (!shot) path->failed = true;
        } else if (!shot && !(path && path->failed)) {
            shot = modalAlone ? host::qt::renderWindow(w.handle()) : take();
        }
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

}  // namespace

std::optional<QImage> shootCommand(Application& app, std::wstring_view command, const std::vector<ShotStep>& steps) {
    ClickPath path{steps};
    return shoot(app, command, ShotInput::newestShownImage, true, &path);
}

namespace {

// Drags each open panel next to the canvas's left edge, where the panel docks by its own rule, and
// keeps the cursor over it so it stays open.
void dockPanels() {
    host::ui::Desktop& d = host::ui::desktop();
    const WindowHandle view = d.drawingView();
    if (!view) return;
    const host::ui::Rect canvas = view->screenRect();
    for (WindowHandle w : d.topLevelWindows()) {
        if (w == d.mainWindow() || !w->isVisible() || (w->style & host::ui::ids::WS_CAPTION) == host::ui::ids::WS_CAPTION) continue;
        if (auto* panel = host::ui::Window::fromHandle(w)) {
            panel->moveWindow(w->rect.movedTo(canvas.left + 4, canvas.top + 4));
            d.setCursorPos(w->screenRect().center());
        }
    }
    d.processPosted();
}

}  // namespace

QImage shootMainWindow(Application& app, MainWindow& window, std::wstring_view command) {
    auto take = [&]() -> std::optional<QImage> {
        dockPanels();
        window.sectionPreview().refresh();
        QCoreApplication::processEvents();
        QImage image = window.grab().toImage();
        QPainter painter(&image);
        const QPoint origin = window.geometry().topLeft();
        host::ui::Desktop& d = host::ui::desktop();
        std::vector<WindowHandle> shown;
        for (WindowHandle w : d.topLevelWindows())
            if (w != d.mainWindow() && w->isVisible()) shown.push_back(w);
        std::sort(shown.begin(), shown.end(), [](WindowHandle a, WindowHandle b) { return a->serial < b->serial; });
        for (WindowHandle w : shown) {
            const host::ui::Rect r = w->screenRect();
            painter.drawImage(QPoint(r.left, r.top) - origin, host::qt::renderWindow(w));
        }
        return image;
    };
    if (command.empty()) return *take();
    const std::optional<QImage> shot = shoot(app, command, take, false);
    return shot ? *shot : *take();
}

}  // namespace roadui::gui
