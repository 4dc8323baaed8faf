#include "host/editor/command_line.h"

namespace host::editor {

void CommandLine::print(std::wstring_view text) { transcript_ += text; }

void CommandLine::type(wchar_t key) {
    switch (key) {
    case L'\n':
    case L'\r': {
        std::wstring line = std::move(partial_);
        partial_.clear();
        transcript_ += line + L"\n";  // the command line echoes what was entered
        lines_.push_back(line);
        history_.push_back(line);
        if (listener_) listener_(line);
        break;
    }
    case L'\b':
        if (!partial_.empty()) partial_.pop_back();
        break;
    default:
        partial_ += key;
    }
}

void CommandLine::type(std::wstring_view keys) {
    for (wchar_t k : keys) type(k);
}

std::optional<std::wstring> CommandLine::takeTypedLine() {
    if (lines_.empty()) return std::nullopt;
    std::wstring line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

void CommandLine::reset() { *this = CommandLine{}; }

}  // namespace host::editor
