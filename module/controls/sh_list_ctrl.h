#pragma once
// CSHListCtrl: a report list whose cells are edited in place. It keeps a current cell (the focused
// row and a current column that the arrow keys move), asks its parent whether and how a cell is
// to be edited with the list view's begin-edit notification (LVN_BEGINLABELEDIT with row, column
// and the cell's text; the answer is not used), and offers two editors that the parent opens on a
// cell: a text field (EditCell) and a drop-down list (ShowCellList). Each editor reports with the
// end-edit notification (LVN_ENDLABELEDIT) unless the user pressed Esc; the parent puts the text
// into the cell. A click below the last row is told to the parent as a click (NM_CLICK) on row -1.
//
// Also: the current cell drawn as a sunken box while the highlight is on, owner-drawn rows (for a
// list created owner-drawn), a tip over the first column per row, and header tooltips that follow
// column resizing.

#include <map>
#include <string>
#include <vector>

#include "host/ui/classic_names.h"
#include "module/controls/sh_inplace.h"
#include "module/controls/title_tip.h"

class CSHListCtrl : public CListCtrl {
    DECLARE_MESSAGE_MAP()
public:
    // The in-place text field over the cell, with the cell's text all selected; none when the
    // column does not exist or is narrower than 5 pixels.
    CSHInPlaceEdit* EditCell(int row, int column, DWORD style = 0);
    // The in-place drop-down list over the cell; none when the column does not exist or is
    // narrower than 10 pixels. The caller adds the entries and selects one.
    CSHInPlaceComboBox* ShowCellList(int row, int column, DWORD style = CBS_DROPDOWNLIST);

    // The current column as a display position, -1 for none.
    int GetCurrentColumn() const { return m_nCurColumn; }
    void SetSingleClickEdit(bool on) { m_bSingleClickEdit = on; }
    bool GetSingleClickEdit() const { return m_bSingleClickEdit; }
    void SetHighlight(bool on);
    bool GetHighlight() const { return m_bHighlight; }

    // Owner drawing (a list created with LVS_OWNERDRAWFIXED).
    void SetOwnerDrawColumns(int count) { m_nOwnerDrawColumns = count; }
    void SetRowHeight(int height);
    int GetRowHeight() const { return m_nRowHeight; }
    void SetRowColor(int row, COLORREF color) { m_rowColors[row] = color; }
    void ClearRowColors() { m_rowColors.clear(); }

    // The text of the tip shown over the first column of a row; empty shows none.
    void SetRowTip(int row, const std::wstring& text);
    // A tooltip over a column's header.
    bool SetHeaderTip(int column, const std::wstring& text);

    CToolTipCtrl& GetToolTip() { return m_toolTip; }
    CTitleTip2& GetTitleTip() { return m_titleTip; }

    void PreSubclassWindow() override;
    bool PreTranslateMessage(MSG& message) override;
    void DrawItem(DRAWITEMSTRUCT& item) override;
    void MeasureItem(MEASUREITEMSTRUCT& item) override;

protected:
    int OnCreate(CREATESTRUCT* params);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);
    void OnMouseMove(UINT flags, CPoint point);
    void OnPaint();
    void OnHeaderEndTrack(NMHDR* header, LRESULT* result);
    LRESULT OnGetDlgCodeMessage(WPARAM key, LPARAM);

private:
    void Attach();
    int FocusedRow() const;
    int DisplayPosition(int column) const;
    int ColumnIndex(int position) const;
    void MakeColumnVisible(int position);
    void MoveCurrentColumn(int position);
    void SendBeginEdit(int row, int column);

    int m_nCurColumn = -1;
    bool m_bSingleClickEdit = true;
    bool m_bHighlight = false;
    int m_nOwnerDrawColumns = 0;
    int m_nRowHeight = 18;
    std::map<int, COLORREF> m_rowColors;
    std::vector<std::wstring> m_rowTips;
    std::map<int, CRect> m_headerTips;  // column -> its tool's rectangle in the header
    CToolTipCtrl m_toolTip;
    CTitleTip2 m_titleTip;
};
