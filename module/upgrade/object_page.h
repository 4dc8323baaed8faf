#pragma once
// CObjectPage ("指定升级对象"): what to upgrade, the whole drawing or the road lines the planner
// selects. Next selects them (lines, arcs and polylines only) and goes on only when something was
// selected; the selection set stays with the page until the next Next or the page's end, for the
// upgrading page to read.

#include "host/db/resbuf.h"
#include "host/editor/aced.h"
#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CObjectPage : public CPropertyPage {
public:
    CObjectPage();
    ~CObjectPage() override;
    void Construct(unsigned int templateId) { construct(static_cast<int>(templateId)); }

    // Non-zero and the selection set when the last Next selected something.
    int GetSelection(ads_name selection) const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;

private:
    void FreeSelection();
    // The planner selects in the drawing while the wizard stands aside.
    int SelectByUser();

    resbuf* m_pFilter;
    ads_name m_ss{};
    bool m_bHasSet = false;
};
