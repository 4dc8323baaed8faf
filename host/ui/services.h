#pragma once
// The desktop's services: message boxes, file dialogs, help requests and opening a file with the
// desktop's application for it. Headless, each is recorded and answered by policy or by the answers
// a test queued; the GUI installs handlers that show the real thing. Nothing runs a shell. A message
// box takes the focus while it is open and gives it back when it closes, as a modal window does.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/ui/message.h"

namespace host::ui {

struct MessageBoxRecord {
    WindowHandle owner = nullptr;
    std::wstring text;
    std::wstring caption;
    std::uint32_t type = 0;  // MB_* flags
    int answer = 0;          // the button that closed it
    std::uint32_t icon() const { return type & 0xF0; }
    std::uint32_t buttons() const { return type & 0xF; }
};

struct FileDialogRequest {
    bool open = true;
    std::wstring title;
    std::wstring defaultExt;  // without the dot
    std::wstring fileName;
    std::wstring initialDir;
    std::uint32_t flags = 0;  // OFN_*
    std::wstring filter;      // "name|pattern|name|pattern||"
    // The filter as (name, pattern) pairs.
    std::vector<std::pair<std::wstring, std::wstring>> filters() const;
};

struct FileDialogRecord {
    FileDialogRequest request;
    std::optional<std::wstring> result;  // the chosen path, none when cancelled
};

struct HelpRecord {
    std::wstring file;
    std::uint32_t command = 0;  // HELP_KEY, HELP_CONTEXT, ...
    std::wstring keyword;
    std::uintptr_t data = 0;
};

struct OpenRecord {
    std::wstring path;
    std::wstring verb;
};

class Services {
public:
    // What an unanswered message box gets: its default button, or a failure (UndrivenModalError).
    enum class Policy { DefaultButton, Fail };

    // ---- message boxes
    int messageBox(WindowHandle owner, std::wstring_view text, std::wstring_view caption, std::uint32_t type);
    // The next message box is closed with this button; a button it does not have is an error.
    void answerNextMessageBox(int button) { messageBoxAnswers_.push_back(button); }
    void setMessageBoxPolicy(Policy policy) { policy_ = policy; }
    const std::vector<MessageBoxRecord>& messageBoxes() const { return messageBoxes_; }
    void clearMessageBoxes() { messageBoxes_.clear(); }
    std::function<int(const MessageBoxRecord&)> messageBoxHandler;  // the GUI's

    // ---- file dialogs
    // The chosen path (with the default extension added when it has none), or none. A save dialog
    // with an overwrite prompt asks before an existing file is taken; an open dialog that needs an
    // existing file refuses a missing one; both then take the next answer.
    std::optional<std::wstring> fileDialog(const FileDialogRequest& request);
    // none cancels
    void answerNextFileDialog(std::optional<std::wstring> path) { fileAnswers_.push_back(std::move(path)); }
    const std::vector<FileDialogRecord>& fileDialogs() const { return fileDialogs_; }
    std::function<std::optional<std::wstring>(const FileDialogRequest&)> fileDialogHandler;

    // ---- help
    bool help(std::wstring_view file, std::uint32_t command, std::wstring_view keyword, std::uintptr_t data = 0);
    const std::vector<HelpRecord>& helpRequests() const { return help_; }
    std::function<void(const HelpRecord&)> helpHandler;

    // ---- opening a file with the desktop's application
    bool openWithDesktop(std::wstring_view path, std::wstring_view verb = L"open");
    const std::vector<OpenRecord>& openedFiles() const { return opened_; }
    std::function<bool(const OpenRecord&)> openHandler;

    void reset();

private:
    int answerFor(const MessageBoxRecord& record);
    Policy policy_ = Policy::DefaultButton;
    std::deque<int> messageBoxAnswers_;
    std::vector<MessageBoxRecord> messageBoxes_;
    std::deque<std::optional<std::wstring>> fileAnswers_;
    std::vector<FileDialogRecord> fileDialogs_;
    std::vector<HelpRecord> help_;
    std::vector<OpenRecord> opened_;
};

// A message box owned by no window.
int messageBox(std::wstring_view text, std::wstring_view caption = {}, std::uint32_t type = 0);

}  // namespace host::ui
