#pragma once
// The four board sub-dialogs: one to four carriageway boards, each its layout and its template
// (166×127 dialog units, a child without caption). All they do is CLayoutBoard's.

#include "module/frame/export.h"
#include "module/road/board/layout_board.h"

class ROADDESIGNUI_API CRoadBkOneDlg : public CLayoutBoard {
public:
    explicit CRoadBkOneDlg(CWnd* parent = nullptr);
    bool Create(CWnd* parent) override;
};

class ROADDESIGNUI_API CRoadBkSecondDlg : public CLayoutBoard {
public:
    explicit CRoadBkSecondDlg(CWnd* parent = nullptr);
    bool Create(CWnd* parent) override;
};

class ROADDESIGNUI_API CRoadBkThreeDlg : public CLayoutBoard {
public:
    explicit CRoadBkThreeDlg(CWnd* parent = nullptr);
    bool Create(CWnd* parent) override;
};

class ROADDESIGNUI_API CRoadBkFourDlg : public CLayoutBoard {
public:
    explicit CRoadBkFourDlg(CWnd* parent = nullptr);
    bool Create(CWnd* parent) override;
};
