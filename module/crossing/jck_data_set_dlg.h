#pragma once
// CJCKDataSetDlg ("交叉口参数设置"): the modal editor of the crossing radius table. The caller sets
// the table file's path and runs it; the dialog reads the file into the road base library's
// CKsRoadJckData, shows the triangular table in PlanBase's grid and, on OK, writes the table back
// to that path. Nothing goes back to the caller but the file.
//
// Lifecycle: opening reads the file (a file that cannot be read gives an empty grid and is left as
// it is); every change (insert, delete, open) and every write first takes the grid's texts into the
// table; Cancel writes nothing.

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "addon/planbase/ui/ks_listctrl.h"
#include "addon/roadbase/jck_data.h"
#include "host/ui/classic_names.h"
#include "module/frame/export.h"

class ROADDESIGNUI_API CJCKDataSetDlg : public CAcUiDialog {
    DECLARE_MESSAGE_MAP()
public:
    explicit CJCKDataSetDlg(CWnd* parent = nullptr);

    void SetFilePath(const std::wstring& path) { m_strFilePath = path; }
    const std::wstring& GetFilePath() const { return m_strFilePath; }
    int DoModal() { return doModal(); }
    // The table of the current standard (CrossingTableFile), modal over parent, as the road dialogs'
    // buttons open it; "配置文件读取失败!" over parent, and IDCANCEL, when there is no such file.
    static int EditCurrentTable(CWnd& parent);

    // The result of checking a cell's text (kCellNumber when it may stay).
    enum CellCheck { kCellNumber = 0, kCellNotNumber = 1, kCellNotPositive = 2 };
    // A number is not empty, begins with a digit or "-", and has only digits after that but for one
    // "."; its value is read as far as it goes ("-" reads as 0). It must be greater than 0. Digits
    // beyond the range of a double (too large, or too small to tell from 0) are no number.
    static CellCheck CheckCellText(const std::wstring& text);
    static double CellValue(const std::wstring& text);

    bool OnInitDialog() override;
    void OnOK() override;
    void DoDataExchange(CDataExchange* dx) override;

    CKs_Listctrl m_list;
    double m_dNewWidth = 0;  // the width edit beside "插入一列"

protected:
    void OnBnClickedInsert();
    void OnBnClickedResume();
    void OnBnClickedOpen();
    void OnBnClickedSaveAs();
    void OnEndEditList(NMHDR* header, LRESULT* result);
    void OnRClickList(NMHDR* header, LRESULT* result);
    void OnContextMenu(CWnd* window, CPoint screenPoint);
    void OnDeleteWidth();
    BOOL OnHelpInfo(HELPINFO* info);

private:
    void Redraw();
    // Takes the grid's texts into the table.
    void CollectGrid();
    // Closes the open cell editor; false when it stays open because its text was refused.
    bool CloseEditor();
    bool WriteTable(const std::wstring& path);

    // What the grid shows, kept exactly: the width of each row and column and the radii of each row,
    // so that a cell shown rounded ("%.1f") and not edited goes back to the table unchanged.
    struct Row {
        double width;
        std::vector<double> radii;
    };
    std::vector<Row> m_rows;
    std::vector<double> m_columnWidths;      // of grid columns 1, 2, ...
    std::set<std::pair<int, int>> m_edited;  // cells whose text the user changed

    CKsRoadJckData m_data;
    std::wstring m_strFilePath;
    int m_nClickRow = -1;
    CWnd* m_pParentWnd;
};
