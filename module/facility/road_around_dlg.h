#pragma once
// CRoadAroundDlg ("道路环岛设计"): the roundabout panel: the island's kerb radius R, the ring's
// carriageway W and its two sidewalks W1, W2, the fillet r where approach roads meet the ring, and
// the corner treatment, beside the add-on's roundabout picture. Unlike the other facility panels it
// takes its record when the object is made and keeps it in the drawing when the object goes
// ("ROADAROUNDPARAMXREC"); closing it by its close box answers the running command with "Q".

#include "addon/records/road_around_param.h"
#include "module/frame/export.h"
#include "module/frame/record_form.h"

class ROADDESIGNUI_API CRoadAroundDlg : public CRecordPanel<ROADAROUNDPARAM2> {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRoadAroundDlg(CWnd* parent = nullptr);
    ~CRoadAroundDlg() override;

    void GetRoadAroundParam(ROADAROUNDPARAM2* param) { GetRecord(param); }
    void SetRoadAroundParam(ROADAROUNDPARAM2* param) { SetRecord(param); }
    int GetDataFromDb(ROADAROUNDPARAM2* param);
    int SetDataToDb(ROADAROUNDPARAM2* param);
    // The defaults: R 40, W 30, W1 5, W2 0, r 20 (metres ÷ DIMLFAC), "内圆外圆".
    void InitData() override;

    bool OnInitDialog() override;

protected:
    void OnClose();

private:
    void ShowPicture();
};
