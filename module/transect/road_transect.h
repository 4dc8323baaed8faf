#pragma once
// CRoadTransect ("道路横断面设计"): draws road cross-sections: one section of a road at a point the
// planner picks, or the sections of every numbered road stacked one above the other. The planner sets
// the section number, the scale, the road's widths (taken from the road, editable), the green belts,
// where the sidewalk trees stand and the elevation blocks of the sidewalks and separators. Its
// settings are kept in the drawing as "ROADTRANSECTPARAMXREC"; the road base library draws.

#include <vector>

#include "addon/records/road_param.h"
#include "addon/records/road_transect_param.h"
#include "addon/velabase/ui/preview_ctrl.h"
#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CRoadTransect : public CAcUiDialog {
    DECLARE_MESSAGE_MAP()
public:
    // The stored settings, or the defaults.
    explicit CRoadTransect(CWnd* parent = nullptr);
    ~CRoadTransect() override;

    int DoModal() { return doModal(); }
    bool Create(CWnd* parent);

    // The road centre line to show.
    void SetselectZx(host::ObjectId centreLine) { m_centreLine = centreLine; }
    // The road of any of its lines: its centre line. 1.
    int SetRoadCenterLineId(host::ObjectId id);
    // The caller's places, label, scales and side/middle blocks (not the place blocks, the tree
    // position or the green belts).
    void SetRoadTransectParam(ROADTRANSECTPARAM3* param);
    // The dialog's settings, and in the road record the board and the nine widths.
    void GetRoadTransectParam(ROADTRANSECTPARAM3* param, ROADPARAM* road);
    void ShowRoadParam();
    void FlashTotalWidth();

    // The record as the library draws it: the vertical scale that of the horizontal, the side and
    // middle lamp and tree sizes 1000 ÷ the scale.
    static ROADTRANSECTPARAM3 AsDrawn(ROADTRANSECTPARAM3 param);

    static int GetDataFromDb(ROADTRANSECTPARAM3* param);
    static int SetDataToDb(ROADTRANSECTPARAM3* param);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override {}  // Enter neither closes the dialog nor presses a button

protected:
    void OnSelchangeBoard();
    void OnSelchangeNumber();
    void OnChangeWidth();
    void OnBnClickedPickRoad();
    void OnBnClickedDrawAll();
    void OnBnClickedDraw();
    void OnCancel() override;  // "退出": the settings stored, then Cancel
    bool OnCommand(WPARAM wParam, LPARAM lParam) override;
    bool PreTranslateMessage(MSG& message) override;

private:
    void ApplyBoardDefaults();
    void EnableWidths();
    void FillNumbers();
    void ShowPreviews();
    void PickBlock(int place);
    // Asks for the base point; false when the planner cancelled (the dialog is back).
    bool AskBasePoint();
    // Stores the settings and gives the records the library draws from; false (the dialog back) when
    // the custom-parameter store is missing.
    bool PrepareDrawing(ROADTRANSECTPARAM3& drawn, ROADPARAM& road);

    ROADTRANSECTPARAM3 m_param;
    ROADPARAM m_road;  // the board and the nine widths shown
    int m_nBoard = 0;
    int m_nTreePos = 0;
    host::ObjectId m_centreLine;
    std::vector<host::ObjectId> m_numbered;  // parallel to the section number list
    vela::CGsPreviewCtrl m_previews[6];
};
