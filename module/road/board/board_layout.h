#pragma once
// The four board layouts as data: each layout's width fields from the left red line to the right
// (the long order of its section strings; the short order leaves out the green belts at both ends),
// the member of CRoadBoard each field feeds, and its INI sections. What the four board sub-dialogs
// do is one implementation (CLayoutBoard) walking these tables.

#include <array>
#include <string>
#include <vector>

#include "module/road/board/road_board.h"

namespace board {

struct BoardField {
    const wchar_t* label;            // "人行道 左"
    double CRoadBoard::*member;      // what CollectWidths sets from it
    double CRoadBoard::*otherHalf;   // the central carriageway of the one- and three-board layouts feeds
                                     // both motor lanes, half each; null elsewhere
};

struct BoardLayout {
    int boards;                      // 1 to 4
    const wchar_t* section;          // the INI section in metres
    const wchar_t* millimetreSection;
    bool showsTotal;                 // the one-board layout shows only its red-line width
    std::vector<BoardField> fields;  // left to right, green belts at both ends

    std::size_t longCount() const { return fields.size(); }
    std::size_t shortCount() const { return fields.size() - 2; }
    // The field a left field is mirrored to (its right partner), or -1: walks, green belts,
    // separators, non-motor lanes and motor lanes each have a left and a right field where the
    // layout shows both.
    int partnerOf(std::size_t field) const;
    // The left field a right partner mirrors, or -1.
    int mirroredFrom(std::size_t field) const;
    // The field that carries the right motor lane: it takes what a new red-line width leaves over.
    std::size_t remainderField() const;
    // The INI section for a drawing of that DIMLFAC.
    std::wstring sectionFor(double dimlfac) const { return dimlfac < 1.0 ? millimetreSection : section; }
};

// The layout of board index 0 to 3 (one to four boards).
const BoardLayout& LayoutOf(int boardIndex);

// The nine widths of a board in the order of ROADPARAM's width fields (records::kRoadWidths), which
// the host copies one to one; the green belts are the board's two more.
inline constexpr std::array<double CRoadBoard::*, 9> kBoardWidths = {
    &CRoadBoard::dLeftMotor, &CRoadBoard::dRightMotor, &CRoadBoard::dLeftNonMotor, &CRoadBoard::dRightNonMotor, &CRoadBoard::dLeftWalk,
    &CRoadBoard::dRightWalk, &CRoadBoard::dLeftSep,    &CRoadBoard::dMidSep,       &CRoadBoard::dRightSep};
// The sum of the nine, green belts not counted.
double NineWidths(const CRoadBoard& board);

}  // namespace board
