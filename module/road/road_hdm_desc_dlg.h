#pragma once
// CRoadHdmDescDlg ("道路描述"): edits a cross-section's description text. The board sub-dialogs open
// it when the user double-clicks their read-only description field.

#include <string>

#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CRoadHdmDescDlg : public CDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CRoadHdmDescDlg(CWnd* parent = nullptr);
    int DoModal() { return doModal(); }

    void SetDescText(const std::wstring& text) { m_strDesc = text; }
    std::wstring GetDescText() const { return m_strDesc; }

    bool OnInitDialog() override;
    void OnOK() override;

private:
    std::wstring m_strDesc;
};
