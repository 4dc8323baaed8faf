#pragma once
// The road data file "RoadDesignData.ss": road classes, their grades and the board entries of each
// grade with nine widths in metres, read from lines of text; and the default widths a road record
// takes from it (or from the built-in tables when the file is absent).

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "addon/records/road_param.h"
#include "addon/records/road_tables.h"

namespace RoadData {

// One board entry. The widths run across the road from the left red line to the right: left walk,
// left non-motor, left separator, left motor, mid separator, right motor, right separator,
// right non-motor, right walk.
struct CRoadBroadData {
    std::wstring name;
    std::array<double, 9> widths{};
};

struct CRoadGradeData {
    std::wstring name;
    std::vector<CRoadBroadData> boards;
};

struct CRoadClassData {
    std::wstring name;
    std::vector<CRoadGradeData> grades;
};

using RoadClassList = std::vector<CRoadClassData>;

// Parses the lines of the file. With no lines the list is left as it was and 0 is returned;
// otherwise the list is replaced and 1 is returned when at least one class was read.
int ParseRoadDataLines(const std::vector<std::wstring>& lines, RoadClassList& classes);

// Reads "config\\RoadDesignData.ss" of the add-on's common folder, in whatever encoding it was
// saved; the result is that of ParseRoadDataLines (0 and the list untouched when nothing was read).
// A file with bytes its encoding does not define is not used (their names would reach the drawings
// garbled): 0, the list untouched, and problem says which file and lines.
int LoadRoadDataFile(RoadClassList& classes, std::wstring* problem = nullptr);

// The entry's widths in the order of ROADPARAM's width fields (roadtables::WidthSlot).
roadtables::Widths ToRecordOrder(const std::array<double, 9>& acrossTheRoad);

}  // namespace RoadData

namespace roadtables {

// The index, in the data file's class list, of the first class named like the built-in road type
// of that code; 0 when there is none.
int GetRoadClassTypeToCom(int code, const RoadData::RoadClassList& classes);

// Default widths of the record's type, grade and board, in drawing units (metres ÷ dimlfac), with
// the boxes that are editable. From the data file when classes is given and not empty (grade and
// board outside their lists are reset to 0 in the record; a road type outside the class list gives
// nothing); else from the built-in table (nothing outside it).
struct DefaultWidths {
    Widths widths;
    WidthFlags enabled;
};
std::optional<DefaultWidths> defaultWidths(ROADPARAM& record, const RoadData::RoadClassList* classes, double dimlfac);

// Puts the widths into the record's width fields.
void setWidths(ROADPARAM& record, const Widths& widths);

}  // namespace roadtables
