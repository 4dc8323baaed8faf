#pragma once
// CRoadDsDlg ("道路设计参数"): the palette that stays open while the add-on's road drawing command
// asks for road points. The planner picks the road class and board layout, the widths through the
// hosted board sub-dialog of that layout, red line only, the crossing treatment with its radius
// (entered, or looked up in the crossing radius table) and a road name; the command reads the road
// with GetRoadParam, asks IsDrawFgd whether separators are drawn, and pushes a road it extracted
// with SetRoadParam. "提取" types "T" into the command line; closing the palette types "Q" once, when
// it next loses the focus.
//
// Lifecycle: opening shows the drawing's "ROADPARAM" (28 values, or the road design panel's 25) or
// the defaults; the window going takes the controls into the record, puts back the crossing
// treatment it opened with when no road is being drawn, writes the record (28 values) and keeps the
// shown section in the board-defaults file. While no road is being drawn the crossing controls are
// locked; a double click on the palette's background unlocks them.

#include <string>

#include "addon/records/road_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"
#include "module/road/board/board_set.h"

class ROADDESIGNUI_API CRoadDsDlg : public CRecordPanel<ROADPARAM> {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRoadDsDlg(CWnd* parent = nullptr);
    ~CRoadDsDlg() override;

    // The form taken into the record, then every field but strDirection into out (dCrossRadius -1
    // while the radius is looked up).
    void GetRoadParam(ROADPARAM* out);
    // Every field but strDirection and the green belts into the record (a radius below -0.00001 is
    // the table's: basis 0, radius -1), shown, with its section on the board of its layout.
    void SetRoadParam(ROADPARAM* in);
    // 0 for one board; otherwise whether "绘分隔带" is checked.
    int IsDrawFgd();
    // "ROADPARAM" of the current drawing, all 28 values (a record of 25 is read too).
    static int GetDataFromDb(ROADPARAM* record);
    static int SetDataToDb(ROADPARAM* record);

    // Shared with the road design panel.
    static void AddListItem(CComboBox& list, const std::wstring& item) { list.addString(item); }
    static void CleanListItem(CComboBox& list) { list.resetContent(); }
    static int GetCrosswayRadiusId(const std::wstring& name);
    static std::wstring GetCrosswayRadiusName(int id);
    static int GetTurnRadiusId(const std::wstring& name);
    static std::wstring GetTurnRadiusName(int id);

    // Whether the palette was closed and has not yet answered the command with "Q" (module-wide).
    static bool IsClosing();

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // 1: the form into the record; 0: the record into the form.
    bool MappingData(int toRecord) override;
    const CRoadBoardSet& Boards() const { return m_boards; }

protected:
    void OnDestroy();
    void OnClose();
    void OnKillFocus(CWnd* next);
    void OnActivate(UINT state, CWnd* other, bool minimized);
    void OnLButtonDblClk(UINT flags, CPoint point);

    void OnChangeRoadName();
    void OnChangeRadius();
    void OnBnClickedExtract();
    void OnBnClickedExtend();
    void OnBnClickedLookUp();
    void OnBnClickedInput();
    void OnBnClickedRedOnly();
    void OnBnClickedTangent();
    void OnBnClickedTwoFillet();
    void OnBnClickedNoWidthRx();
    void OnBnClickedModify();
    void OnBnClickedSettings();
    void OnSelchangeClass();
    void OnSelchangeBoard();
    void OnSelchangeCrossType();
    void OnSelchangeCrossBasis();

private:
    // Values between the controls and the form. The rules push the whole form often; the name and the
    // radius are taken as they are typed, so that a push never puts back what the planner replaced.
    void Pull();
    void Push();
    void SetDefaults();
    // The steps the opening and the handlers share, as their rules name them.
    void CrossingDefaults();
    void RebuildCrossBasis();
    void EnableRadiusControls(bool enable);
    void LookUpRule();
    void TangentRule();
    void AngleControlsRefresh();
    void SeparatorRule();
    void IdleStateRule();
    void ClassChanged();
    bool SwitchBoard();
    void ClassFromWidths();
    void ShowPicture();
    // The closing answer, when it is due: "Q" typed once.
    void AnswerClosing();

    CRoadBoardSet m_boards;
    std::wstring m_strAttrFile;
    int m_nTerm = 0;
    int m_nClass = 0;
    int m_nBoard = 1;
    int m_bDrawRed = 1;
    int m_bDrawFgd = 0;
    int m_nCrossType = 3;
    int m_nCrossTypeAtOpen = 3;
    int m_nCrossRadiusId = 0;
    double m_dCrossRadius = -1;
    int m_nRadio = 0;  // 0 "查参数表", 1 "输入半径值"
    int m_bLookUp = 1;
    int m_nCornerType = 0;
    int m_nTurnRadiusId = 0;
    double m_dTurnRadius = 0;
    int m_bMarkCurve = 1;
    int m_bMarkCorner = 1;
    std::wstring m_strCornerMark = L"JD";
    double m_dLeftRedExt = 0;
    double m_dRightRedExt = 0;
    std::wstring m_strRoadName;
    int m_bAngle = 1;
    int m_bTangent = 0;
    int m_bTwoFillet = 0;
    int m_bNoWidthRx = 0;
    int m_pushing = 0;
    bool m_opened = false;  // the opening went through: closing keeps the record
};
