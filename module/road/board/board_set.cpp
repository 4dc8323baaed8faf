#include "module/road/board/board_set.h"

#include "module/frame/module_resources.h"
#include "module/road/board/board_layout.h"
#include "module/road/board/road_bk_dlgs.h"

CRoadBoardSet::CRoadBoardSet() = default;

CRoadBoardSet::~CRoadBoardSet() = default;

bool CRoadBoardSet::Create(CWnd* frame) {
    CModuleResourceOverride resources;
    m_boards = {std::make_unique<CRoadBkOneDlg>(frame), std::make_unique<CRoadBkSecondDlg>(frame),
                std::make_unique<CRoadBkThreeDlg>(frame), std::make_unique<CRoadBkFourDlg>(frame)};
    bool created = true;
    for (auto& board : m_boards) {
        created = static_cast<CLayoutBoard&>(*board).Create(frame) && created;
        if (board->isWindow()) board->showWindow(SW_HIDE);
    }
    m_current = -1;
    return created;
}

CRoadBoard* CRoadBoardSet::Board(int boardIndex) const {
    return boardIndex >= 0 && boardIndex < 4 ? m_boards[static_cast<std::size_t>(boardIndex)].get() : nullptr;
}

bool CRoadBoardSet::Switch(int boardIndex, bool fillSectionList) {
    for (auto& board : m_boards)
        if (!board || !board->isWindow()) return false;
    for (auto& board : m_boards)
        if (board->isVisible()) board->SetDefaultsByRedWidth();
    for (auto& board : m_boards) board->showWindow(SW_HIDE);
    m_current = -1;
    if (boardIndex < 0 || boardIndex > 3) return false;
    m_current = boardIndex;
    Current()->showWindow(SW_SHOW);
    if (fillSectionList) Current()->InitSectionList();
    return true;
}

void CRoadBoardSet::ShowRoad(const ROADPARAM& road) {
    CRoadBoard* board = Current();
    if (!board) return;
    board->InitSectionList();
    board->ApplySectionString(road.strSection);
    board->SetSectionDesc(road.strSectionDesc);
}

void CRoadBoardSet::ReadRoad(ROADPARAM& road) const {
    CRoadBoard* board = Current();
    if (!board) return;
    board->CollectWidths();
    for (std::size_t i = 0; i < records::kRoadWidths.size(); ++i) road.*records::kRoadWidths[i] = board->*board::kBoardWidths[i];
    road.dLeftGreen = board->dLeftGreen;
    road.dRightGreen = board->dRightGreen;
    road.strSection = board->GetSectionString();
    road.strSectionDesc = board->GetSectionDesc();
}

std::wstring CRoadBoardSet::SectionNo() const { return Current() ? Current()->GetSectionNo() : std::wstring(); }

void CRoadBoardSet::SaveSection() {
    if (CRoadBoard* board = Current()) board->SaveSectionToIni();
}

std::wstring CRoadBoardSet::BackgroundPicture(int boardIndex) { return L"RoadBk" + std::to_wstring(boardIndex + 1) + L".bmp"; }
