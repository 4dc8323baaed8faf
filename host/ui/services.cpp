#include "host/ui/services.h"

#include <algorithm>
#include <filesystem>

#include "host/db/utf8.h"
#include "host/ui/desktop.h"
#include "host/ui/ids.h"

namespace host::ui {

using namespace ids;

namespace {

std::vector<int> buttonsOf(std::uint32_t type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

// The box's text in an error message, readable as the test prints it.
std::string narrow(std::wstring_view w) { return toUtf8(w); }

}  // namespace

std::vector<std::pair<std::wstring, std::wstring>> FileDialogRequest::filters() const {
    std::vector<std::wstring> parts;
    std::wstring cur;
    for (wchar_t c : filter) {
        if (c == L'|') {
            parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].empty()) out.emplace_back(parts[i], parts[i + 1]);
    return out;
}

int Services::answerFor(const MessageBoxRecord& record) {
    const std::vector<int> buttons = buttonsOf(record.type);
    if (!messageBoxAnswers_.empty()) {
        const int answer = messageBoxAnswers_.front();
        messageBoxAnswers_.pop_front();
        if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
            throw FrameworkError("the queued answer " + std::to_string(answer) + " is not a button of the message box \"" +
                                 narrow(record.text) + "\"");
        return answer;
    }
    if (messageBoxHandler) return messageBoxHandler(record);
    if (policy_ == Policy::Fail) throw UndrivenModalError("unexpected message box: \"" + narrow(record.text) + "\"");
    const std::size_t def = (record.type & MB_DEFMASK) >> 8;
    return buttons[std::min(def, buttons.size() - 1)];
}

int Services::messageBox(WindowHandle owner, std::wstring_view text, std::wstring_view caption, std::uint32_t type) {
    MessageBoxRecord record;
    record.owner = owner;
    record.text = std::wstring(text);
    record.caption = std::wstring(caption);
    record.type = type;
    // A message box is a modal window: it takes the focus while it is open (the field that had it
    // hears that it lost it, and may answer with a box of its own) and gives it back when it closes.
    Desktop& d = desktop();
    const WindowHandle focused = d.focus();
    if (focused) d.setFocus(nullptr);
    const auto giveBack = [&] {
        if (focused && !d.focus() && d.isAlive(focused) && focused->isVisible() && focused->isEnabled()) d.setFocus(focused);
    };
    try {
        record.answer = answerFor(record);
    } catch (...) {
        giveBack();
        throw;
    }
    messageBoxes_.push_back(record);
    giveBack();
    return record.answer;
}

std::optional<std::wstring> Services::fileDialog(const FileDialogRequest& request) {
    FileDialogRecord record{request, std::nullopt};
    for (;;) {
        std::optional<std::wstring> answer;
        if (!fileAnswers_.empty()) {
            answer = fileAnswers_.front();
            fileAnswers_.pop_front();
        } else if (fileDialogHandler) {
            answer = fileDialogHandler(request);
        }
        if (!answer || answer->empty()) break;
        std::filesystem::path path(*answer);
        if (!request.defaultExt.empty() && !path.has_extension()) path += L"." + request.defaultExt;
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        if (!request.open && (request.flags & OFN_OVERWRITEPROMPT) && exists) {
            const std::wstring text = path.wstring() + L" 已存在。\n要替换它吗?";
            if (messageBox(nullptr, text, request.title.empty() ? L"另存为" : request.title,
                           MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
                continue;
        }
        if (request.open && (request.flags & OFN_FILEMUSTEXIST) && !exists) {
            messageBox(nullptr, path.wstring() + L"\n找不到文件。\n请检查文件名是否正确，然后重试。",
                       request.title.empty() ? L"打开" : request.title, MB_OK | MB_ICONWARNING);
            continue;
        }
        record.result = path.wstring();
        break;
    }
    fileDialogs_.push_back(record);
    return record.result;
}

bool Services::help(std::wstring_view file, std::uint32_t command, std::wstring_view keyword, std::uintptr_t data) {
    HelpRecord record{std::wstring(file), command, std::wstring(keyword), data};
    help_.push_back(record);
    if (helpHandler) helpHandler(record);
    return !file.empty();
}

bool Services::openWithDesktop(std::wstring_view path, std::wstring_view verb) {
    OpenRecord record{std::wstring(path), std::wstring(verb)};
    opened_.push_back(record);
    return openHandler ? openHandler(record) : true;
}

void Services::reset() {
    policy_ = Policy::DefaultButton;
    messageBoxAnswers_.clear();
    messageBoxes_.clear();
    fileAnswers_.clear();
    fileDialogs_.clear();
    help_.clear();
    opened_.clear();
    messageBoxHandler = nullptr;
    fileDialogHandler = nullptr;
    helpHandler = nullptr;
    openHandler = nullptr;
}

int messageBox(std::wstring_view text, std::wstring_view caption, std::uint32_t type) {
    Desktop& d = desktop();
    return d.services().messageBox(nullptr, text, caption.empty() ? std::wstring_view(d.applicationTitle()) : caption, type);
}

}  // namespace host::ui
