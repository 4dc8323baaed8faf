#pragma once
// CModePage ("升级模式"): roads of the previous generation, which Next takes straight to the
// upgrading page, or older and hand-drawn roads, which go through the filter and tolerance pages.

#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CModePage : public CPropertyPage {
public:
    enum Mode { kNone = -1, kOldRoads = 0, kHandDrawn = 1 };

    CModePage();
    ~CModePage() override;
    void Construct(unsigned int templateId) { construct(static_cast<int>(templateId)); }

    // The chosen mode as the page's radio buttons hold it now.
    Mode GetMode() const;

    bool OnInitDialog() override;
    bool OnSetActive() override;
    LRESULT OnWizardNext() override;
};
