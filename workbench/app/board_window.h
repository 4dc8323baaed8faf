#pragma once
// The board window of the command ROADBOARDS: the module's four board sub-dialogs in a plain window
// of roadui's own, under a board switch, hosted as the road dialogs host them. A planner tries the
// board-defaults file here without drawing a road; after OK the shown board is read as a road's
// record, and its section kept in the file as the road drawing dialog keeps it when it closes.

#include <string>

#include "addon/records/road_param.h"
#include "host/ui/classic_names.h"
#include "module/road/board/board_set.h"

namespace roadui {

class BoardWindow : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit BoardWindow(CWnd* parent);

    // After OK: the board's widths, section string and description, and its section number.
    const ROADPARAM& Road() const { return road_; }
    const std::wstring& SectionNo() const { return sectionNo_; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void OnSelchangeBoard();

private:
    CRoadBoardSet boards_;
    ROADPARAM road_;
    std::wstring sectionNo_;
};

}  // namespace roadui
