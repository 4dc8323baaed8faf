#pragma once
// CKs_Listctrl: PlanBase's grid list. A report list whose cells each have a type: an editable cell
// (type 0) opens the in-place text field when clicked, any other type (5: a cell the user cannot
// edit) does not. The list's type (SetListCtrlType) is a set of bits; the crossing table's 65 is a
// grid with lines whose cells are edited in place.
//
// Editing is reported to the list's parent as a label edit of the cell: LVN_BEGINLABELEDIT before
// the field opens (a non-zero answer refuses it) and LVN_ENDLABELEDIT with row, column and the
// text when it closes, unless the user pressed Esc. A non-zero answer to the end makes the text
// the cell's; a parent that refuses the text may open the cell again with EditCell(row, column,
// text) from its handler, which keeps the user in that cell.

#include <map>
#include <optional>
#include <string>
#include <utility>

#include "addon/planbase/ui/inplace_editors.h"
#include "host/ui/classic_names.h"

class CKs_Listctrl : public CListCtrl {
    DECLARE_MESSAGE_MAP()
public:
    enum CellType { kCellEdit = 0, kCellReadOnly = 5 };
    // Bits of the list type.
    enum ListType {
        kTypeGridLines = 0x01,     // lines between rows and columns
        kTypeFullRowSelect = 0x02, // a click selects the whole row
        kTypeCellEdit = 0x40,      // cells of type 0 are edited in place
    };

    void SetListCtrlType(int type);
    int GetListCtrlType() const { return m_nListType; }
    void SetRowHeight(int height);

    // A cell without a type set is of type 5.
    void SetCellType(int row, int column, int type);
    int GetCellType(int row, int column) const;
    // Removes every row and the types of their cells.
    void DeleteAllItems();

    // Opens the text field on an editable cell with the cell's text, or with text. None when the
    // cell does not exist or is not editable, the list does not edit cells, the parent refuses, or
    // the open editor could not be closed (its text was refused and it was opened again).
    CKsInPlaceEdit* EditCell(int row, int column, std::optional<std::wstring> text = std::nullopt);
    // Closes the open editor as losing the focus does (cancel: as Esc does).
    void EndEdit(bool cancel = false) { EndCellEdit(*this, cancel); }
    bool IsEditing() const { return FindCellEditor(*this) != nullptr; }
    // Row and column of the open editor.
    std::optional<std::pair<int, int>> GetEditingCell() const;

    void PreSubclassWindow() override;

protected:
    int OnCreate(CREATESTRUCT* params);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnLButtonDblClk(UINT flags, CPoint point);
    void OnHScroll(UINT code, UINT pos, CWnd* scrollBar);
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar);

private:
    void Attach();
    void ClickCell(CPoint point);

    int m_nListType = kTypeGridLines | kTypeFullRowSelect;
    std::map<std::pair<int, int>, int> m_cellTypes;
};
