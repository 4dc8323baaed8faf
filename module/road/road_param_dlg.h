#pragma once
// CRoadParamDlg ("道路参数", template 1508): the road design panel's smaller, modal twin. The caller
// shows a road's record (SetRoadParam), the planner changes its term, board, widths or name, and the
// caller takes the record back after OK (GetRoadParam). The road type and grade stay as they are;
// corner, crossing and annotation fields pass through unchanged; nothing is kept in the drawing.
//
// Switching red-line-only on keeps the widths of before in the record and splits the red-line width
// into the two sidewalks; switching it off again, with the red-line width untouched, brings those
// widths back. The dialog reads the road data file into a class list of its own at each opening.

#include "addon/records/road_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"
#include "module/road/road_section_form.h"

class ROADDESIGNUI_API CRoadParamDlg : public CRecordDialog<ROADPARAM> {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRoadParamDlg(CWnd* parent = nullptr);
    ~CRoadParamDlg() override;  // in the module, with its form
    int DoModal() { return doModal(); }
    // Modeless, from the same template.
    bool Create(CWnd* parent);

    // The caller's setter: the classification, the eleven widths, corner, crossing (as they are),
    // annotation and road name into the record, shown while the dialog is open.
    void SetRoadParam(const ROADPARAM* in);
    // The caller's getter: the controls taken into the record while the dialog is open, then the
    // same fields into out; its other fields stay as they were.
    void GetRoadParam(ROADPARAM* out);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    // 1: widths, offsets and name into the record, with the window also the classification; 0: the
    // record into the form and, with the window, its lists. False when a control holds no number.
    bool MappingData(int toRecord) override;
    // OK takes the controls into the record and closes; a control that holds no number keeps the
    // dialog open.
    void OnOK() override;

    void SetDefaultRoadWidth();
    void SetCtrlValid();
    // Takes the controls and shows the red-line width the nine widths give.
    bool FlashTotalWidth();

protected:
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
    void OnBnClickedHelp();
    void OnSelchangeRoadType();
    void OnSelchangeGrade();
    void OnSelchangeBoard();

private:
    void AfterGradeChanged();
    void AfterBoardChanged();
    // The record's road type, grade and board into the form and its lists. A road type the data file
    // has no class for empties the class list: the built-in lists serve until the next opening.
    void ShowClassification(const ROADPARAM& record);
    // The record as the dialog shows it: its values, the total and the red-line-only state it gives.
    void ShowRecord();
    bool SwitchRedLineOnlyOn();
    bool SwitchRedLineOnlyOff();
    void EnableForRedLineOnly(bool redOnly);

    CRoadSectionForm m_form;
    CWnd* m_pParentWnd;
};
