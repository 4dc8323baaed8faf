/*
 * Shows a log fed from two sources, the editor command line's transcript and the application's
 * output stream, and a line edit below it. Enter on the line either starts a command through
 * onCommand or, while commandRunning reports true, types the line into the editor's command line.
 * A 50 ms timer calls refresh, which appends only the transcript text past transcriptSeen_ and
 * then empties the stream, so each piece of text is shown once. Typed lines go into history_,
 * which Up and Down walk through the event filter installed on the input.
 */
#include "command_line_widget.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include "host/editor/editor.h"

namespace roadui::gui {

CommandLineWidget::CommandLineWidget(std::ostringstream& out, QWidget* parent) : QWidget(parent), out_(out) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    log_ = new QPlainTextEdit(this);
    log_->setReadOnly(true);
    // The log keeps at most 2000 blocks, and the oldest lines drop off as new ones come.
    log_->setMaximumBlockCount(2000);
    log_->setMinimumHeight(60);
    input_ = new QLineEdit(this);
    input_->setPlaceholderText(QStringLiteral("命令:"));
    input_->installEventFilter(this);
    layout->addWidget(log_, 1);
    layout->addWidget(input_);
    connect(input_, &QLineEdit::returnPressed, this, [this] { enter(); });
    poll_.setInterval(50);
    connect(&poll_, &QTimer::timeout, this, [this] { refresh(); });
    poll_.start();
}

void CommandLineWidget::refresh() {
    QString added;
    // The prompts the editor printed, then what the application printed.
    const std::wstring& transcript = host::editor::editor().commandLine().transcript();
    // A transcript shorter than what was already seen is read again from its start; e.g. seen 120
    // characters, now 30, so all 30 are shown.
    if (transcript.size() < transcriptSeen_) transcriptSeen_ = 0;  // cleared
    if (transcript.size() > transcriptSeen_) {
        added += QString::fromStdWString(transcript.substr(transcriptSeen_));
        transcriptSeen_ = transcript.size();
    }
    const std::string printed = out_.str();
    if (!printed.empty()) {
        added += QString::fromUtf8(printed.data(), static_cast<qsizetype>(printed.size()));
        // Emptying the stream after reading it keeps the next refresh from showing the same text
        // twice.
        out_.str({});
    }
    if (added.isEmpty()) return;
    // Moving to the end first makes the insert append even if the user clicked elsewhere in the
    // log; moving again scrolls to the new end.
    log_->moveCursor(QTextCursor::End);
    log_->insertPlainText(added);
    log_->moveCursor(QTextCursor::End);
}

void CommandLineWidget::enter() {
    const QString line = input_->text();
    input_->clear();
    if (!line.isEmpty()) {
        history_ << line;
        // historyAt_ is set one past the newest line, so the first Up shows the newest line.
        historyAt_ = static_cast<int>(history_.size());
    }
    // An empty line still reaches a running prompt here, as a bare newline.
    if (commandRunning && commandRunning()) {
        // The running command's prompt takes the line, as the keystrokes it is made of.
        host::editor::editor().commandLine().type(line.toStdWString() + L"\n");
        return;
    }
    QString command = line.trimmed();
    // An empty line never enters history_, so back() is the line typed before.
    if (command.isEmpty() && !history_.isEmpty()) command = history_.back().trimmed();  // Enter repeats
    if (!command.isEmpty() && onCommand) onCommand(command);
}

bool CommandLineWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == input_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            if (onCancel) onCancel();
            // Returning true keeps the key from reaching the line edit.
            return true;
        }
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) && !history_.isEmpty()) {
            // Up steps back and Down forward, clamped to 0..size, where size means an empty line
            // after the newest entry; e.g. with three lines, Up from 3 gives 2 (the newest), and
            // Down from 2 goes back to 3 and clears the input.
            historyAt_ = std::clamp(historyAt_ + (key->key() == Qt::Key_Up ? -1 : 1), 0, static_cast<int>(history_.size()));
            input_->setText(historyAt_ < history_.size() ? history_[historyAt_] : QString());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace roadui::gui
