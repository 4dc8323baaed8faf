#include "addon/planbase/ui/ks_listctrl.h"

BEGIN_MESSAGE_MAP(CKs_Listctrl, CListCtrl)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

void CKs_Listctrl::PreSubclassWindow() { Attach(); }

int CKs_Listctrl::OnCreate(CREATESTRUCT* params) {
    const int result = CListCtrl::OnCreate(params);
    if (result != -1) Attach();
    return result;
}

void CKs_Listctrl::Attach() {
    // The list edits cells itself; the platform's label editing would edit column 0 only.
    modifyStyle(LVS_TYPEMASK | LVS_EDITLABELS, LVS_REPORT);
    SetListCtrlType(m_nListType);
}

void CKs_Listctrl::SetListCtrlType(int type) {
    m_nListType = type;
    if (!isWindow()) return;
    DWORD ex = extendedStyle() & ~(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
    if (type & kTypeGridLines) ex |= LVS_EX_GRIDLINES;
    if (type & kTypeFullRowSelect) ex |= LVS_EX_FULLROWSELECT;
    setExtendedStyle(ex);
    if (!(type & kTypeCellEdit)) EndEdit(true);
}

void CKs_Listctrl::SetRowHeight(int height) { setRowHeight(height); }

void CKs_Listctrl::SetCellType(int row, int column, int type) { m_cellTypes[{row, column}] = type; }

int CKs_Listctrl::GetCellType(int row, int column) const {
    const auto it = m_cellTypes.find({row, column});
    return it == m_cellTypes.end() ? kCellReadOnly : it->second;
}

void CKs_Listctrl::DeleteAllItems() {
    EndEdit(true);
    deleteAllItems();
    m_cellTypes.clear();
}

CKsInPlaceEdit* CKs_Listctrl::EditCell(int row, int column, std::optional<std::wstring> text) {
    if (!isWindow() || !(m_nListType & kTypeCellEdit) || row < 0 || row >= itemCount() || column < 0 ||
        column >= columnCount() || GetCellType(row, column) != kCellEdit)
        return nullptr;
    if (!EndCellEdit(*this)) return nullptr;  // the open one stays: its text was refused
    const std::wstring cellText = itemText(row, column);
    NMLVDISPINFO info;
    info.item.mask = 0x1;  // LVIF_TEXT
    info.item.item = row;
    info.item.subItem = column;
    info.item.text = cellText.c_str();
    info.item.textMax = static_cast<int>(cellText.size());
    const HWND self = handle();
    if (host::ui::notifyParent(*self, info.hdr, LVN_BEGINLABELEDIT) != 0 || !host::ui::desktop().isAlive(self)) return nullptr;
    auto* edit = new CKsInPlaceEdit(row, column, text ? *text : cellText);
    edit->onEnded = [this](int r, int c, const std::wstring& t, LRESULT accepted) {
        if (accepted) setItemText(r, c, t);
    };
    if (!edit->Create(*this, 0)) {
        delete edit;
        return nullptr;
    }
    return edit;
}

std::optional<std::pair<int, int>> CKs_Listctrl::GetEditingCell() const {
    if (const CKsCellEditor* editor = FindCellEditor(*this)) return std::pair{editor->GetRow(), editor->GetColumn()};
    return std::nullopt;
}

void CKs_Listctrl::ClickCell(CPoint point) {
    LVHITTESTINFO hit;
    hit.pt = point;
    subItemHitTest(hit);
    const HWND self = handle();
    // Selection and focus first: the focus leaving an open editor ends it.
    Default();
    if (!host::ui::desktop().isAlive(self) || hit.item < 0 || hit.subItem < 0 || IsEditing()) return;
    if ((m_nListType & kTypeCellEdit) && GetCellType(hit.item, hit.subItem) == kCellEdit) EditCell(hit.item, hit.subItem);
}

void CKs_Listctrl::OnLButtonDown(UINT, CPoint point) { ClickCell(point); }

// A double click is a click on the cell: the first click's editor lost the focus to the list.
void CKs_Listctrl::OnLButtonDblClk(UINT, CPoint point) { ClickCell(point); }

void CKs_Listctrl::OnHScroll(UINT, UINT, CWnd*) {
    if (CWnd::focus() != this) setFocus();  // an open editor ends before its cell moves
    if (isWindow()) Default();
}

void CKs_Listctrl::OnVScroll(UINT, UINT, CWnd*) {
    if (CWnd::focus() != this) setFocus();
    if (isWindow()) Default();
}
