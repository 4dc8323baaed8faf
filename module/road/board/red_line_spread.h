#pragma once
// A new red-line width spread over a board's widths: half the difference goes to the left side, where
// the sidewalk and the left motor lane share it in proportion to their widths, and half to the right
// sidewalk in proportion to its share of the right half; the right motor lane takes what is left.

#include <optional>
#include <string>

#include "module/road/board/board_layout.h"

namespace board {

// The section string of the layout's short form with the green belts after it ("%.1f+...(%.1f+%.1f)"),
// from the board's nine widths as CollectWidths left them; nothing when the new width would make a
// sidewalk, the left motor lane or the remaining lane negative. A side whose sidewalk and motor lane
// are both 0 shares its half equally between them.
std::optional<std::wstring> SpreadRedLineWidth(const BoardLayout& layout, const CRoadBoard& widths, double newWidth);

}  // namespace board
