// roadui's window under Qt's offscreen platform: the dialogs as Qt windows, the user's clicks and
// keys through Qt reaching them as the headless calls do, shots, the canvas answering prompts, and a
// planner's walk without a script.

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <filesystem>
#include <set>

#include "addon/roadbase/road_base.h"
#include "host/editor/aced.h"
#include "host/qt/window_painting.h"
#include "host/editor/editor.h"
#include "host/ui/list_view.h"
#include "host/ui/user.h"
#include "gui_session.h"
#include "module/resources/resource.h"
#include "resources/roadui_ids.h"
#include "runner.h"
#include "script.h"
#include "shot.h"

namespace {

using guitest::GuiSession;
using host::ui::WindowHandle;
namespace fs = std::filesystem;

host::ui::Window& item(WindowHandle dialog, int id) {
    host::ui::Window* w = host::ui::Window::fromHandle(dialog)->dlgItem(id);
    if (!w) throw std::runtime_error("no control " + std::to_string(id));
    return *w;
}

host::ui::ListView& listIn(WindowHandle dialog, int id) { return dynamic_cast<host::ui::ListView&>(item(dialog, id)); }

int rowOf(host::ui::ListView& list, std::wstring_view first) {
    for (int i = 0; i < list.itemCount(); ++i)
        if (list.itemText(i, 0) == first) return i;
    return -1;
}

int columnOf(host::ui::ListView& list, std::wstring_view header) {
    for (int c = 0; c < list.columnCount(); ++c)
        if (list.columnText(c) == header) return c;
    return -1;
}

// The middle of a list cell, in the list's client coordinates.
host::ui::Point cellCentre(host::ui::ListView& list, int row, int column) {
    return list.subItemRect(row, column, host::ui::ids::LVIR_BOUNDS).value().center();
}

// Runs script statements on the session's application: the checks a script makes, after the GUI acted.
int check(GuiSession& s, const std::string& statements, std::string* err = nullptr) {
    std::ostringstream out, errors;
    roadui::script::ScriptText text(statements, "check.roadui");
    int status = 0;
    {
        roadui::script::ScriptRunner runner(s.app, out, errors);
        status = runner.run(text);
    }
    if (err) *err = errors.str();
    s.restoreServices();
    return status;
}

// ---- every dialog as a Qt window ----------------------------------------------------------------

// Sees each top-level window shown and compares the Qt window the view made for it with the
// framework's window (the template converted to pixels).
class ShownWindows : public host::ui::ViewObserver {
public:
    explicit ShownWindows(host::qt::DesktopView& view) : view_(view) { host::ui::desktop().addView(this); }
    ~ShownWindows() override { host::ui::desktop().removeView(this); }

    void windowChanged(WindowHandle w, host::ui::Change change) override {
        if (change == host::ui::Change::Visibility && !w->isChild() && w->isVisible()) look(w);
    }
    void modalStarted(WindowHandle w) override {
        look(w);
        // A modal dialog keeps the user out of every other window while it runs.
        if (host::qt::FrameworkWindow* qt = view_.windowOf(w); qt && qt->windowModality() != Qt::ApplicationModal)
            mismatches.push_back(QString::fromStdWString(w->text).toStdString() + ": not modal");
    }

    int shown = 0;
    std::vector<std::string> mismatches;

private:
    void look(WindowHandle w) {
        if (w == host::ui::desktop().mainWindow()) return;
        host::qt::FrameworkWindow* qt = view_.windowOf(w);
        const std::string name = QString::fromStdWString(w->text).toStdString();
        if (!qt || !qt->isVisible()) {
            mismatches.push_back(name + ": no Qt window");
            return;
        }
        ++shown;
        const host::ui::Size expected = qt->hasNativeCaption() ? w->clientSize() : w->rect.size();
        if (qt->width() != expected.cx || qt->height() != expected.cy)
            mismatches.push_back(name + ": " + std::to_string(qt->width()) + " x " + std::to_string(qt->height()) + " instead of " +
                                 std::to_string(expected.cx) + " x " + std::to_string(expected.cy));
    }
    host::qt::DesktopView& view_;
};

TEST(GuiWindows, EveryCommandShowsItsDialogsAsQtWindowsOfTheirSize) {
    GuiSession s;
    for (const roadui::Command* c : s.app.commands()) {
        SCOPED_TRACE(QString::fromWCharArray(c->name).toStdString());
        ShownWindows windows(*s.view);
        roadui::gui::shootCommand(s.app, c->name);
        if (std::wstring_view(c->name) != L"ROADLIST") {  // it only prints
            EXPECT_GT(windows.shown, 0);
        }
        for (const std::string& m : windows.mismatches) ADD_FAILURE() << m;
    }
}

// A shot of the crossing table: not blank, and its Chinese button label drawn where the framework
// put it.
TEST(GuiWindows, ShotDrawsTheDialogWithItsChineseLabels) {
    GuiSession s;
    QImage shot;
    host::ui::Rect label;
    host::ui::desktop().onNextModal([&](host::ui::Window& w) {
        shot = host::qt::renderWindow(w.handle());
        const host::ui::RecordingSurface painted = host::ui::desktop().paint(w);
        const host::ui::PaintOp* text = painted.findText(L"插入一列");
        ASSERT_NE(text, nullptr);
        const host::ui::Insets in = w.handle()->insets();
        label = text->rect.offset(in.left, in.top);
        dynamic_cast<host::ui::Dialog&>(w).endDialog(host::ui::ids::IDCANCEL);
    });
    s.app.runCommand(L"CROSSINGTABLE");
    ASSERT_FALSE(shot.isNull());
    std::set<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 20u) << "a blank or flat shot";
    // The label's glyphs: dark pixels on the button's face inside its box.
    int ink = 0;
    for (int y = label.top; y < label.bottom; ++y)
        for (int x = label.left; x < label.right; ++x) ink += qGray(shot.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_GT(ink, 40) << "the label 插入一列 was not drawn";
}

// A shot through buttons: a modal window's button and a panel's button each lead to the dialog shot,
// the last modal one opened, of its size; a button that is not there gives no shot rather than the
// window before it.
TEST(GuiWindows, AShotFollowsButtonsToTheDialogTheyOpen) {
    GuiSession s;
    struct LastModal : host::ui::ViewObserver {
        LastModal() { host::ui::desktop().addView(this); }
        ~LastModal() override { host::ui::desktop().removeView(this); }
        void windowChanged(WindowHandle, host::ui::Change) override {}
        void modalStarted(WindowHandle w) override { caption = w->text, size = w->rect.size(); }
        std::wstring caption;
        host::ui::Size size;
    };
    struct Case {
        const wchar_t* command;
        std::vector<roadui::gui::ShotStep> clicks;
        const wchar_t* caption;  // of the dialog shot; null: no shot
    };
    const Case cases[] = {
        {L"ROADBOARDS", {{IDC_BK_INPUTRED}}, L"输入红线宽度"},           // on a board of a modal window
        {L"ROADDESIGN", {{IDC_ROAD_BTN_CROSSTABLE}}, L"交叉口参数设置"},  // on a panel
        {L"ROADBOARDS", {{4242}}, nullptr},
        {L"ROADBOARDS", {{IDC_BOARD_SWITCH, 2}}, L"道路断面参数"},       // a pick: the window it changed
        {L"ROADBOARDS", {{IDC_BOARD_SWITCH, 99}}, nullptr},              // no such item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromWCharArray(c.command).toStdString());
        LastModal modal;
        const std::optional<QImage> shot = roadui::gui::shootCommand(s.app, c.command, c.clicks);
        ASSERT_EQ(shot.has_value(), c.caption != nullptr);
        if (!shot) continue;
        EXPECT_EQ(modal.caption, c.caption);
        EXPECT_EQ(shot->width(), modal.size.cx);
        EXPECT_EQ(shot->height(), modal.size.cy);
    }
}

// ---- the canvas answers prompts ----------------------------------------------------------------

TEST(GuiCanvas, AClickAnswersAPointPromptWithTheDrawingPointUnderTheCursorAtTwoZoomLevels) {
    GuiSession s;
    s.app.newDrawing();  // nothing to snap to
    s.window->showCurrentDrawing();
    std::optional<host::Point3d> picked;
    s.app.addCommand({L"PICKPOINT", L"拾取点", "asks for a point", [&](roadui::Application&) {
                          ads_point p{};
                          if (acedGetPoint(nullptr, L"\n指定点:", p) == RTNORM) picked = host::Point3d{p[0], p[1], p[2]};
                      }});
    host::qt::DrawingCanvas& canvas = s.window->canvas();
    struct Case {
        double scale;   // pixels per drawing unit
        QPoint offset;  // from the canvas's centre, pixels (y down)
        host::Point3d expected;
    };
    const Case cases[] = {
        {2.0, {30, -40}, {115, 70, 0}},
        {0.25, {30, -40}, {220, 210, 0}},
    };
    // The centre pixel of an even-sized canvas lies on a pixel's corner: the offsets are exact.
    s.window->resize(1280, 800);
    canvas.setFixedSize(900, 600);
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
        host::qt::ViewTransform view;
        view.centerX = 100;
        view.centerY = 50;
        view.scale = c.scale;
        canvas.setView(view);
        picked.reset();
        const QPoint at = QPoint(canvas.width() / 2, canvas.height() / 2) + c.offset;
        s.then([&] { QTest::mouseClick(&canvas, Qt::LeftButton, {}, at); });
        s.watchdog();
        s.window->runCommand(QStringLiteral("PICKPOINT"));
        ASSERT_TRUE(picked) << "scale " << c.scale;
        EXPECT_NEAR(picked->x, c.expected.x, 1e-9) << "scale " << c.scale;
        EXPECT_NEAR(picked->y, c.expected.y, 1e-9) << "scale " << c.scale;
    }
}

TEST(GuiCanvas, APointPromptMarksWhereTheCursorSnapsAsOsmodeAsks) {
    GuiSession s;
    s.app.newDrawing();
    s.window->showCurrentDrawing();
    host::Database& db = s.app.requireDrawing().database();
    host::Entity line(host::Line{{0, 0, 0}, {100, 0, 0}});
    db.addEntity(std::move(line));
    std::optional<host::Point3d> picked;
    s.app.addCommand({L"PICKPOINT", L"拾取点", "asks for a point", [&](roadui::Application&) {
                          ads_point p{};
                          if (acedGetPoint(nullptr, L"\n指定点:", p) == RTNORM) picked = host::Point3d{p[0], p[1], p[2]};
                      }});
    host::qt::DrawingCanvas& canvas = s.window->canvas();
    s.window->resize(1280, 800);
    canvas.setFixedSize(900, 600);
    QCoreApplication::processEvents();
    host::qt::ViewTransform view;
    view.centerX = 50;
    view.scale = 4;
    canvas.setView(view);
    struct Case {
        std::int16_t osmode;
        host::Point3d cursor;
        std::optional<host::Point3d> mark;  // and the point the click gives
    };
    const Case cases[] = {
        {host::editor::osnap::Endpoint | host::editor::osnap::Midpoint, {99.6, 0.3, 0}, host::Point3d{100, 0, 0}},
        {host::editor::osnap::Endpoint | host::editor::osnap::Midpoint, {50.4, -0.2, 0}, host::Point3d{50, 0, 0}},
        {host::editor::osnap::Endpoint, {50.4, -0.2, 0}, std::nullopt},
        {0, {99.6, 0.3, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        db.variables().set(L"OSMODE", c.osmode);
        const QPoint at = canvas.pixelOf(c.cursor).toPoint();
        const host::Point3d under = canvas.drawingPointAt(at);
        std::optional<host::Point3d> mark;
        picked.reset();
        s.then([&] {
            QTest::mouseMove(&canvas, at);
            mark = canvas.snapMark();
            QTest::mouseClick(&canvas, Qt::LeftButton, {}, at);
        });
        s.watchdog();
        s.window->runCommand(QStringLiteral("PICKPOINT"));
        ASSERT_TRUE(picked);
        const host::Point3d expected = c.mark.value_or(under);
        EXPECT_EQ(mark.has_value(), c.mark.has_value()) << "OSMODE " << c.osmode;
        if (mark && c.mark) {
            EXPECT_NEAR(host::distance2d(*mark, *c.mark), 0, 1e-9);
        }
        EXPECT_NEAR(host::distance2d(*picked, expected), 0, 1e-9) << "OSMODE " << c.osmode;
    }
}

// ---- a planner's walk, through Qt events only ---------------------------------------------------

TEST(GuiPlanner, CrossingTableAndRoadAttributesThenSaveAndReopen) {
    GuiSession s;
    s.watchdog(60000);

    // The crossing radius table: the width 25 typed and inserted, a radius typed into its cell, OK.
    s.then([&] {
        const WindowHandle dialog = s.newestWindow();
        ASSERT_NE(dialog, nullptr);
        s.click(item(dialog, IDC_JCK_EDIT_WIDTH).handle());
        s.press(Qt::Key_End);
        for (int i = 0; i < 8; ++i) s.press(Qt::Key_Backspace);
        s.type(QStringLiteral("25"));
        s.click(item(dialog, IDC_JCK_BTN_INSERT).handle());
        host::ui::ListView& list = listIn(dialog, IDC_JCK_LIST);
        EXPECT_EQ(list.itemCount(), 9);
        const int row = rowOf(list, L"25.0"), column = columnOf(list, L"25.0");
        ASSERT_GE(row, 0);
        ASSERT_GE(column, 0);
        s.click(list.handle(), cellCentre(list, row, column));
    });
    s.then([&] {
        s.type(QStringLiteral("18"));
        s.press(Qt::Key_Return);
    });
    s.then([&] {
        const WindowHandle dialog = s.newestWindow();
        host::ui::ListView& list = listIn(dialog, IDC_JCK_LIST);
        EXPECT_EQ(list.itemText(rowOf(list, L"25.0"), columnOf(list, L"25.0")), L"18");
        s.click(item(dialog, host::ui::ids::IDOK).handle());
    });
    s.window->runCommand(QStringLiteral("CROSSINGTABLE"));
    std::string err;
    EXPECT_EQ(check(s, "expect ini \"${standard}/参数配置/道路交叉口参数.ini\" \"交叉口半径\" \"25\" \"10,10,15,15,18\"\n", &err), 0) << err;

    // The road attributes: 人民路 picked by a click on its centre line, its code typed, OK.
    host::Database& db = s.app.requireDrawing().database();
    std::optional<host::Point3d> onCentreLine;
    for (host::ObjectId id : db.entitiesWithXData(GetRoadZxFilterAppName())) {
        ROADPARAM road;
        if (!vela_dl_Get_Xdata(id, road) || road.strRoadName != L"人民路") continue;
        const auto* line = db.entity(id)->geometry.getIf<host::Polyline>();
        ASSERT_NE(line, nullptr);
        const host::Point3d a = line->vertices[0].point, b = line->vertices[1].point;
        onCentreLine = host::Point3d{a.x + (b.x - a.x) * 0.8, a.y + (b.y - a.y) * 0.8, 0};  // clear of the road's name
    }
    ASSERT_TRUE(onCentreLine);
    s.then([&] { QTest::mouseClick(&s.window->canvas(), Qt::LeftButton, {}, s.window->canvas().pixelOf(*onCentreLine).toPoint()); });
    s.then([&] {
        const WindowHandle dialog = s.newestWindow();
        ASSERT_NE(dialog, nullptr);
        host::ui::ListView& list = listIn(dialog, IDC_ROADATTR_LIST);
        s.click(list.handle(), cellCentre(list, 0, columnOf(list, L"属性值")));
    });
    s.then([&] {
        // Typed keys, a character composed by the input method, then the whole copied and pasted
        // twice over itself.
        s.type(QStringLiteral("RM-"));
        s.compose(QStringLiteral("甲"));
        s.press(Qt::Key_A, Qt::ControlModifier);
        s.press(Qt::Key_C, Qt::ControlModifier);
        s.press(Qt::Key_V, Qt::ControlModifier);
        s.press(Qt::Key_End);
        s.press(Qt::Key_V, Qt::ControlModifier);
        s.press(Qt::Key_Return);
        s.click(item(s.newestWindow(), host::ui::ids::IDOK).handle());
    });
    s.window->runCommand(QStringLiteral("ROADATTR"));
    EXPECT_EQ(check(s, "expect record 道路编码 \"RM-甲RM-甲\"\n", &err), 0) << err;
    EXPECT_TRUE(s.window->isModified());

    // Saved and opened again (read on the loader thread): the road keeps its code.
    const fs::path file = s.folders.temp() / "walk.dxf";
    ASSERT_TRUE(s.window->saveTo(file));
    EXPECT_FALSE(s.window->isModified());
    EXPECT_TRUE(s.window->windowTitle().contains(QStringLiteral("walk.dxf")));
    s.app.newDrawing();
    s.window->openFile(file);
    while (s.window->isLoading()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(s.app.requireDrawing().path(), file);
    EXPECT_EQ(check(s, "answer entity road \"人民路\"\ncommand ROADATTR\nexpect list cell 0 \"属性值\" \"RM-甲RM-甲\"\nclick \"取消\"\n", &err), 0)
        << err;
}

}  // namespace

// ---- the cross-section preview ------------------------------------------------------------------

namespace {

host::ObjectId roadNamed(const host::Database& db, std::wstring_view name) {
    for (host::ObjectId id : db.entitiesWithXData(GetRoadZxFilterAppName())) {
        ROADPARAM road;
        if (vela_dl_Get_Xdata(id, road) && road.strRoadName == name) return id;
    }
    return {};
}

TEST(GuiPreview, ListsThePartsBelowTheStandardsMinimumsAndLeavesTheRecordAlone) {
    GuiSession s;
    const host::ObjectId road = roadNamed(s.app.requireDrawing().database(), L"人民路");
    ASSERT_FALSE(road.isNull());
    ROADPARAM before;
    ASSERT_TRUE(vela_dl_Get_Xdata(road, before));
    host::editor::editor().setInputSource(nullptr);
    host::editor::editor().script().answerEntity(road);
    QStringList whileOpen;
    host::ui::desktop().onNextModal([&](host::ui::Window& w) {
        s.window->sectionPreview().refresh();
        EXPECT_TRUE(s.window->sectionPreview().warnings().join('\n').contains(QStringLiteral("均满足 主干路")));
        host::ui::user::typeInto(item(w.handle(), IDC_ROAD_EDIT_LEFTMOTOR), L"3");
        host::ui::user::typeInto(item(w.handle(), IDC_ROAD_EDIT_RIGHTWALK), L"1.5");
        s.window->sectionPreview().refresh();
        whileOpen = s.window->sectionPreview().warnings();
        dynamic_cast<host::ui::Dialog&>(w).endDialog(host::ui::ids::IDCANCEL);
    });
    s.app.runCommand(L"ROADPARAM");
    EXPECT_EQ(whileOpen, (QStringList{QStringLiteral("⚠ 左侧机动车道 3.00 米，小于一条车道的最小宽度 3.50 米"),
                                      QStringLiteral("⚠ 右侧人行道 1.50 米，小于最小宽度 2.00 米")}));
    ROADPARAM after;
    ASSERT_TRUE(vela_dl_Get_Xdata(road, after));
    EXPECT_EQ(after.dLeftMotor, before.dLeftMotor);
    EXPECT_EQ(after.dRightWalk, before.dRightWalk);
}

}  // namespace
