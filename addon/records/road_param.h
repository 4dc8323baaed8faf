#pragma once
// ROADPARAM: a road's classification and cross-section, the record every road dialog fills and the
// road base library reads from road entities and draws from. Widths and radii are drawing units.
// Its table (roadParamTable) is the one place that says how each field is stored: "ROADPARAM" in
// the drawing, the road entity's data and the road data text all walk it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "addon/records/record_table.h"

struct ROADPARAM {
    std::uint16_t nTerm = 0;      // 0 "近期道路", 1 "远期道路"
    std::uint16_t nRoadType = 0;  // 0 "公路型道路", 1 "城市型道路", 2 any other
    std::uint16_t nGrade = 0;     // index within the road type's grade list
    std::uint16_t nBoard = 0;     // index within the grade's board list
    std::wstring strSection;      // the board sub-dialog's section string
    double dLeftMotor = 0;
    double dRightMotor = 0;
    double dLeftNonMotor = 0;
    double dRightNonMotor = 0;
    double dLeftWalk = 0;
    double dRightWalk = 0;
    double dLeftSep = 0;
    double dMidSep = 0;
    double dRightSep = 0;
    double dLeftRedExt = 0;
    double dRightRedExt = 0;
    double dLeftGreen = 0;
    double dRightGreen = 0;
    std::uint16_t nCornerType = 0;
    std::uint16_t nTurnRadiusType = 0;  // 0 "中线半径", 1 "缘石半径", 2 "红线半径"
    double dTurnRadius = 0;
    std::uint16_t nCrossType = 0;
    std::uint16_t nCrossRadiusType = 0;  // 0 "缘石半径", 1 "红线半径"
    double dCrossRadius = -1.0;          // -1: taken from the crossing radius table
    std::int32_t bMarkCurve = 0;
    std::int32_t bMarkCorner = 0;
    wchar_t szCornerMark[50] = L"JD";  // at most 49 characters and the terminator
    std::wstring strRoadName;
    std::int32_t nDrawMode = 1;  // 1 full road, 0 red line only
    std::wstring strDirection;   // "南～北" or "东～西"
    std::wstring strSectionDesc;
    std::vector<std::wstring> vecAttrName;   // the three lists are parallel
    std::vector<std::wstring> vecAttrDesc;
    std::vector<std::wstring> vecAttrValue;
};

namespace records {

// Stored as "ROADPARAM": 28 values, of which the road design dialog keeps the first 25 (its form)
// and the road drawing dialog all 28.
const RecordTable<ROADPARAM>& roadParamTable();
inline constexpr std::size_t kRoadDesignFormValues = 25;

// The nine widths of a cross-section, in the order of the record's width fields.
inline constexpr std::array<double ROADPARAM::*, 9> kRoadWidths = {
    &ROADPARAM::dLeftMotor, &ROADPARAM::dRightMotor, &ROADPARAM::dLeftNonMotor, &ROADPARAM::dRightNonMotor, &ROADPARAM::dLeftWalk,
    &ROADPARAM::dRightWalk, &ROADPARAM::dLeftSep,    &ROADPARAM::dMidSep,       &ROADPARAM::dRightSep};
// The same nine across the road from the left red line to the right, the order of the road data file.
inline constexpr std::array<double ROADPARAM::*, 9> kWidthsAcrossTheRoad = {
    &ROADPARAM::dLeftWalk, &ROADPARAM::dLeftNonMotor, &ROADPARAM::dLeftSep,       &ROADPARAM::dLeftMotor, &ROADPARAM::dMidSep,
    &ROADPARAM::dRightMotor, &ROADPARAM::dRightSep,   &ROADPARAM::dRightNonMotor, &ROADPARAM::dRightWalk};

// The red-line width: the sum of the nine widths.
inline double RedLineWidth(const ROADPARAM& road) {
    double total = 0;
    for (double ROADPARAM::*w : kRoadWidths) total += road.*w;
    return total;
}

}  // namespace records
