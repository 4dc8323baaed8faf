#pragma once
// CFilterPage ("误差、模糊计算设定"): what tells the hand-drawn road lines apart, by layer, colour
// and linetype, each for centre lines, carriageway edges and sidewalk edges. A check box enables its
// three lists; the layer and linetype lists start on their first entry.

#include "addon/roadbase/road_identify.h"
#include "addon/velabase/ui/symbol_combos.h"
#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CFilterPage : public CPropertyPage {
    DECLARE_MESSAGE_MAP()
public:
    CFilterPage();
    ~CFilterPage() override;
    void Construct(unsigned int templateId) { construct(static_cast<int>(templateId)); }

    // The three flags, the three colour indexes and the six names, whatever the boxes say.
    void GetData(ROADIDENTIFYPARAM* param);

    bool OnInitDialog() override;
    bool OnSetActive() override;
    void DoDataExchange(CDataExchange* dx) override;

protected:
    void OnBnClickedCheck();

private:
    vela::CLayerComboBox m_cmbCenterLayer, m_cmbLaneLayer, m_cmbWalkLayer;
    CAcUiTrueColorComboBox m_cmbCenterColor, m_cmbLaneColor, m_cmbWalkColor;
    vela::CLinetypeComboBox m_cmbCenterLinetype, m_cmbLaneLinetype, m_cmbWalkLinetype;
};
