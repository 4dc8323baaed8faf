#include "module/controls/sh_list_ctrl.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CSHListCtrl, CListCtrl)
ON_WM_CREATE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
ON_WM_MOUSEMOVE()
ON_WM_PAINT()
ON_NOTIFY(HDN_ENDTRACK, 0, &CSHListCtrl::OnHeaderEndTrack)
ON_MESSAGE(WM_GETDLGCODE, &CSHListCtrl::OnGetDlgCodeMessage)
END_MESSAGE_MAP()

namespace {

bool isAlive(HWND h) { return host::ui::desktop().isAlive(h); }
COLORREF sys(int index) { return host::ui::sysColor(index); }

bool isMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK; }

}  // namespace

// ---- attaching

void CSHListCtrl::PreSubclassWindow() { Attach(); }

int CSHListCtrl::OnCreate(CREATESTRUCT* params) {
    const int result = CListCtrl::OnCreate(params);
    if (result != -1) Attach();
    return result;
}

void CSHListCtrl::Attach() {
    // Report view; the list edits its cells itself, not the platform's labels.
    modifyStyle(LVS_TYPEMASK | LVS_EDITLABELS, LVS_REPORT);
    setExtendedStyle(extendedStyle() | LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP);
    if (!m_toolTip.isWindow()) {
        m_toolTip.create(this);
        m_toolTip.activate(true);
    }
    if (!m_titleTip.isWindow()) m_titleTip.Create(this);
}

// ---- columns and the current cell

int CSHListCtrl::FocusedRow() const { return nextItem(-1, LVNI_FOCUSED); }

int CSHListCtrl::DisplayPosition(int column) const {
    const std::vector<int> order = columnOrderArray();
    const auto it = std::find(order.begin(), order.end(), column);
    return it == order.end() ? -1 : static_cast<int>(it - order.begin());
}

int CSHListCtrl::ColumnIndex(int position) const {
    const CHeaderCtrl* header = headerCtrl();
    return header ? header->orderToIndex(position) : position;
}

void CSHListCtrl::MakeColumnVisible(int position) {
    const int column = ColumnIndex(position);
    if (position < 0 || column < 0) return;
    const int left = ColumnOffset(*this, column, true) - scrollX();
    if (left < 0 || left + columnWidth(column) > clientRect().right) scroll(left, 0);
}

void CSHListCtrl::MoveCurrentColumn(int position) {
    m_nCurColumn = position;
    MakeColumnVisible(position);
    invalidate();  // the focused row shows the new current cell
}

void CSHListCtrl::SetHighlight(bool on) {
    m_bHighlight = on;
    if (isWindow()) invalidate();
}

void CSHListCtrl::SendBeginEdit(int row, int column) {
    const std::wstring text = itemText(row, column);
    NMLVDISPINFO info;
    info.item.mask = 0x1;  // LVIF_TEXT
    info.item.item = row;
    info.item.subItem = column;
    info.item.text = text.c_str();
    info.item.textMax = static_cast<int>(text.size());
    host::ui::notifyParent(*handle(), info.hdr, LVN_BEGINLABELEDIT);
}

// ---- editors

CSHInPlaceEdit* CSHListCtrl::EditCell(int row, int column, DWORD style) {
    if (!isWindow() || row < 0 || row >= itemCount() || !EndCellEdit(*this)) return nullptr;
    auto* edit = new CSHInPlaceEdit(row, column, itemText(row, column));
    if (!edit->Create(*this, style)) {
        delete edit;
        return nullptr;
    }
    return edit;
}

CSHInPlaceComboBox* CSHListCtrl::ShowCellList(int row, int column, DWORD style) {
    if (!isWindow() || row < 0 || row >= itemCount() || !EndCellEdit(*this)) return nullptr;
    auto* list = new CSHInPlaceComboBox(row, column);
    if (!list->Create(*this, style)) {
        delete list;
        return nullptr;
    }
    return list;
}

// ---- mouse

void CSHListCtrl::OnLButtonDown(UINT, CPoint point) {
    LVHITTESTINFO hit;
    hit.pt = point;
    subItemHitTest(hit);
    const int previousColumn = m_nCurColumn;
    const bool rowHadFocus = hit.item >= 0 && itemState(hit.item, LVIS_FOCUSED) != 0;
    m_nCurColumn = hit.subItem >= 0 ? DisplayPosition(hit.subItem) : -1;
    MakeColumnVisible(m_nCurColumn);

    const HWND self = handle();
    if (hit.item < 0) {
        // Below the rows: the parent hears of the click; the selection stays.
        setFocus();
        if (!isAlive(self)) return;
        NMITEMACTIVATE click;
        click.item = -1;
        click.subItem = hit.subItem;
        click.action = point;
        host::ui::notifyParent(*self, click.hdr, NM_CLICK);
        return;
    }
    if (m_bSingleClickEdit) {
        m_bHighlight = false;
        Default();
        if (isAlive(self)) SendBeginEdit(hit.item, hit.subItem);
        return;
    }
    Default();
    const bool onLabel = hit.subItem != 0 || (hit.flags & LVHT_ONITEMLABEL);
    if (isAlive(self) && rowHadFocus && m_nCurColumn == previousColumn && onLabel) SendBeginEdit(hit.item, hit.subItem);
}

void CSHListCtrl::OnLButtonDblClk(UINT, CPoint point) {
    LVHITTESTINFO hit;
    hit.pt = point;
    subItemHitTest(hit);
    if (hit.item < 0 || hit.subItem < 0 || itemState(hit.item, LVIS_FOCUSED) == 0 || DisplayPosition(hit.subItem) != m_nCurColumn)
        return;  // any other double click is ignored
    const HWND self = handle();
    SendBeginEdit(hit.item, hit.subItem);
    if (isAlive(self)) Default();
}

void CSHListCtrl::OnHScroll(UINT, UINT, CWnd*) {
    if (CWnd::focus() != this) setFocus();  // an open editor ends before its cell moves
    if (isWindow()) Default();
}

void CSHListCtrl::OnVScroll(UINT, UINT, CWnd*) {
    if (CWnd::focus() != this) setFocus();
    if (isWindow()) Default();
}

void CSHListCtrl::OnMouseMove(UINT flags, CPoint point) {
    if (!(flags & (MK_LBUTTON | MK_RBUTTON))) {
        LVHITTESTINFO hit;
        hit.pt = point;
        subItemHitTest(hit);
        if (hit.item >= 0 && hit.subItem == 0 && hit.item < static_cast<int>(m_rowTips.size()) &&
            !m_rowTips[static_cast<std::size_t>(hit.item)].empty()) {
            if (auto label = itemRect(hit.item, LVIR_LABEL)) m_titleTip.Show(*label, m_rowTips[static_cast<std::size_t>(hit.item)]);
        }
    }
    Default();
}

// ---- keyboard

LRESULT CSHListCtrl::OnGetDlgCodeMessage(WPARAM key, LPARAM) {
    // Enter moves to the next cell and edits it, so the dialog around must not take it.
    LRESULT code = Default();
    if (key == VK_RETURN) code |= DLGC_WANTALLKEYS;
    return code;
}

void CSHListCtrl::OnKeyDown(UINT key, UINT, UINT) {
    m_titleTip.Hide();
    if (m_bSingleClickEdit) m_bHighlight = true;
    const int last = columnCount() - 1;
    switch (key) {
    case VK_RIGHT: MoveCurrentColumn(std::min(m_nCurColumn + 1, last)); return;
    case VK_LEFT: MoveCurrentColumn(std::max(m_nCurColumn - 1, -1)); return;
    case VK_RETURN: {
        MoveCurrentColumn(std::min(m_nCurColumn + 1, last));
        const int row = FocusedRow();
        if (m_nCurColumn >= 0 && row >= 0) SendBeginEdit(row, ColumnIndex(m_nCurColumn));
        return;
    }
    case VK_F2: {
        const HWND self = handle();
        const int row = FocusedRow();
        if (m_nCurColumn >= 0 && row >= 0) SendBeginEdit(row, ColumnIndex(m_nCurColumn));
        if (isAlive(self)) Default();
        return;
    }
    default:
        if (const MSG* m = host::ui::desktop().currentMessage(); m && m_toolTip.isWindow()) m_toolTip.relayEvent(*m);
        Default();
    }
}

bool CSHListCtrl::PreTranslateMessage(MSG& m) {
    // The header tooltips hear of the mouse over the list and its header.
    if (isMouseMessage(m.id) && m_toolTip.isWindow()) m_toolTip.relayEvent(m);
    return CListCtrl::PreTranslateMessage(m);
}

// ---- painting

void CSHListCtrl::OnPaint() {
    Default();
    const int row = FocusedRow();
    const int column = ColumnIndex(m_nCurColumn);
    if (!m_bHighlight || row < 0 || m_nCurColumn < 0 || column < 0) return;
    const auto cell = column == 0 ? itemRect(row, LVIR_LABEL) : subItemRect(row, column, LVIR_BOUNDS);
    if (!cell) return;
    CPaintDC dc(*this);
    dc.fillSolidRect(*cell, sys(host::ui::kColorBtnFace));
    const int inset = 2 * host::ui::textWidth(font(), L" ");
    CRect text = cell->deflated(inset, 0);
    dc.setBkMode(TRANSPARENT);
    dc.setTextColor(sys(host::ui::kColorBtnText));
    dc.drawText(itemText(row, column), text, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
    // A sunken double frame.
    dc.draw3dRect(*cell, sys(host::ui::kColorBtnShadow), sys(host::ui::kColorBtnFace));
    dc.draw3dRect(cell->deflated(1, 1), sys(host::ui::kColor3dDkShadow), sys(host::ui::kColorBtnHighlight));
}

void CSHListCtrl::SetRowHeight(int height) {
    m_nRowHeight = height;
    // An owner-drawn list asks for its row height once; tell it the new one.
    if (isWindow() && (style() & LVS_OWNERDRAWFIXED)) setRowHeight(height);
}

void CSHListCtrl::MeasureItem(MEASUREITEMSTRUCT& item) { item.itemHeight = static_cast<UINT>(m_nRowHeight); }

void CSHListCtrl::DrawItem(DRAWITEMSTRUCT& item) {
    CDC& dc = *item.painter;
    const int row = static_cast<int>(item.itemId);
    const bool selected = (item.itemState & host::ui::kOdsSelected) != 0;
    dc.fillSolidRect(item.rcItem, sys(selected ? host::ui::kColorBtnFace : host::ui::kColorHighlight));
    const auto color = m_rowColors.find(row);
    dc.setTextColor(color != m_rowColors.end() ? color->second : RGB(0, 0, 0));
    dc.setBkMode(TRANSPARENT);
    for (int column = 0; column < std::min(m_nOwnerDrawColumns, columnCount()); ++column) {
        const auto cell = column == 0 ? itemRect(row, LVIR_LABEL) : subItemRect(row, column, LVIR_BOUNDS);
        if (!cell) continue;
        CRect box = *cell;
        dc.drawText(itemText(row, column).substr(0, 1024), box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}

// ---- tips

void CSHListCtrl::SetRowTip(int row, const std::wstring& text) {
    if (row < 0) return;
    if (static_cast<int>(m_rowTips.size()) <= row) m_rowTips.resize(static_cast<std::size_t>(row) + 1);
    m_rowTips[static_cast<std::size_t>(row)] = text;
}

bool CSHListCtrl::SetHeaderTip(int column, const std::wstring& text) {
    CHeaderCtrl* header = headerCtrl();
    const auto rect = header ? header->itemRect(column) : std::nullopt;
    if (!rect || !m_toolTip.isWindow()) return false;
    const auto id = static_cast<UINT_PTR>(column) + 1;
    if (m_headerTips.count(column)) m_toolTip.delTool(header, id);
    m_headerTips[column] = *rect;
    return m_toolTip.addTool(header, text, *rect, id);
}

void CSHListCtrl::OnHeaderEndTrack(NMHDR* hdr, LRESULT* result) {
    const auto* track = reinterpret_cast<NMHEADER*>(hdr);
    const int delta = track->width - columnWidth(track->item);
    const int resized = DisplayPosition(track->item);
    if (delta != 0 && resized >= 0) {
        // The resized column's tool grows or shrinks, the ones shown after it move.
        for (auto& [column, rect] : m_headerTips) {
            const int position = DisplayPosition(column);
            if (position == resized) rect.right += delta;
            else if (position > resized) rect = rect.offset(delta, 0);
            else continue;
            m_toolTip.setToolRect(headerCtrl(), static_cast<UINT_PTR>(column) + 1, rect);
        }
    }
    *result = Default();  // the parent hears of it as well
}
