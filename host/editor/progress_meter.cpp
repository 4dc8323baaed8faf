#include "host/editor/progress_meter.h"

#include <algorithm>

namespace host::editor {

int ProgressMeter::start(std::wstring title, int minimum, int maximum) {
    if (maximum < minimum) return -1;
    shown_ = true;
    title_ = std::move(title);
    minimum_ = minimum;
    maximum_ = maximum;
    position_ = minimum;
    steps_.push_back({Step::Start, title_, maximum - minimum});
    return 0;
}

int ProgressMeter::setPosition(int position) {
    if (!shown_) return -1;
    position_ = std::clamp(position, minimum_, maximum_);
    steps_.push_back({Step::Position, title_, position_});
    return position_;
}

void ProgressMeter::restore() {
    shown_ = false;
    steps_.push_back({Step::Restore, title_, position_});
    title_.clear();
}

}  // namespace host::editor
