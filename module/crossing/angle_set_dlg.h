#pragma once
// CAngleSetDlg: the panel with which the planner sets how a crossing radius follows the angle
// between the crossing roads, one parameter set for angles below 90 degrees and one for angles
// above: the start angle A, the step B, the change F of the base radius per step, and the rounding
// method. The sets live in the current design standard's "道路半径推算.ini", section "config", keys
// "小于90度" and "大于90度", each "A,B,F,method"; the road base library applies them.
//
// Lifecycle: opening shows the set below 90 degrees; a range radio shows that range's set; "保存"
// writes the shown set under the checked range and the panel stays; "退出" closes it.

#include <string>

#include "module/frame/export.h"
#include "module/frame/flax_dlg.h"

class ROADDESIGNUI_API CAngleSetDlg : public CFlaxDlg {
    DECLARE_MESSAGE_MAP()
public:
    explicit CAngleSetDlg(CWnd* parent = nullptr);
    int DoModal() { return doModal(); }

    // The parameter file of the current standard; false when it is not there.
    static bool FindParamFile(std::wstring& path);

    bool OnInitDialog() override;

protected:
    void OnBnClickedRadioLt90();
    void OnBnClickedRadioGt90();
    void OnBnClickedSave();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    // Shows the set stored under key; a missing file or a value of fewer than four parts changes
    // nothing, an empty or unknown method leaves the radios as they are.
    void LoadSet(const std::wstring& key);

    CWnd* m_pParentWnd;
};
