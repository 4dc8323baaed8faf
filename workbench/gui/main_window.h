#pragma once
// roadui's main window: the drawing canvas (the host's drawing view), the command line, a menu and
// toolbar of the command module's commands, and the drawing's file: open (read on a loader thread,
// with a progress bar), save, save as, recent files; the title names the drawing and marks unsaved
// changes; closing asks to save them.

#include <QMainWindow>
#include <QProgressBar>
#include <QTimer>

#include <filesystem>
#include <memory>
#include <sstream>

#include "host/db/documents.h"
#include "host/qt/canvas_input.h"
#include "host/qt/drawing_canvas.h"
#include "command_line_widget.h"
#include "section_preview.h"

class QMenu;

namespace roadui {
class Application;
}

namespace roadui::gui {

class MainWindow : public QMainWindow {
public:
    MainWindow(Application& app, std::ostringstream& out);
    ~MainWindow() override;

    host::qt::DrawingCanvas& canvas() { return *canvas_; }
    CommandLineWidget& commandLine() { return *commandLine_; }
    SectionPreview& sectionPreview() { return *preview_; }

    // The drawing now current in the application is shown (after opening or a new drawing).
    void showCurrentDrawing();
    // Reads the drawing on a loader thread; the window stays live, a progress bar runs meanwhile.
    void openFile(const std::filesystem::path& file);
    bool isLoading() const { return loading_; }
    bool save();
    bool saveAs();
    // Saves to file without asking (the file dialog's answer); false with a message when it fails.
    bool saveTo(const std::filesystem::path& file);
    bool isModified() const;
    // Runs a command of the command module (ignored while another one runs).
    void runCommand(const QString& name);
    // Keeps the framework's main window and drawing view where this window and its canvas are, so
    // that panels place and dock themselves against the canvas.
    void syncHostWindows();

protected:
    void closeEvent(QCloseEvent*) override;
    void moveEvent(QMoveEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void buildMenus();
    void updateTitle();
    void addRecent(const std::filesystem::path& file);
    void fillRecentMenu();
    void setBusy(bool busy);
    void report(const QString& text);

    // Follows the documents whatever opens or closes them (the window, a command, a script): the
    // canvas never keeps a drawing that is gone.
    class DrawingFollower : public host::DocumentReactor {
    public:
        explicit DrawingFollower(MainWindow& window) : window_(window) {}
        void documentActivated(host::Document&) override { window_.showCurrentDrawing(); }
        void documentToBeDestroyed(host::Document& document) override;

    private:
        MainWindow& window_;
    };

    Application& app_;
    std::ostringstream& out_;
    DrawingFollower follower_{*this};
    host::qt::DrawingCanvas* canvas_;
    CommandLineWidget* commandLine_;
    SectionPreview* preview_;
    std::unique_ptr<host::qt::CanvasInput> input_;
    QProgressBar* progress_;
    QMenu* recentMenu_ = nullptr;
    QList<QAction*> busyActions_;
    QTimer titleTimer_;
    std::uint64_t savedRevision_ = 0;
    bool loading_ = false;
    bool running_ = false;
};

}  // namespace roadui::gui
