#pragma once
// CDlgRoadAttrDepoly: the modal panel in which the planner edits a road's extended attributes. The
// rows follow the current design standard's "道路扩展数据.ini": section "道路扩展数据" names the
// attributes and describes them (in the order of the rows), "DEFAULT" gives default values and
// "ENUM" the allowed values of an attribute (separated by ";"; none: free text). The caller fills the
// three parallel lists before the dialog runs and reads them after OK: then they hold the grid's
// rows, in order; on Cancel they stay as the caller filled them.

#include <string>
#include <vector>

#include "module/controls/sh_list_ctrl.h"
#include "module/frame/export.h"
#include "module/frame/flax_dlg.h"

class ROADDESIGNUI_API CDlgRoadAttrDepoly : public CFlaxDlg {
    DECLARE_MESSAGE_MAP()
public:
    explicit CDlgRoadAttrDepoly(CWnd* parent = nullptr);
    ~CDlgRoadAttrDepoly() override;  // in the module, with its grid list
    int DoModal() { return doModal(); }

    // The attribute lists (name, description, value of row i belong together).
    void SetAttrData(const std::vector<std::wstring>& names, const std::vector<std::wstring>& descs,
                     const std::vector<std::wstring>& values);
    void GetAttrData(std::vector<std::wstring>& names, std::vector<std::wstring>& descs,
                     std::vector<std::wstring>& values) const;
    // The attribute file of the current standard, empty when it is not there.
    const std::wstring& GetIniPath() const { return m_strIniPath; }

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    std::vector<std::wstring> m_vecAttrName;
    std::vector<std::wstring> m_vecAttrDesc;
    std::vector<std::wstring> m_vecAttrValue;
    CSHListCtrl m_list;

protected:
    void OnBeginEditList(NMHDR* header, LRESULT* result);
    void OnEndEditList(NMHDR* header, LRESULT* result);
    BOOL OnHelpInfo(HELPINFO* info);

private:
    void FillGrid();

    std::wstring m_strIniPath;
    CWnd* m_pParentWnd;
};
