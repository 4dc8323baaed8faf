#include "host/ui/progress_bar.h"

#include <algorithm>
#include <utility>

#include "host/ui/desktop.h"
#include "host/ui/painter.h"

namespace host::ui {

void ProgressBarBehavior::paint(NativeWindow& self, Painter& p) {
    const Size s = self.clientSize();
    p.fillSolidRect({0, 0, s.cx, s.cy}, sysColor(kColorBtnFace));
    const int span = upper - lower;
    const int filled = span > 0 ? static_cast<int>(static_cast<long long>(pos - lower) * s.cx / span) : 0;
    if (filled > 0) p.fillSolidRect({0, 0, filled, s.cy}, sysColor(kColorHighlight));
}

ProgressBarBehavior* ProgressBar::state() const { return handle() ? handle()->behaviorAs<ProgressBarBehavior>() : nullptr; }

bool ProgressBar::create(std::uint32_t style, const Rect& rect, Window* parent, int id) {
    return Window::create(L"ProgressBar", L"", style, rect, parent, id);
}

void ProgressBar::setRange(int lower, int upper) {
    if (auto* s = state()) {
        s->lower = lower;
        s->upper = upper;
        s->pos = std::clamp(s->pos, std::min(lower, upper), std::max(lower, upper));
        desktop().changed(handle(), Change::Content);
    }
}

std::pair<int, int> ProgressBar::range() const { return state() ? std::pair{state()->lower, state()->upper} : std::pair{0, 0}; }

int ProgressBar::setPos(int p) {
    auto* s = state();
    if (!s) return 0;
    const int old = s->pos;
    s->pos = std::clamp(p, std::min(s->lower, s->upper), std::max(s->lower, s->upper));
    if (s->pos != old) desktop().changed(handle(), Change::Content);
    return old;
}

int ProgressBar::pos() const { return state() ? state()->pos : 0; }
int ProgressBar::offsetPos(int delta) { return setPos(pos() + delta); }
int ProgressBar::setStep(int st) { return state() ? std::exchange(state()->step, st) : 0; }

int ProgressBar::stepIt() {
    auto* s = state();
    if (!s) return 0;
    // Stepping past the end starts again from the beginning, as the classic bar does.
    int next = s->pos + s->step;
    if (next > s->upper) next = s->lower + (next - s->upper);
    return setPos(next);
}

}  // namespace host::ui
