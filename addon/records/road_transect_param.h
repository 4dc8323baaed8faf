#pragma once
// ROADTRANSECTPARAM3: how a road cross-section is drawn (RoadTransect_New2/New3). Lengths of the
// road come with the road record; this record holds the place, label, scales and the elevation
// blocks. The reserved values are 0 in a freshly made record and 0 means "the library's default".

#include <cstdint>
#include <string>

#include "addon/records/record_table.h"
#include "host/db/geometry.h"

struct ROADTRANSECTPARAM3 {
    host::Point3d ptRef1;  // passed through for the caller
    host::Point3d ptRef2;
    std::int32_t nRefFlag = 0;
    host::Point3d ptBase;          // left end of the road surface line, world coordinates
    std::wstring strSectionLabel;  // "A-A"
    double dScaleX = 100;          // drawing scale denominators: the vertical is exaggerated by X / Y
    double dScaleY = 100;
    std::wstring strSideLampBlock;
    double dSideLampX = 0, dSideLampY = 0;
    std::wstring strMidLampBlock;
    double dMidLampX = 0, dMidLampY = 0;
    std::wstring strSideTreeBlock;
    double dSideTreeX = 0, dSideTreeY = 0;
    std::wstring strMidTreeBlock;
    double dMidTreeX = 0, dMidTreeY = 0;
    std::wstring strWalkTree;    // trees on both sidewalks
    std::wstring strSepTree;     // trees on both side separators
    std::wstring strMidSepTree;  // trees on the central separator
    std::wstring strWalkLamp;
    std::wstring strSepLamp;
    std::wstring strMidSepLamp;
    // The six values and four switches the cross-section dialog leaves as made.
    double dTextHeight = 0;     // paper millimetres; 0: the custom text style "道路横断面标注字符", else 3.5
    double dCurbHeight = 0;     // metres; 0: 0.15
    double dReserved1 = 0;
    double dReserved2 = 0;
    double dReserved3 = 0;
    double dReserved4 = 0;
    std::int32_t nNoDimension = 0;  // 1: no width dimensions
    std::int32_t nNoBlocks = 0;     // 1: no trees and lamps
    std::int32_t nNoNames = 0;      // 1: no names of the parts
    std::int32_t nReserved = 0;
    double dTreePos = 0;  // 0 trees at the outer edge of the sidewalks, 1 at the inner edge
    double dLeftGreen = 0;
    double dRightGreen = 0;
};

namespace records {

// Stored as "ROADTRANSECTPARAMXREC", unscaled: the label, the scales, the four side and middle
// blocks, the six place blocks, then the green belts and the tree position, which an earlier form
// (21 values) did not have and which then read as 0. The defaults are the cross-section dialog's.
const RecordTable<ROADTRANSECTPARAM3>& roadTransectParamTable();

}  // namespace records
