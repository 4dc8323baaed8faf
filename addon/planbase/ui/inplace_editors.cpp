#include "addon/planbase/ui/inplace_editors.h"

#include <utility>

namespace {

// The id of an editor window among the list's children (the list's header is 0).
constexpr int kEditorId = 0xEE01;
constexpr UINT kListItemText = 0x1;  // LVIF_TEXT

bool isAlive(HWND h) { return host::ui::desktop().isAlive(h); }

// The row's rectangle after the cell has been scrolled into view horizontally when it lay outside
// the client area; cellLeft receives the cell's left edge in client coordinates.
CRect rowWithCellInView(CListCtrl& list, int row, int offset, int& cellLeft) {
    list.ensureVisible(row, true);
    CRect bounds = list.itemRect(row, LVIR_BOUNDS).value_or(CRect{});
    const CRect client = list.clientRect();
    cellLeft = bounds.left + offset;
    if (cellLeft < 0 || cellLeft > client.right) {
        list.scroll(cellLeft, 0);
        bounds = list.itemRect(row, LVIR_BOUNDS).value_or(CRect{});
        cellLeft = bounds.left + offset;
    }
    return bounds;
}

bool cellExists(const CListCtrl& list, int row, int column, int minWidth) {
    return row >= 0 && row < list.itemCount() && column >= 0 && column < list.columnCount() &&
           list.columnWidth(column) >= minWidth;
}

}  // namespace

int ColumnOffset(const CListCtrl& list, int column, bool byDisplayOrder) {
    int offset = 0;
    if (byDisplayOrder) {
        for (int shown : list.columnOrderArray()) {
            if (shown == column) break;
            offset += list.columnWidth(shown);
        }
    } else {
        for (int c = 0; c < column; ++c) offset += list.columnWidth(c);
    }
    return offset;
}

CKsCellEditor* FindCellEditor(const CListCtrl& list) {
    for (CWnd* child : list.children())
        if (auto* editor = dynamic_cast<CKsCellEditor*>(child)) return editor;
    return nullptr;
}

bool EndCellEdit(CListCtrl& list, bool cancel) {
    if (CKsCellEditor* editor = FindCellEditor(list)) editor->EndEdit(cancel);
    return list.isWindow() && FindCellEditor(list) == nullptr;
}

// ---- CKsCellEditor

void CKsCellEditor::Finish(CWnd& self) {
    if (m_bEnding) return;
    m_bEnding = true;
    // Everything the report needs, taken before the window (and with it this object) goes.
    const HWND list = m_pList ? m_pList->handle() : nullptr;
    const int row = m_nRow;
    const int column = m_nColumn;
    const bool report = !m_bCancelled;
    const std::wstring text = EndText(self);
    const auto ended = std::move(onEnded);
    self.destroyWindow();
    if (!report || !isAlive(list)) return;
    NMLVDISPINFO info;
    info.item.mask = kListItemText;
    info.item.item = row;
    info.item.subItem = column;
    info.item.text = text.c_str();
    info.item.textMax = static_cast<int>(text.size());
    const LRESULT answer = host::ui::notifyParent(*list, info.hdr, LVN_ENDLABELEDIT);
    if (ended && isAlive(list)) ended(row, column, text, answer);
}

void CKsCellEditor::EndThroughFocus(CWnd& self, bool cancel) {
    if (m_bEnding) return;
    if (cancel) m_bCancelled = true;
    const HWND h = self.handle();
    if (CWnd::focus() == &self && m_pList && m_pList->isWindow()) m_pList->setFocus();
    if (!isAlive(h)) return;  // losing the focus ended it
    Finish(self);
}

// ---- CKsInPlaceEdit

BEGIN_MESSAGE_MAP(CKsInPlaceEdit, CEdit)
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_KILLFOCUS()
ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

CKsInPlaceEdit::CKsInPlaceEdit(int row, int column, std::wstring text)
    : CKsCellEditor(row, column), m_strInitial(std::move(text)) {}

bool CKsInPlaceEdit::Create(CListCtrl& list, DWORD style) {
    if (!cellExists(list, m_nRow, m_nColumn, 5)) return false;
    int cellLeft = 0;
    const CRect row = rowWithCellInView(list, m_nRow, ColumnOffset(list, m_nColumn, true), cellLeft);
    const CRect client = list.clientRect();
    CRect rect{cellLeft + 4, row.top, cellLeft + 4 + list.columnWidth(m_nColumn) - 3, row.bottom};
    if (rect.right > client.right) rect.right = client.right;
    if (!create(style | WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL | ES_MULTILINE, rect, &list, kEditorId)) return false;
    m_pList = &list;
    setFont(list.font());
    setText(m_strInitial);
    FitToText();
    setFocus();
    if (isWindow()) setSel(0, -1);
    return true;  // from here on the window owns this object
}

void CKsInPlaceEdit::FitToText() {
    if (!m_pList || !isWindow()) return;
    const std::wstring shown = text().empty() ? std::wstring(L" ") : text();
    const int width = host::ui::textWidth(m_pList->font(), shown);
    CRect rect = rectInParent();
    if (width <= rect.width()) return;
    const int limit = m_pList->clientRect().right - 2;
    const int right = std::min(rect.left + width + 5, limit);
    if (right <= rect.right) return;
    rect.right = right;
    moveWindow(rect);
}

void CKsInPlaceEdit::EndEdit(bool cancel) { EndThroughFocus(*this, cancel); }

bool CKsInPlaceEdit::PreTranslateMessage(MSG& m) {
    // These keys belong to the field, not to the dialog around the list (Enter would press its
    // default button, Esc close it, Tab move on).
    if (m.id == WM_KEYDOWN && m.window == handle()) {
        const auto key = static_cast<UINT>(m.wParam);
        if (key == VK_RETURN || key == VK_DELETE || key == VK_ESCAPE || key == VK_TAB || GetKeyState(VK_CONTROL) < 0) {
            host::ui::Desktop& d = host::ui::desktop();
            d.translate(m);
            d.dispatch(m);
            return true;
        }
    }
    return false;
}

void CKsInPlaceEdit::OnKeyDown(UINT key, UINT, UINT) {
    if (key == VK_ESCAPE || key == VK_RETURN) {
        if (key == VK_ESCAPE) m_bCancelled = true;
        else m_bEnter = true;
        if (m_pList) m_pList->setFocus();  // ends the edit (this object is gone afterwards)
        return;
    }
    Default();
}

void CKsInPlaceEdit::OnChar(UINT ch, UINT, UINT) {
    if (ch == L'\r' || ch == 0x1B) return;  // taken at key down
    const HWND h = handle();
    Default();
    if (isAlive(h)) FitToText();
}

void CKsInPlaceEdit::OnKillFocus(CWnd* newWindow) {
    const HWND h = handle();
    Default();
    if (!isAlive(h)) return;
    if (newWindow && m_hCompanion && newWindow->handle() == m_hCompanion) return;
    Finish(*this);
}

UINT CKsInPlaceEdit::OnGetDlgCode() { return static_cast<UINT>(Default()) | DLGC_WANTALLKEYS; }

// ---- CKsInPlaceComboBox

BEGIN_MESSAGE_MAP(CKsInPlaceComboBox, CComboBox)
ON_CONTROL_REFLECT(CBN_CLOSEUP, &CKsInPlaceComboBox::OnCloseUp)
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

CKsInPlaceComboBox::CKsInPlaceComboBox(int row, int column) : CKsCellEditor(row, column) {}

bool CKsInPlaceComboBox::Create(CListCtrl& list, DWORD style) {
    if (!cellExists(list, m_nRow, m_nColumn, 10)) return false;
    int cellLeft = 0;
    const CRect row = rowWithCellInView(list, m_nRow, ColumnOffset(list, m_nColumn, false), cellLeft);
    const CRect client = list.clientRect();
    const int width = list.columnWidth(m_nColumn);
    CRect rect{cellLeft, row.top, cellLeft + width, row.bottom + kDropRows * row.height()};
    if (rect.right > client.right) rect.right = client.right;
    if (!create(style | WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DISABLENOSCROLL, rect, &list, kEditorId)) return false;
    m_pList = &list;
    m_strCellText = list.itemText(m_nRow, m_nColumn);
    setFont(list.font());
    setItemHeight(row.height());
    setDroppedWidth(width);
    setFocus();
    return true;  // from here on the window owns this object
}

void CKsInPlaceComboBox::EndEdit(bool cancel) { EndThroughFocus(*this, cancel); }

std::wstring CKsInPlaceComboBox::EndText(CWnd& self) const {
    // A drop-down list shows no text when the cell's value is none of its entries (a value from
    // another standard): the user chose nothing, and the cell keeps what it held.
    if ((style() & 0x3) == CBS_DROPDOWNLIST && curSel() < 0) return m_strCellText;
    return self.text();
}

bool CKsInPlaceComboBox::PreTranslateMessage(MSG& m) {
    if (m.id == WM_KEYDOWN && m.window == handle() && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
        if (m.wParam == VK_ESCAPE) m_bCancelled = true;
        if (m_pList) m_pList->setFocus();  // ends the edit
        return true;
    }
    return false;
}

void CKsInPlaceComboBox::OnCloseUp() {
    // The user picked (or dismissed the list): the edit is over.
    if (CWnd::focus() == this && m_pList) m_pList->setFocus();
}

void CKsInPlaceComboBox::OnKillFocus(CWnd*) {
    const HWND h = handle();
    Default();
    if (isAlive(h)) Finish(*this);
}
