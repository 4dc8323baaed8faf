#pragma once
// CBellMouthedDesignDlg ("喇叭口设计"): the bell-mouth panel: three lengths A, B, C beside a sketch
// that names them, the last record kept in the drawing ("BELLMOUTHEDPARAMXREC", metres). The
// command reads the record when it draws the bell-mouth.

#include "addon/records/bell_mouth_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"

class ROADDESIGNUI_API CBellMouthedDesignDlg : public CRecordPanel<BELLMOUTHEDPARAM> {
public:
    explicit CBellMouthedDesignDlg(CWnd* parent = nullptr);
    ~CBellMouthedDesignDlg() override;

    void GetBellMouthedParam(BELLMOUTHEDPARAM* param) { GetRecord(param); }
    void SetBellMouthedParam(BELLMOUTHEDPARAM* param) { SetRecord(param); }
    static int GetDataFromDb(BELLMOUTHEDPARAM* param);
    static int SetDataToDb(BELLMOUTHEDPARAM* param);

    bool OnInitDialog() override;
};
