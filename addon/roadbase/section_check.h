#pragma once
// A road's cross-section checked against the minimum widths of the urban road design standard for
// its grade (the standards set's 参数配置/道路最小宽度.ini, one section per grade). The check only
// reports: it never changes the record.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "addon/records/road_param.h"

struct MinimumWidths {
    double motorLane = 0;     // one motor lane
    double nonMotorLane = 0;  // a non-motor lane beside the carriageway
    double sidewalk = 0;
    double midSeparator = 0;
    double sideSeparator = 0;
};

// The minimums for a grade from the current standards set; none when the file or the grade is missing.
std::optional<MinimumWidths> VGetMinimumWidths(std::wstring_view grade);

// One warning per part narrower than its minimum ("左侧机动车道 3.00 米，小于一条车道的最小宽度 3.50 米");
// parts of zero width are absent and not checked.
std::vector<std::wstring> VCheckSectionWidths(const ROADPARAM& road, const MinimumWidths& minimums);
