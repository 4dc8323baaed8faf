/*
 * Builds the main window around a drawing canvas with a command line dock and a section preview
 * dock, and ties the application's commands and file actions to menus and a toolbar. Two flags,
 * running_ and loading_, keep commands, file loads and closing from overlapping, and the actions
 * in busyActions_ are disabled while either is set. The modified state compares the database
 * revision with savedRevision_, which is taken when a drawing is shown or saved; a 200 ms timer
 * refreshes the title from it. A document reactor keeps the canvas on the active document and
 * drops its database before that document is destroyed.
 */
#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include <thread>

#include "addon/fileutil/encoding.h"
#include "application.h"
#include "commands.h"
#include "host/dxf/dxf.h"
#include "host/editor/editor.h"
#include "host/ui/desktop.h"

namespace roadui::gui {

namespace fs = std::filesystem;

namespace {

// The most entries the recent files list keeps; older ones fall off its end.
constexpr int kRecentFiles = 8;
// The commands the toolbar offers; every command is in the menu.
constexpr const wchar_t* kToolbarCommands[] = {L"ROADDESIGN", L"ROADPARAM", L"CROSSINGTABLE", L"ROADATTR", L"ROADTRANSECT"};

QString fromPath(const fs::path& p) { return QString::fromStdWString(p.wstring()); }
fs::path toPath(const QString& s) { return fs::path(s.toStdWString()); }

}  // namespace

MainWindow::MainWindow(Application& app, std::ostringstream& out) : app_(app), out_(out) {
    canvas_ = new host::qt::DrawingCanvas(this);
    setCentralWidget(canvas_);
    commandLine_ = new CommandLineWidget(out_, this);
    auto* dock = new QDockWidget(QStringLiteral("命令行"), this);
    dock->setObjectName(QStringLiteral("commandLine"));
    dock->setWidget(commandLine_);
    // Only movable, with no close or float button, though the View menu's toggle action can still
    // hide the dock.
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    resizeDocks({dock}, {140}, Qt::Vertical);
    preview_ = new SectionPreview(this);
    auto* previewDock = new QDockWidget(QStringLiteral("横断面预览"), this);
    previewDock->setObjectName(QStringLiteral("sectionPreview"));
    previewDock->setWidget(preview_);
    addDockWidget(Qt::RightDockWidgetArea, previewDock);
    resizeDocks({previewDock}, {340}, Qt::Horizontal);
    // The command line reads running_ directly, so while a command runs, typed lines go to its
    // prompt instead of starting another command.
    commandLine_->onCommand = [this](const QString& name) { runCommand(name); };
    commandLine_->commandRunning = [this] { return running_; };
    // Esc cancels through the canvas, the same call closeEvent uses on a waiting command.
    commandLine_->onCancel = [this] { canvas_->cancel(); };
    progress_ = new QProgressBar(this);
    // A range of 0..0 makes the bar a busy indicator with no percentage.
    progress_->setRange(0, 0);
    progress_->setMaximumWidth(200);
    progress_->hide();
    statusBar()->addPermanentWidget(progress_);
    input_ = std::make_unique<host::qt::CanvasInput>(*canvas_);
    // The editor takes its input from the canvas through input_; the destructor sets it back to
    // null before input_ is destroyed.
    host::editor::editor().setInputSource(input_.get());
    buildMenus();
    resize(1280, 800);
    connect(&titleTimer_, &QTimer::timeout, this, [this] { updateTitle(); });
    titleTimer_.start(200);
    // Registered only after canvas_ exists, because the follower's callbacks use it; the
    // destructor removes it again.
    host::acDocManagerPtr()->addReactor(&follower_);
    showCurrentDrawing();
}

MainWindow::~MainWindow() {
    host::acDocManagerPtr()->removeReactor(&follower_);
    host::editor::editor().setInputSource(nullptr);
}

void MainWindow::DrawingFollower::documentToBeDestroyed(host::Document& document) {
    // Only the canvas's own database is dropped, so the canvas never draws from a destroyed one;
    // destroying any other document leaves the canvas alone.
    if (window_.canvas_->database() == &document.database()) window_.canvas_->setDatabase(nullptr);
}

void MainWindow::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("文件(&F)"));
    // Each file action made here goes into busyActions_, so opening, saving and switching drawings
    // are blocked while a command runs or a file loads.
    auto fileAction = [&](const QString& text, QKeySequence key, auto slot) {
        QAction* a = file->addAction(text, this, slot);
        a->setShortcut(key);
        busyActions_ << a;
        return a;
    };
    fileAction(QStringLiteral("打开(&O)..."), QKeySequence::Open, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("打开图形"), {}, QStringLiteral("图形 (*.dxf)"));
        if (!f.isEmpty()) openFile(toPath(f));
    });
    fileAction(QStringLiteral("默认图形"), QKeySequence(), [this] {
        app_.openDefaultDrawing();
        showCurrentDrawing();
    });
    recentMenu_ = file->addMenu(QStringLiteral("最近的文件"));
    fileAction(QStringLiteral("保存(&S)"), QKeySequence::Save, [this] { save(); });
    fileAction(QStringLiteral("另存为(&A)..."), QKeySequence::SaveAs, [this] { saveAs(); });
    file->addSeparator();
    // Exit is not a busy action; while busy, closeEvent refuses the close.
    file->addAction(QStringLiteral("退出(&X)"), this, [this] { close(); });
    fillRecentMenu();

    QMenu* view = menuBar()->addMenu(QStringLiteral("视图(&V)"));
    view->addAction(QStringLiteral("范围缩放"), this, [this] { canvas_->zoomExtents(); });
    view->addAction(QStringLiteral("放大"), this, [this] { canvas_->zoomBy(2); });
    view->addAction(QStringLiteral("缩小"), this, [this] { canvas_->zoomBy(0.5); });
    view->addSeparator();
    // Only docks that exist before buildMenus runs get a View toggle; the constructor creates both
    // docks first.
    for (QDockWidget* dock : findChildren<QDockWidget*>()) view->addAction(dock->toggleViewAction());

    QMenu* commands = menuBar()->addMenu(QStringLiteral("道路(&R)"));
    QToolBar* toolbar = addToolBar(QStringLiteral("命令"));
    toolbar->setObjectName(QStringLiteral("commands"));
    // Each command gets a menu entry with its title and name. Those listed in kToolbarCommands
    // also get a toolbar button, in the application's command order rather than the list's.
    for (const Command* c : app_.commands()) {
        const QString name = QString::fromWCharArray(c->name);
        QAction* a = commands->addAction(QString::fromWCharArray(c->title) + "\t" + name, this, [this, name] { runCommand(name); });
        a->setStatusTip(QString::fromUtf8(c->summary));
        busyActions_ << a;
        for (const wchar_t* shown : kToolbarCommands)
            if (std::wstring_view(shown) == c->name) {
                QAction* t = toolbar->addAction(QString::fromWCharArray(c->title), this, [this, name] { runCommand(name); });
                t->setToolTip(name + ": " + QString::fromUtf8(c->summary));
                busyActions_ << t;
            }
    }
    toolbar->addSeparator();
    toolbar->addAction(QStringLiteral("范围缩放"), this, [this] { canvas_->zoomExtents(); });
}

void MainWindow::showCurrentDrawing() {
    host::Document* doc = app_.drawing();
    canvas_->setDatabase(doc ? &doc->database() : nullptr);
    // With no document the saved revision is 0, and isModified is false anyway.
    savedRevision_ = doc ? doc->database().revision() : 0;
    updateTitle();
}

bool MainWindow::isModified() const {
    const host::Document* doc = app_.drawing();
    return doc && doc->database().revision() != savedRevision_;
}

void MainWindow::updateTitle() {
    const host::Document* doc = app_.drawing();
    // Qt replaces the [*] placeholder with a mark while setWindowModified(true) is in effect.
    setWindowTitle(QStringLiteral("roadui - %1[*]").arg(doc ? QString::fromStdWString(doc->name()) : QStringLiteral("(无图形)")));
    setWindowModified(isModified());
}

void MainWindow::setBusy(bool busy) {
    for (QAction* a : busyActions_) a->setEnabled(!busy);
}

void MainWindow::report(const QString& text) {
    // Writes into the same stream the application prints into, then refreshes at once, so the
    // message appears without waiting for the 50 ms poll.
    out_ << text.toStdString() << "\n";
    commandLine_->refresh();
}

void MainWindow::openFile(const fs::path& file) {
    // A second open while reading or running is ignored without a message.
    if (loading_ || running_) return;
    loading_ = true;
    setBusy(true);
    progress_->show();
    statusBar()->showMessage(QStringLiteral("正在打开 %1 ...").arg(fromPath(file)));
    // The drawing is read on its own thread; the window takes it over back on this one.
    std::thread([this, file] {
        // The shared_ptr lets the result travel in the copyable lambda and have its database moved
        // out later.
        auto read = std::make_shared<host::dxf::ReadResult>(host::dxf::readDrawing(file));
        QMetaObject::invokeMethod(this, [this, file, read] {
            loading_ = false;
            setBusy(false);
            progress_->hide();
            statusBar()->clearMessage();
            // A null database means the read failed: the current drawing stays, and only the error
            // is reported.
            if (!read->database) {
                report(QString::fromStdString(read->error));
                return;
            }
            for (const std::string& note : read->notes) report(QString::fromStdString(note));
            // The application takes the database over; showCurrentDrawing then resets
            // savedRevision_, so the new drawing shows as unmodified.
            app_.adoptDrawing(file, std::move(read->database));
            showCurrentDrawing();
            addRecent(file);
        }, Qt::QueuedConnection);
    }).detach();
}

bool MainWindow::saveTo(const fs::path& file) {
    try {
        // save passes an empty path here for a drawing that already has a path of its own.
        app_.saveDrawing(file);
    } catch (const std::exception& e) {
        QMessageBox::warning(this, QStringLiteral("roadui"), QString::fromUtf8(e.what()));
        return false;
    }
    // The saved revision and the recent list change only after a save succeeds; a failure leaves
    // the title marked as modified.
    savedRevision_ = app_.requireDrawing().database().revision();
    // The path is read back from the drawing after saving, so a save with an empty argument still
    // records the real file.
    addRecent(app_.requireDrawing().path());
    updateTitle();
    return true;
}

bool MainWindow::save() {
    const host::Document* doc = app_.drawing();
    if (!doc) return false;
    // A drawing with no path yet is saved through Save As, which asks for a file.
    if (doc->path().empty()) return saveAs();
    return saveTo({});
}

bool MainWindow::saveAs() {
    const host::Document* doc = app_.drawing();
    if (!doc) return false;
    QString f = QFileDialog::getSaveFileName(this, QStringLiteral("图形另存为"), QString::fromStdWString(doc->name()), QStringLiteral("图形 (*.dxf)"));
    if (f.isEmpty()) return false;
    // E.g. "road" becomes "road.dxf", while "ROAD.DXF" is kept as it is.
    if (!f.endsWith(QStringLiteral(".dxf"), Qt::CaseInsensitive)) f += QStringLiteral(".dxf");
    return saveTo(toPath(f));
}

void MainWindow::addRecent(const fs::path& file) {
    if (file.empty()) return;
    QSettings settings;
    QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
    const QString f = QFileInfo(fromPath(file)).absoluteFilePath();
    // The absolute path is removed and put first, so reopening a file moves it to the front with
    // no duplicate. With eight entries already, a new file drops the oldest.
    recent.removeAll(f);
    recent.prepend(f);
    while (recent.size() > kRecentFiles) recent.removeLast();
    settings.setValue(QStringLiteral("recentFiles"), recent);
    fillRecentMenu();
}

void MainWindow::fillRecentMenu() {
    recentMenu_->clear();
    const QStringList recent = QSettings().value(QStringLiteral("recentFiles")).toStringList();
    // Each entry reopens through openFile, which reports the read error when the file cannot be
    // read.
    for (const QString& f : recent) recentMenu_->addAction(f, this, [this, f] { openFile(toPath(f)); });
    recentMenu_->setEnabled(!recent.isEmpty());
}

void MainWindow::runCommand(const QString& name) {
    // Ignored while another command runs or a drawing loads.
    if (running_ || loading_) return;
    const Command* c = app_.findCommand(name.toStdWString());
    if (!c) {
        report(QStringLiteral("未知命令 \"%1\"。").arg(name));
        return;
    }
    running_ = true;
    setBusy(true);
    host::editor::editor().setInputSource(input_.get());  // whatever ran meanwhile (a script) took it
    report(QStringLiteral("命令: %1").arg(QString::fromWCharArray(c->name)));
    try {
        // Returns only when the command has finished, prompts included; while running_ is true the
        // command line feeds those prompts.
        app_.runCommand(name.toStdWString());
    } catch (const std::exception& e) {
        report(QString::fromUtf8(e.what()));
    }
    // Exceptions are reported, and the flags are reset either way, so a failing command never
    // leaves the window busy.
    running_ = false;
    setBusy(false);
    // Clears whatever the canvas was still asking for, then redraws the changes the command made.
    canvas_->ask(host::qt::CanvasAsk::Nothing, std::nullopt, nullptr);
    canvas_->drawingChanged();
    commandLine_->refresh();
    updateTitle();
}

void MainWindow::syncHostWindows() {
    host::ui::Desktop& d = host::ui::desktop();
    const QRect frame = geometry();
    // Qt's right() and bottom() are inclusive, so +1 gives the exclusive edges; e.g. a 1280-wide
    // frame at x 0 becomes 0..1280.
    d.setMainWindowRect({frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1});
    // The canvas origin is mapped to screen coordinates, where the host places panels against it.
    const QPoint at = canvas_->mapToGlobal(QPoint(0, 0));
    d.setDrawingViewRect(host::ui::Rect::fromSize(at.x(), at.y(), canvas_->width(), canvas_->height()));
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // Every move and every resize keeps the host's rectangles current.
    syncHostWindows();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    syncHostWindows();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (running_ || loading_) {
        // A command waits in its own loop (or the loader is reading): finish it first.
        event->ignore();
        // The close is refused; cancelling ends a waiting prompt, and the user has to close again
        // after it returns.
        canvas_->cancel();
        return;
    }
    if (isModified()) {
        const auto answer = QMessageBox::question(this, QStringLiteral("roadui"),
                                                  QStringLiteral("保存对 %1 的修改吗?").arg(QString::fromStdWString(app_.requireDrawing().name())),
                                                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // Cancel keeps the window open, and so does a Save that fails or whose Save As dialog is
        // abandoned; Discard closes without saving.
        if (answer == QMessageBox::Cancel || (answer == QMessageBox::Save && !save())) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace roadui::gui
