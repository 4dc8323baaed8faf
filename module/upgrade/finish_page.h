#pragma once
// CFinishPage: the last page ("升级完成！"), telling the planner to convert what was left by hand;
// it offers Finish only.

#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CFinishPage : public CPropertyPage {
public:
    CFinishPage();
    ~CFinishPage() override;
    void Construct(unsigned int templateId) { construct(static_cast<int>(templateId)); }
    bool OnSetActive() override;
};
