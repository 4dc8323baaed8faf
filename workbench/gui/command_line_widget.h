#pragma once
// The command line under the canvas: what commands and prompts printed, and a line where the user
// types a command name, or, while a command runs, a keyword or value for its prompt (Enter sends it
// to the editor's command line as typed keystrokes; Esc cancels the prompt). Up and Down walk the
// lines typed before.

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <sstream>

namespace roadui::gui {

class CommandLineWidget : public QWidget {
public:
    // out: what the application prints; read and emptied as it grows.
    explicit CommandLineWidget(std::ostringstream& out, QWidget* parent = nullptr);

    // Called with a line typed while no command runs.
    std::function<void(const QString&)> onCommand;
    // Whether a command is running (its prompts take the typed lines).
    std::function<bool()> commandRunning;
    // Esc on the line.
    std::function<void()> onCancel;

    QLineEdit& input() { return *input_; }
    // The text shown so far.
    QString shownText() const { return log_->toPlainText(); }
    // Takes in what was printed since the last look.
    void refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void enter();

    std::ostringstream& out_;
    QPlainTextEdit* log_;
    QLineEdit* input_;
    QTimer poll_;
    std::size_t transcriptSeen_ = 0;
    QStringList history_;
    int historyAt_ = 0;
};

}  // namespace roadui::gui
