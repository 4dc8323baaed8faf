#pragma once
// CTurnAroundDesignDlg: the turnaround panel "回车场设计", for the widened end of a dead-end road.
// The planner picks one of eight shapes by number (typed, or stepped with a spin that wraps from 7
// to 0 and back); each shape has its sketch, the dimensions that apply to it (the others are
// disabled) and its default dimensions, which replace all dimensions whenever the shape changes. A
// is shown read-only and is always 0. "回车场镜像" types "M" and a line feed into the host's command
// line, the mirror option of the running command. The record "TURNAROUNDPARAMXREC" is read when the
// panel opens (shape 0 and its defaults written at once when there is none) and written when it
// closes.

#include "addon/records/turn_around_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"

class ROADDESIGNUI_API CTurnAroundDesignDlg : public CRecordPanel<TURNAROUNDPARAM> {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kShapes = 8;

    explicit CTurnAroundDesignDlg(CWnd* parent = nullptr);
    ~CTurnAroundDesignDlg() override;

    void GetTurnAroundParam(TURNAROUNDPARAM* out) { GetRecord(out); }
    void SetTurnAroundParam(TURNAROUNDPARAM* in) { SetRecord(in); }
    static int GetDataFromDb(TURNAROUNDPARAM* record);
    // Stores the record with A = 0, as the panel keeps it.
    static int SetDataToDb(TURNAROUNDPARAM* record);

    // Both directions set A to 0.
    bool MappingData(int toRecord) override;
    void InitData() override;
    // B, C, D, L, R of the shape's defaults, A = 0, shown.
    void SetDefaultSize();
    // B, C, D, L, R enabled as the shape uses them.
    void SetCtrlValid();
    // The shape's sketch.
    void SetCurSketch();

    bool OnInitDialog() override;

protected:
    void OnChangeEditType();
    void OnBnClickedButtonMirror();

private:
    vela::CFlaxFrm m_frames[2];
    int m_quiet = 1;  // while above 0, texts set by the panel itself are not the planner's typing
};
