#include "module/road/board/red_line_spread.h"

#include <cmath>
#include <vector>

#include "addon/strutil/strutil.h"

namespace board {

namespace {

// The share of part in part + other; half each when both are 0, where the proportion says nothing.
double share(double part, double other) { return part + other > 0 ? part / (part + other) : 0.5; }

}  // namespace

std::optional<std::wstring> SpreadRedLineWidth(const BoardLayout& layout, const CRoadBoard& w, double newWidth) {
    const double d = newWidth - NineWidths(w);
    const double h = std::fabs(d) / 2;
    const double s = d > 0 ? 1 : -1;
    const double leftWalk = w.dLeftWalk + s * h * share(w.dLeftWalk, w.dLeftMotor);
    const double rightWalk = w.dRightWalk + s * h * share(w.dRightWalk, w.dRightMotor);
    const double leftMotor = w.dLeftMotor + s * h * share(w.dLeftMotor, w.dLeftWalk);
    if (d <= 0 && (leftWalk < 0 || rightWalk < 0 || leftMotor < 0)) return std::nullopt;

    // The short form: every field but the green belts, the remainder field last to be known.
    const std::size_t first = 1, last = layout.longCount() - 1, remainder = layout.remainderField();
    std::vector<double> values;
    double listed = 0;
    for (std::size_t i = first; i < last; ++i) {
        const BoardField& f = layout.fields[i];
        double v = w.*f.member;
        if (f.member == &CRoadBoard::dLeftWalk) v = leftWalk;
        else if (f.member == &CRoadBoard::dRightWalk) v = rightWalk;
        else if (f.member == &CRoadBoard::dLeftMotor && !f.otherHalf) v = leftMotor;
        values.push_back(v);
        if (i != remainder) listed += v;
    }
    const double rest = newWidth - listed;
    if (rest < 0) return std::nullopt;  // the lanes left over cannot be narrower than nothing
    values[remainder - first] = rest;

    std::wstring text;
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? L"+" : L"") + strutil::FormatFixed(values[i], 1);
    return text + L"(" + strutil::FormatFixed(w.dLeftGreen, 1) + L"+" + strutil::FormatFixed(w.dRightGreen, 1) + L")";
}

}  // namespace board
