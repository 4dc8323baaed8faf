#pragma once
// CRoadDataDlg ("查看修改道路参数"): the modal dialog in which the planner views and changes an
// existing road. The caller sets idRoad (the road's centre line) and the road's record, runs the
// dialog and after OK ("批量应用") reads the record back with GetRoadParam, IsDrawFgd and
// OnlyRepairData, and regenerates the road or only repairs its data. The dialog shows the road's
// name, implementation status, direction, grade, board layout, section number and remark, hosts the
// four board sub-dialogs for its widths, takes another road's parameters ("选道路"), opens the road
// attribute dialog ("扩展") and keeps the switch "修改路宽参数时,重新生成道路" in the drawing
// ("ROAD_DATA"/"REPAIR" and a custom parameter of the same name).
//
// "道路等级" (the road's class) is the planner's to choose: a change takes the entry as the grade and
// nothing else; the crossing treatment, which this dialog does not show, passes through unchanged.

#include <string>

#include "addon/records/road_param.h"
#include "host/db/object_id.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"
#include "module/road/board/board_set.h"

class ROADDESIGNUI_API CRoadDataDlg : public CRecordDialog<ROADPARAM> {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRoadDataDlg(CWnd* parent = nullptr);
    ~CRoadDataDlg() override;
    int DoModal() { return doModal(); }
    bool Create(CWnd* parent);

    // Every field of the record but nTerm and nGrade, both ways.
    void SetRoadParam(ROADPARAM* in);
    void GetRoadParam(ROADPARAM* out);
    void InitData() override;
    // 1: the form into the record; 0 does nothing (InitData shows the record).
    bool MappingData(int toRecord) override;
    // The draw-separators result of the last OK.
    int IsDrawFgd() const { return m_bDrawFgd; }
    // 1 while the drawing holds "ROAD_DATA"/"REPAIR" (the regenerate switch is on).
    static int OnlyRepairData();
    void FreshBkBmp();
    void SetFgdState();
    void FlashTotalWidth() {}
    void UpDateDrawRedCtrl() {}
    // Asks for the two roads this one runs between and keeps their names joined by "～".
    void OnBnClickedButtonPickName();
    void OnBnClickedButtonHelp();

    const std::wstring& StatusText() const { return m_strStatus; }
    const std::wstring& PickedNames() const { return m_strPickedNames; }
    const std::wstring& Remark() const { return m_strRemark; }
    const std::wstring& GreenLineLeft() const { return m_strGreenLeft; }
    const std::wstring& GreenLineRight() const { return m_strGreenRight; }
    const CRoadBoardSet& Boards() const { return m_boards; }

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;

    host::ObjectId idRoad;  // the road whose status, remark and green lines are shown

protected:
    void OnSelchangeGrade();
    void OnSelchangeBoard();
    void OnBnClickedRedOnly();
    void OnBnClickedNoWidthRx();
    void OnBnClickedRegenerate();
    void OnBnClickedPickRoad();
    void OnBnClickedExtend();

private:
    void Pull() { updateData(true); }
    void Push() { updateData(false); }
    void ClassFromWidths();

    CRoadBoardSet m_boards;
    std::wstring m_strAttrFile;
    int m_nBoard = 1;
    int m_nGrade = 0;
    int m_nDirection = 0;
    std::wstring m_strRoadName;
    std::wstring m_strSectionNo;
    std::wstring m_strPickedNames;
    std::wstring m_strRemark;
    std::wstring m_strGreenLeft;
    std::wstring m_strGreenRight;
    int m_bDrawRed = 1;
    int m_bDrawFgd = 0;
    int m_bRegenerate = 1;
    std::wstring m_strStatus;
    CWnd* m_pParentWnd;
};
