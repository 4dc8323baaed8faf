/*
 * Binds each of the four board sub-dialogs to a layout index from 0 to 3 and to its template
 * IDD_ROADBK1 to IDD_ROADBK4. The constructor and Create pass the same template id, so each window
 * is built from the template the board was made for.
 */
#include "module/road/board/road_bk_dlgs.h"

#include "module/resources/resource.h"

CRoadBkOneDlg::CRoadBkOneDlg(CWnd* parent) : CLayoutBoard(0, IDD_ROADBK1, parent) {}
bool CRoadBkOneDlg::Create(CWnd* parent) { return CreateBoard(IDD_ROADBK1, parent); }

CRoadBkSecondDlg::CRoadBkSecondDlg(CWnd* parent) : CLayoutBoard(1, IDD_ROADBK2, parent) {}
bool CRoadBkSecondDlg::Create(CWnd* parent) { return CreateBoard(IDD_ROADBK2, parent); }

CRoadBkThreeDlg::CRoadBkThreeDlg(CWnd* parent) : CLayoutBoard(2, IDD_ROADBK3, parent) {}
bool CRoadBkThreeDlg::Create(CWnd* parent) { return CreateBoard(IDD_ROADBK3, parent); }

CRoadBkFourDlg::CRoadBkFourDlg(CWnd* parent) : CLayoutBoard(3, IDD_ROADBK4, parent) {}
bool CRoadBkFourDlg::Create(CWnd* parent) { return CreateBoard(IDD_ROADBK4, parent); }
