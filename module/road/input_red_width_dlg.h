#pragma once
// CInputRedWidthDlg ("输入红线宽度"): asks for a new red-line width. The board sub-dialogs open it
// with the current width ("输入红线宽") and spread the new one over the cross-section; it checks
// nothing itself.

#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CInputRedWidthDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CInputRedWidthDlg(CWnd* parent = nullptr);
    int DoModal() { return doModal(); }

    bool OnInitDialog() override;
    // The typed text read as a decimal number; a text that does not start with one is 0.
    void OnOK() override;

    double m_dRedWidth = 0.0;  // set by the caller before, read after OK
};
