#pragma once
// ROADIDENTIFYPARAM: how the planner describes roads drawn by hand out of plain lines, so that the
// road base library can tell centre lines, carriageway edges and sidewalk edges apart and join their
// pieces. The upgrade wizard fills it; SortRoadSS and BuildupRoad read it. The field order is the
// library's layout: colours run centre, sidewalk, carriageway; texts run centre, carriageway, sidewalk.

#include <cstdint>
#include <string>

struct ROADIDENTIFYPARAM {
    std::int32_t bLayer = 0;     // compare layers
    std::int32_t bColor = 0;     // compare colours
    std::int32_t bLinetype = 0;  // compare linetypes
    std::int32_t nCenterColor = 0;
    std::int32_t nWalkColor = 0;
    std::int32_t nLaneColor = 0;
    double dMaxDistTol = 0.001;  // ends at most this far apart count as connected
    std::wstring strCenterLayer;
    std::wstring strLaneLayer;
    std::wstring strWalkLayer;
    std::wstring strCenterLinetype;
    std::wstring strLaneLinetype;
    std::wstring strWalkLinetype;
};
