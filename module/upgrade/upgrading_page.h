#pragma once
// CUpgradingPage: runs the conversion when the planner presses Next. It reads the selection of the
// object page and the choices of the mode, filter and tolerance pages (positions 1 to 4 of the sheet)
// and calls the road base library in its fixed order, with two progress bars: the first for
// analysing the selection, the second for building and converting roads.

#include <memory>

#include "host/ui/classic_names.h"
#include "module/frame/export.h"

namespace roaddesignui {
struct UpgradeOperations;
}

class ROADDESIGNUI_API CUpgradingPage : public CPropertyPage {
public:
    CUpgradingPage();
    ~CUpgradingPage() override;
    void Construct(unsigned int templateId) { construct(static_cast<int>(templateId)); }

    bool OnSetActive() override;
    LRESULT OnWizardNext() override;

    // The library's operations by default; a test may watch them instead.
    void SetOperations(const roaddesignui::UpgradeOperations& operations);

private:
    CProgressCtrl* Bar(int id);
    std::unique_ptr<roaddesignui::UpgradeOperations> m_ops;
};
