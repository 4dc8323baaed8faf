#pragma once
// The status bar's progress meter: a title over a range, advanced by position, and the status bar
// restored when the work is done. Every step is kept so that a test or script can read it back.

#include <string>
#include <vector>

namespace host::editor {

class ProgressMeter {
public:
    struct Step {
        enum Kind { Start, Position, Restore } kind;
        std::wstring title;
        int value = 0;
    };

    // -1 when the range is empty (the meter is not shown), else 0.
    int start(std::wstring title, int minimum, int maximum);
    // The position clamped to the range; -1 when no meter is shown.
    int setPosition(int position);
    void restore();

    bool isShown() const { return shown_; }
    const std::wstring& title() const { return title_; }
    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    const std::vector<Step>& steps() const { return steps_; }
    void reset() { *this = ProgressMeter{}; }

private:
    bool shown_ = false;
    std::wstring title_;
    int minimum_ = 0, maximum_ = 0, position_ = 0;
    std::vector<Step> steps_;
};

}  // namespace host::editor
