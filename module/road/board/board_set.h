#pragma once
// CRoadBoardSet: the four board sub-dialogs of a host dialog (the road drawing dialog, the road data
// dialog, roadui's board window), and what a host does with them: create all four once as hidden
// children of its frame control, show the one of the road's board index, show a stored road on it,
// read the road back from it, and keep the shown section when the host closes.

#include <array>
#include <memory>
#include <string>

#include "addon/records/road_param.h"
#include "module/frame/export.h"
#include "module/road/board/road_board.h"

class ROADDESIGNUI_API CRoadBoardSet {
public:
    CRoadBoardSet();
    ~CRoadBoardSet();
    CRoadBoardSet(const CRoadBoardSet&) = delete;
    CRoadBoardSet& operator=(const CRoadBoardSet&) = delete;

    // Makes the four, one to four, under frame with the module's resources current, each hidden.
    bool Create(CWnd* frame);
    // Shows the board of index 0 to 3: the board being left first sets every layout's DEFAULT by its
    // red-line width, then the new one fills its section list (unless the host already showed a road
    // on it). False, with nothing shown, when a board is missing or the index is outside 0 to 3.
    bool Switch(int boardIndex, bool fillSectionList = true);
    int CurrentIndex() const { return m_current; }
    CRoadBoard* Current() const { return m_current < 0 ? nullptr : m_boards[static_cast<std::size_t>(m_current)].get(); }
    CRoadBoard* Board(int boardIndex) const;

    // A stored road on the shown board: its section list, its section string and description.
    void ShowRoad(const ROADPARAM& road);
    // The shown board's widths, section string and description into the road.
    void ReadRoad(ROADPARAM& road) const;
    std::wstring SectionNo() const;
    // The shown section into the board-defaults file, made its layout's DEFAULT.
    void SaveSection();

    // The host's background picture of a layout: "RoadBk1.bmp" to "RoadBk4.bmp" in the add-on's "system\\".
    static std::wstring BackgroundPicture(int boardIndex);

private:
    std::array<std::unique_ptr<CRoadBoard>, 4> m_boards;
    int m_current = -1;
};
