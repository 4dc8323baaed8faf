#pragma once
// CTolerancePage ("误差、模糊计算设定"): how far the hand-drawn lines may stray, the largest
// non-parallelism between the lines of a road (0.0000001 to 1) and the largest gap between line ends
// that still join (0.000001 to 10). Leaving either field, leaving the page and GetData check both;
// a value out of range is refused and the focus goes back to it.

#include "addon/roadbase/road_identify.h"
#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CTolerancePage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()
public:
    CTolerancePage();
    ~CTolerancePage() override;
    void Construct(unsigned int templateId) { construct(static_cast<int>(templateId)); }

    // Takes both fields (refusing a bad one) and fills dMaxDistTol. Non-zero when they were good.
    int GetData(ROADIDENTIFYPARAM* param);
    double GetMaxParallel() const { return m_dMaxParallel; }

    bool OnSetActive() override;
    bool OnKillActive() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    void OnKillfocusField();

private:
    bool TakeFields();
    double m_dMaxParallel = 0.001;
    double m_dMaxDistTol = 0.001;
    // A refused value takes the focus back, which leaves the other field: checking again then would
    // answer the planner twice.
    bool m_bChecking = false;
};
