#pragma once
// CDimRoadHeightDlg ("道路桩号坐标标高标注"): what the station annotation needs: the annotation type,
// a station point picked on the road's centre line (its coordinates shown), the point's planned and
// existing elevations typed, and the leader's end picked last, which ends the dialog. The record is
// handed to the annotation command (GetDimRoadHeightParam while the window exists) and not stored.

#include "addon/records/dim_road_height_param.h"
#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CDimRoadHeightDlg : public CAcUiDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CDimRoadHeightDlg(CWnd* parent = nullptr);
    ~CDimRoadHeightDlg() override;

    int DoModal() { return doModal(); }
    bool Create(CWnd* parent);

    // The record in; shown while the window exists.
    void SetDimRoadHeightParam(DIMROADHEIGHTPARAM* param);
    // While the window exists the form is taken first; then the record out.
    void GetDimRoadHeightParam(DIMROADHEIGHTPARAM* param);

    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    void OnChangeEditType();
    void OnBnClickedPickPeg();
    void OnBnClickedAnnotate();

private:
    void RecordToForm();
    void FormToRecord();
    void EnableValues(bool enable);

    DIMROADHEIGHTPARAM m_param;
    double m_dPegX = 0, m_dPegY = 0;  // the form's coordinates and elevations
    double m_dPlanElev = 0, m_dExistElev = 0;
};
