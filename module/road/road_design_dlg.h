#pragma once
// CRoadDesignDlg ("道路设计参数"): the panel in which the planner sets up the road to be drawn next:
// its classification, the nine widths of its cross-section, the corner and crossing treatments with
// their radii, curve and corner annotation, and the road name. The add-on's road command creates it
// modeless (Create) and reads the road with GetRoadParam while the panel stays open.
//
// Lifecycle: opening shows the drawing's "ROADPARAM" (the first 25 values, the form this panel keeps)
// or, in a drawing without one, the defaults, which are written at once; closing the panel takes the
// controls into the record and writes it again (25 values). The grade and board lists and the
// default widths come from the road data file "RoadDesignData.ss", read at each opening, or from the
// built-in tables without it. Four groups top to bottom; "道路类型", "道路宽度" and "圆切角参数" fold
// and unfold, the last folded at opening, and what lies below a folding group moves with it.

#include <map>
#include <string>
#include <vector>

#include "addon/records/road_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"
#include "module/road/road_section_form.h"

class ROADDESIGNUI_API CRoadDesignDlg : public CRecordPanel<ROADPARAM> {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRoadDesignDlg(CWnd* parent = nullptr);
    ~CRoadDesignDlg() override;  // in the module, with its form

    // The caller's getter: the controls taken into the record, then the classification, the eleven
    // widths, corner, crossing (basis 0 and radius -1 while the radius is looked up in the crossing
    // radius table), annotation and road name into out; its other fields stay as they were.
    void GetRoadParam(ROADPARAM* out);
    // The caller's setter: the same fields into the record (a crossing radius below -0.00001 is the
    // table's: basis 0, radius -1), shown while the panel is open.
    void SetRoadParam(const ROADPARAM* in);
    // "ROADPARAM" in the current drawing, the 25 values this panel keeps: 1 when read (or written).
    static int GetDataFromDb(ROADPARAM* record);
    static int SetDataToDb(const ROADPARAM* record);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // 1: the controls into the record; 0: the record into the controls, the five lists refilled.
    // False when a control holds what its field cannot take (the user was told; the record is kept).
    bool MappingData(int toRecord) override;
    // Enter takes the controls; the panel stays (Esc and the caption's close button close it).
    void OnOK() override;

    // The steps of the panel, under the names the add-on has always used.
    void SetDefaultClass();
    void SetDefaultGrade();
    void SetDefaultBoard();
    void SetDefaultRoadWidth();
    void SetDefaultTurnRadius();
    void SetDefaultCrosswayRadius();
    void SetCtrlValid();
    // Takes the controls and shows the red-line width the nine widths give; false (nothing shown)
    // when a control holds no number.
    bool FlashTotalWidth();
    // Applies the red-line-only switch as the controls show it; false when the controls could not be
    // taken (nothing changed).
    bool UpDateDrawRedCtrl();
    void AddRoadClassCmbItem();
    void AddRoadGradeCmbItem();
    void AddRoadBoardCmbItem();
    void AddTurnRadiusCmbItem();
    void AddCrosswayRadiusCmbItem();

protected:
    void InitData() override;
    void OnFrameHeightChanged(int groupId, int delta) override;

    // The typing handlers are the form's (CRoadSectionForm), the same in both road dialogs.
    template <int Edit>
    void OnChangeWidth() {
        m_form.OnWidthChanged(Edit);
    }
    template <int Edit>
    void OnSetFocusWidth() {
        m_form.OnRightWidthFocused(Edit);
    }
    void OnChangeRedWidth() { m_form.OnChangeRedWidth(); }
    void OnChangeRoadName() { m_form.OnChangeRoadName(); }
    void OnBnClickedRedOnly();
    void OnBnClickedLookUp();
    void OnBnClickedMarkCorner();
    void OnBnClickedCrossTable();
    void OnSelchangeRoadType();
    void OnSelchangeGrade();
    void OnSelchangeBoard();
    void OnSelchangeCornerType();
    void OnSelchangeCrossType();

private:
    void AfterGradeChanged();
    void AfterBoardChanged();
    // The record as the panel shows it: its values, the total, the red-line-only state.
    void ShowRecord();
    void Show();
    // Enabled states that follow the form: the crossing controls by look-up mode and treatment, the
    // corner mark by its check, the classification and widths by red-line-only.
    void UpdateCrossingCtrls();
    void UpdateCornerMarkCtrl();
    void EnableForRedLineOnly(bool redOnly);
    void FillTreatmentLists();
    void SetUpFrames();

    CRoadSectionForm m_form;
    int m_nCrossType = 0;
    int m_bLookUp = 0;
    double m_dCrossRadius = 0;
    int m_nCrossRadiusId = -1;
    int m_nCornerType = 0;
    double m_dTurnRadius = 0;
    int m_nTurnRadiusId = -1;
    int m_bMarkCurve = 0;
    int m_bMarkCorner = 0;
    std::wstring m_strCornerMark;
    std::map<int, std::vector<HWND>> m_groupMembers;  // by group box: the box and every control inside it
};
