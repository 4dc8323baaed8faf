#pragma once
// CParkDesignDlg: the parking lot panel "停车场设计". The planner chooses the design car class, the
// parking (or departure) way and the design mode; the stall geometry B, L, S, S2 comes from the
// stall table for the class and way and may be changed; the unit width and unit area follow B, L, S
// and S2 as they are typed. In mode 0 the two sizes are the lot's length and width (drawing units),
// in mode 1 the number of spaces in all and per row; switching the mode turns one into the other by
// DIMLFAC. The record "PARKPARAMXREC" is read when the panel opens (the defaults are written at once
// when the drawing holds none) and written when it closes.

#include "addon/records/park_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"

class ROADDESIGNUI_API CParkDesignDlg : public CRecordPanel<PARKPARAM> {
    DECLARE_MESSAGE_MAP()
public:
    explicit CParkDesignDlg(CWnd* parent = nullptr);
    ~CParkDesignDlg() override;

    void GetParkParam(PARKPARAM* out) { GetRecord(out); }
    // Shows the record only: a caller that sets one calls SetCurSketch and SetCtrlValid afterwards.
    void SetParkParam(PARKPARAM* in) { SetRecord(in); }
    static int GetDataFromDb(PARKPARAM* record);
    static int SetDataToDb(PARKPARAM* record);

    // 0: the record shown (the way list of its car class, the unit figures, the size captions of its
    // mode); 1: the controls taken into the record.
    bool MappingData(int toRecord) override;
    void InitData() override;
    // B, L, S, S2 of the stall table for the car class and way, shown.
    void SetDefaultSize();
    // The unit width and unit area from B, L, S and S2.
    void CalcUnitInfo();
    // The way list of the car class.
    void AddParkWayItem();
    // S2 only for the large-car ways with a departure aisle, and the aisle's label to match.
    void SetCtrlValid();
    // The sketch of the car class's group and the way.
    void SetCurSketch();

    double GetUnitWidth() const { return m_dUnitWidth; }
    double GetUnitArea() const { return m_dUnitArea; }

    bool OnInitDialog() override;

protected:
    void OnSelchangeComboCartype();
    void OnSelchangeComboParkway();
    void OnSelchangeComboDesignmode();
    void OnChangeEditParkdist() { OnChangeStallSize(); }
    void OnChangeEditWidthforpark() { OnChangeStallSize(); }
    void OnChangeEditWidthforpath() { OnChangeStallSize(); }
    void OnChangeEditWidthforpath2() { OnChangeStallSize(); }

private:
    // B, L, S or S2 typed: the unit figures follow, while the four fields hold numbers.
    void OnChangeStallSize();
    void ShowUnitInfo();
    void ShowSizeCaptions();
    void ShowReal(int id, double value);

    vela::CFlaxFrm m_frames[4];
    double m_dUnitWidth = 0;
    double m_dUnitArea = 0;
    int m_quiet = 1;  // while above 0, texts set by the panel itself are not the planner's typing
};
