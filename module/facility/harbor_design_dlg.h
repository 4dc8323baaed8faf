#pragma once
// CHarborDesignDlg ("车港设计"): the bus bay panel: lengths L1, L2, L3 and the set-back W beside a
// sketch that names them, the last record kept in the drawing ("HARBORPARAMXREC"). Its values are
// plain drawing units, never scaled by DIMLFAC.

#include "addon/records/harbor_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"

class ROADDESIGNUI_API CHarborDesignDlg : public CRecordPanel<HARBORPARAM> {
public:
    explicit CHarborDesignDlg(CWnd* parent = nullptr);
    ~CHarborDesignDlg() override;

    void GetHarborParam(HARBORPARAM* param) { GetRecord(param); }
    void SetHarborParam(HARBORPARAM* param) { SetRecord(param); }
    static int GetDataFromDb(HARBORPARAM* param);
    static int SetDataToDb(HARBORPARAM* param);

    bool OnInitDialog() override;
};
