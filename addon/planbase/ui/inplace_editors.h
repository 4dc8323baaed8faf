#pragma once
// Editors laid over one cell of a report list: a text field and a drop-down list. They are the one
// in-place editing machinery of the add-on's grid (CKs_Listctrl) and of the module's grid list.
//
// Lifecycle: an editor is created over its cell with the focus, lives until it loses the focus (or
// EndEdit), then reports to the list's parent with the list view's end-edit notification
// (LVN_ENDLABELEDIT: row, column, the text) unless the user pressed Esc, and destroys and deletes
// itself. The report is sent after the editor's window is gone, so the parent may open a new editor
// (on the same cell, to keep the user there) from its handler. Opening an editor ends the one that
// is open, so a list has at most one.

#include <functional>
#include <string>

#include "host/ui/classic_names.h"

// What the two editors have in common, for the list that looks after them.
class CKsCellEditor {
public:
    virtual ~CKsCellEditor() = default;
    int GetRow() const { return m_nRow; }
    int GetColumn() const { return m_nColumn; }
    bool IsCancelled() const { return m_bCancelled; }
    // Ends the edit as losing the focus does (reporting the text unless cancel or Esc); the editor
    // is gone afterwards.
    virtual void EndEdit(bool cancel = false) = 0;
    // Told the text and the parent's answer to the end-edit notification, after the report.
    std::function<void(int row, int column, const std::wstring& text, LRESULT answer)> onEnded;

protected:
    CKsCellEditor(int row, int column) : m_nRow(row), m_nColumn(column) {}
    // Destroys the editor window, then reports. Uses no member after the window is destroyed.
    void Finish(CWnd& self);
    // The text the edit ends with: the editor's own, unless an editor knows better.
    virtual std::wstring EndText(CWnd& self) const { return self.text(); }
    // Ends through a move of the focus to the list when the editor has it, so that the list (not
    // nobody) has the focus afterwards.
    void EndThroughFocus(CWnd& self, bool cancel);

    CListCtrl* m_pList = nullptr;
    int m_nRow;
    int m_nColumn;
    bool m_bCancelled = false;
    bool m_bEnding = false;
};

// The in-place text field.
class CKsInPlaceEdit : public CEdit, public CKsCellEditor {
    DECLARE_MESSAGE_MAP()
public:
    // text: what the field starts with.
    CKsInPlaceEdit(int row, int column, std::wstring text);

    // Creates the field over the cell with style added to a bordered, auto-scrolling multi-line
    // edit, with the list's font, the focus and all of the text selected. False (nothing created)
    // when the column does not exist or is narrower than 5 pixels.
    bool Create(CListCtrl& list, DWORD style);
    void EndEdit(bool cancel = false) override;

    bool EnterPressed() const { return m_bEnter; }
    // A window the focus may move to without ending the edit (a spin control beside the field).
    void SetCompanion(CWnd* companion) { m_hCompanion = companion ? companion->handle() : nullptr; }

    bool PreTranslateMessage(MSG& message) override;
    void PostNcDestroy() override { delete this; }

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void OnKillFocus(CWnd* newWindow);
    UINT OnGetDlgCode();
    // Widens the field to its text, up to 2 pixels short of the list's right edge.
    void FitToText();

private:
    std::wstring m_strInitial;
    bool m_bEnter = false;
    HWND m_hCompanion = nullptr;
};

// The in-place drop-down list.
class CKsInPlaceComboBox : public CComboBox, public CKsCellEditor {
    DECLARE_MESSAGE_MAP()
public:
    static constexpr int kDropRows = 22;

    CKsInPlaceComboBox(int row, int column);

    // Creates the list over the cell, reaching 22 rows below it, with style plus a vertical scroll
    // bar that stays, a selection field as high as a row, the drop-down as wide as the column, the
    // list's font and the focus. False (nothing created) when the column does not exist or is
    // narrower than 10 pixels. The caller adds the entries and selects one. A drop-down list
    // (CBS_DROPDOWNLIST) that ends with no entry selected reports the cell's text as it was.
    bool Create(CListCtrl& list, DWORD style);
    void EndEdit(bool cancel = false) override;

    bool PreTranslateMessage(MSG& message) override;
    void PostNcDestroy() override { delete this; }

protected:
    void OnCloseUp();
    void OnKillFocus(CWnd* newWindow);
    std::wstring EndText(CWnd& self) const override;

private:
    std::wstring m_strCellText;  // the cell's text when the list opened
};

// The editor open on a list, if any.
CKsCellEditor* FindCellEditor(const CListCtrl& list);
// Ends the editor open on the list; true when none is open afterwards (a parent that refused the
// text may have opened it again).
bool EndCellEdit(CListCtrl& list, bool cancel = false);
// The left edge of a column in the unscrolled row, summing the widths of the columns shown before
// it (byDisplayOrder) or of the columns with a lower index.
int ColumnOffset(const CListCtrl& list, int column, bool byDisplayOrder);
