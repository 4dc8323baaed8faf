#pragma once
// The host's text command line: what commands print is kept as a transcript that can be read back,
// and keystrokes typed into the window (a panel steering the running command with "T\n") are
// collected into lines, queued in order for the running command.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host::editor {

class CommandLine {
public:
    void print(std::wstring_view text);
    const std::wstring& transcript() const { return transcript_; }
    void clearTranscript() { transcript_.clear(); }

    // A keystroke: a line feed or carriage return completes the line typed so far, a backspace takes
    // back the last character, any other character is added to it.
    void type(wchar_t key);
    void type(std::wstring_view keys);

    bool hasTypedLine() const { return !lines_.empty(); }
    // The oldest completed line, taken off the queue.
    std::optional<std::wstring> takeTypedLine();
    const std::wstring& partialLine() const { return partial_; }
    // Every line completed so far, in order, including those taken.
    const std::deque<std::wstring>& typedHistory() const { return history_; }

    // Called with each completed line (the GUI's command prompt, a running command).
    void setLineListener(std::function<void(const std::wstring&)> listener) { listener_ = std::move(listener); }

    void reset();

private:
    std::wstring transcript_;
    std::wstring partial_;
    std::deque<std::wstring> lines_;
    std::deque<std::wstring> history_;
    std::function<void(const std::wstring&)> listener_;
};

}  // namespace host::editor
