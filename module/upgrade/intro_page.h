#pragma once
// CIntroPage: the wizard's welcome page ("欢迎使用道路升级向导"); it offers Next only.

#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CIntroPage : public CPropertyPage {
public:
    CIntroPage();
    ~CIntroPage() override;
    void Construct(unsigned int templateId) { construct(static_cast<int>(templateId)); }
    bool OnSetActive() override;
};
