#include "host/ui/list_view.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "host/ui/desktop.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"

namespace host::ui {

using namespace ids;

namespace {

constexpr int kScrollBar = 17;

// The edit a list view opens over an item's label: Enter keeps the text, Esc drops it, losing the
// focus keeps it.
class LabelEdit : public Edit {
    UI_DECLARE_MESSAGE_MAP()
public:
    explicit LabelEdit(NativeWindow* list) : list_(list) {}
    bool PreTranslateMessage(Message& m) override {
        if (m.id == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
            finish(m.wParam == VK_RETURN);
            return true;
        }
        return false;
    }
    void PostNcDestroy() override { delete this; }

protected:
    void OnKillFocus(Window*) { finish(true); }

private:
    void finish(bool commit) {
        if (auto* lv = desktop().isAlive(list_) ? list_->behaviorAs<ListViewBehavior>() : nullptr) lv->endLabelEdit(*list_, commit);
    }
    NativeWindow* list_;
};

UI_BEGIN_MESSAGE_MAP(LabelEdit, Edit)
mm::focus<&LabelEdit::OnKillFocus>(WM_KILLFOCUS),
UI_END_MESSAGE_MAP()

class HeaderBehavior : public WindowBehavior {
public:
    void paint(NativeWindow& self, Painter& p) override {
        auto* lv = self.parent ? self.parent->behaviorAs<ListViewBehavior>() : nullptr;
        if (!lv) return;
        const int h = self.clientSize().cy;
        p.setBkMode(TRANSPARENT);
        p.setTextColor(sysColor(kColorBtnText));
        for (int pos = 0; pos < static_cast<int>(lv->order.size()); ++pos) {
            const int col = lv->order[static_cast<std::size_t>(pos)];
            const auto& c = lv->columns[static_cast<std::size_t>(col)];
            const int left = lv->columnLeft(col) - lv->scrollX;
            const Rect r{left, 0, left + c.width, h};
            p.fillSolidRect(r, sysColor(kColorBtnFace));
            p.draw3dRect(r, sysColor(kColorBtnHighlight), sysColor(kColorBtnShadow));
            Rect text = r.deflated(6, 0);
            const std::uint32_t align = c.format == LVCFMT_CENTER ? DT_CENTER : c.format == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
            p.drawText(c.text, text, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
        }
    }
    LResult defaultProc(NativeWindow& self, const Message& m) override {
        if (m.id == WM_NCHITTEST) return HTCLIENT;
        return WindowBehavior::defaultProc(self, m);
    }
};

}  // namespace

std::unique_ptr<WindowBehavior> makeHeaderBehavior() { return std::make_unique<HeaderBehavior>(); }
std::unique_ptr<Window> makeHeaderWrapper() { return std::make_unique<HeaderCtrl>(); }

// ---- behaviour

void ListViewBehavior::created(NativeWindow& self) {
    CreateParams p;
    p.className = L"Header";
    p.style = WS_CHILD | ((self.style & LVS_NOCOLUMNHEADER) ? 0 : WS_VISIBLE);
    p.parent = &self;
    p.id = 0;
    header = desktop().createWindow(p, *findWindowClass(L"Header"), nullptr);
    header->rect = {0, 0, self.clientSize().cx, headerHeight(self)};
}

int ListViewBehavior::headerHeight(const NativeWindow& self) const {
    if ((self.style & LVS_NOCOLUMNHEADER) || (self.style & LVS_TYPEMASK) != LVS_REPORT) return 0;
    return metricsOf(self.effectiveFont()).height + 8;
}

int ListViewBehavior::rowHeight(NativeWindow& self) {
    if (fixedRowHeight > 0) return fixedRowHeight;
    if ((self.style & LVS_OWNERDRAWFIXED) && self.parent) {
        if (measuredRowHeight == 0) {
            MeasureItem mi;
            mi.ctlType = kOdtListView;
            mi.ctlId = static_cast<std::uint32_t>(self.id);
            mi.itemHeight = static_cast<std::uint32_t>(metricsOf(self.effectiveFont()).height + 4);
            desktop().send(self.parent, WM_MEASUREITEM, static_cast<WParam>(self.id), reinterpret_cast<LParam>(&mi));
            measuredRowHeight = std::max(1, static_cast<int>(mi.itemHeight));
        }
        return measuredRowHeight;
    }
    return metricsOf(self.effectiveFont()).height + 4;
}

int ListViewBehavior::totalWidth() const {
    int w = 0;
    for (const auto& c : columns) w += c.width;
    return w;
}

int ListViewBehavior::columnLeft(int column) const {
    int x = 0;
    for (int col : order) {
        if (col == column) return x;
        x += columns[static_cast<std::size_t>(col)].width;
    }
    return x;
}

int ListViewBehavior::columnAt(int x) const {
    int left = 0;
    for (int col : order) {
        const int w = columns[static_cast<std::size_t>(col)].width;
        if (x >= left && x < left + w) return col;
        left += w;
    }
    return -1;
}

Insets ListViewBehavior::insets(const NativeWindow& self) const {
    Insets in = WindowBehavior::insets(self);
    auto& me = const_cast<NativeWindow&>(self);
    auto* lv = const_cast<ListViewBehavior*>(this);
    const int w = self.rect.width() - in.left - in.right;
    const int h = self.rect.height() - in.top - in.bottom;
    const int rowH = lv->rowHeight(me);
    const int rowsH = static_cast<int>(items.size()) * rowH;
    bool v = rowsH > h - headerHeight(self);
    bool hz = totalWidth() > w - (v ? kScrollBar : 0);
    if (hz && !v) v = rowsH > h - headerHeight(self) - kScrollBar;
    if (v && !(self.style & WS_VSCROLL)) in.right += kScrollBar;
    if (hz && !(self.style & WS_HSCROLL)) in.bottom += kScrollBar;
    return in;
}

int ListViewBehavior::perPage(NativeWindow& self) {
    const int h = self.clientSize().cy - headerHeight(self);
    return std::max(0, h / rowHeight(self));
}

bool ListViewBehavior::changeState(NativeWindow& self, int item, std::uint32_t state, std::uint32_t mask) {
    if (item < 0 || item >= static_cast<int>(items.size())) return false;
    Item& it = items[static_cast<std::size_t>(item)];
    const std::uint32_t now = (it.state & ~mask) | (state & mask);
    if (now == it.state) return true;
    ListViewNotify n;
    n.item = item;
    n.newState = now;
    n.oldState = it.state;
    n.changed = 0x8;  // LVIF_STATE
    n.param = it.data;
    if (notifyParent(self, n.hdr, LVN_ITEMCHANGING) != 0) return false;
    if (item >= static_cast<int>(items.size())) return false;
    items[static_cast<std::size_t>(item)].state = now;
    desktop().changed(&self, Change::Content);
    ListViewNotify done = n;
    notifyParent(self, done.hdr, LVN_ITEMCHANGED);
    return true;
}

void ListViewBehavior::scrollBy(NativeWindow& self, int dx, int dy) {
    const Size cs = self.clientSize();
    scrollX = std::clamp(scrollX + dx, 0, std::max(0, totalWidth() - cs.cx));
    const int rowH = rowHeight(self);
    int lines = dy / rowH;
    if (dy % rowH) lines += dy > 0 ? 1 : -1;
    topIndex = std::clamp(topIndex + lines, 0, std::max(0, static_cast<int>(items.size()) - perPage(self)));
    if (header) header->rect = {0, 0, cs.cx, headerHeight(self)};
    desktop().changed(&self, Change::Content);
}

void ListViewBehavior::clickAt(NativeWindow& self, Point p, bool right, bool dbl) {
    Desktop& d = desktop();
    d.setFocus(&self);
    if (!d.isAlive(&self)) return;
    ListViewHitTest info;
    info.pt = p;
    const int rowH = rowHeight(self);
    const int hh = headerHeight(self);
    int item = -1;
    if (p.y >= hh) {
        const int row = topIndex + (p.y - hh) / rowH;
        if (row < static_cast<int>(items.size())) item = row;
    }
    const int col = columnAt(p.x + scrollX);
    const bool fullRow = exStyle & LVS_EX_FULLROWSELECT;
    const bool onLabel = item >= 0 && col >= 0 && (col == 0 || fullRow);
    const int hit = onLabel ? item : -1;
    const bool wasSelectedFocused = hit >= 0 && (items[static_cast<std::size_t>(hit)].state & (LVIS_SELECTED | LVIS_FOCUSED)) == (LVIS_SELECTED | LVIS_FOCUSED);
    if (hit >= 0) {
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (i != hit && (items[static_cast<std::size_t>(i)].state & (LVIS_SELECTED | LVIS_FOCUSED)))
                changeState(self, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
        changeState(self, hit, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        selectionMark = hit;
    } else if (!right) {
        for (int i = 0; i < static_cast<int>(items.size()); ++i) changeState(self, i, 0, LVIS_SELECTED);
    }
    if (!d.isAlive(&self)) return;
    ItemActivateNotify n;
    n.item = item;
    n.subItem = std::max(col, 0);
    n.action = p;
    notifyParent(self, n.hdr, right ? NM_RCLICK : dbl ? NM_DBLCLK : NM_CLICK);
    if (!right && !dbl && wasSelectedFocused && (self.style & LVS_EDITLABELS) && col == 0 && d.isAlive(&self)) editLabel(self, hit);
}

Edit* ListViewBehavior::editLabel(NativeWindow& self, int item) {
    Desktop& d = desktop();
    if (item < 0 || item >= static_cast<int>(items.size())) return nullptr;
    if (labelEdit) endLabelEdit(self, true);
    Item& it = items[static_cast<std::size_t>(item)];
    ListViewDisplayInfo info;
    info.item.item = item;
    info.item.subItem = 0;
    const std::wstring text = it.texts.empty() ? std::wstring() : it.texts[0];
    info.item.text = text.c_str();
    info.item.textMax = static_cast<int>(text.size());
    info.item.param = it.data;
    if (notifyParent(self, info.hdr, LVN_BEGINLABELEDIT) != 0 || !d.isAlive(&self)) return nullptr;
    const int hh = headerHeight(self);
    const int top = hh + (item - topIndex) * rowHeight(self);
    const int left = columnLeft(0) - scrollX;
    const int width = columns.empty() ? 0 : columns[0].width;
    auto* edit = new LabelEdit(&self);
    if (!edit->create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, Rect{left, top, left + width, top + rowHeight(self)},
                      Window::fromHandle(&self), 1)) {
        delete edit;
        return nullptr;
    }
    labelEdit = edit->handle();
    labelEditItem = item;
    edit->setFont(self.effectiveFont());
    edit->setText(text);
    edit->setSel(0, -1);
    edit->setFocus();
    return edit;
}

void ListViewBehavior::endLabelEdit(NativeWindow& self, bool commit) {
    Desktop& d = desktop();
    if (!labelEdit || endingEdit) return;
    endingEdit = true;
    NativeWindow* edit = labelEdit;
    const int item = labelEditItem;
    const std::wstring text = d.isAlive(edit) ? edit->text : std::wstring();
    labelEdit = nullptr;
    labelEditItem = -1;
    ListViewDisplayInfo info;
    info.item.item = item;
    info.item.text = commit ? text.c_str() : nullptr;
    info.item.textMax = static_cast<int>(text.size());
    const LResult keep = notifyParent(self, info.hdr, LVN_ENDLABELEDIT);
    if (d.isAlive(&self) && commit && keep && item >= 0 && item < static_cast<int>(items.size())) {
        auto& texts = items[static_cast<std::size_t>(item)].texts;
        if (texts.empty()) texts.resize(1);
        texts[0] = text;
        d.changed(&self, Change::Content);
    }
    if (d.isAlive(edit)) d.destroyWindow(edit);
    if (d.isAlive(&self) && d.focus() == nullptr) d.setFocus(&self);
    endingEdit = false;
}

LResult ListViewBehavior::defaultProc(NativeWindow& self, const Message& m) {
    Desktop& d = desktop();
    switch (m.id) {
    case WM_LBUTTONDOWN: clickAt(self, pointFromLParam(m.lParam), false, false); return 0;
    case WM_RBUTTONDOWN: clickAt(self, pointFromLParam(m.lParam), true, false); return 0;
    case WM_LBUTTONDBLCLK: clickAt(self, pointFromLParam(m.lParam), false, true); return 0;
    case WM_SETFOCUS: {
        NotifyHeader n;
        notifyParent(self, n, NM_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS: {
        NotifyHeader n;
        notifyParent(self, n, NM_KILLFOCUS);
        return 0;
    }
    case WM_KEYDOWN: {
        ListViewKeyDown k;
        k.key = static_cast<std::uint16_t>(m.wParam);
        notifyParent(self, k.hdr, LVN_KEYDOWN);
        if (!d.isAlive(&self)) return 0;
        int focused = -1;
        for (int i = 0; i < static_cast<int>(items.size()); ++i)
            if (items[static_cast<std::size_t>(i)].state & LVIS_FOCUSED) focused = i;
        int next = focused;
        const int n = static_cast<int>(items.size());
        switch (m.wParam) {
        case VK_DOWN: next = std::min(n - 1, focused + 1); break;
        case VK_UP: next = std::max(0, focused - 1); break;
        case VK_HOME: next = 0; break;
        case VK_END: next = n - 1; break;
        case VK_F2:
            if (focused >= 0 && (self.style & LVS_EDITLABELS)) editLabel(self, focused);
            return 0;
        default: return WindowBehavior::defaultProc(self, m);
        }
        if (n > 0 && next != focused && next >= 0) {
            for (int i = 0; i < n; ++i)
                if (i != next) changeState(self, i, 0, LVIS_SELECTED | LVIS_FOCUSED);
            changeState(self, next, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            selectionMark = next;
        }
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const bool horz = m.id == WM_HSCROLL;
        const int line = horz ? 8 : rowHeight(self);
        const int page = horz ? self.clientSize().cx : perPage(self) * rowHeight(self);
        int delta = 0;
        switch (loWord(m.wParam)) {
        case SB_LINEUP: delta = -line; break;
        case SB_LINEDOWN: delta = line; break;
        case SB_PAGEUP: delta = -page; break;
        case SB_PAGEDOWN: delta = page; break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK: {
            const int pos = hiWord(m.wParam);
            delta = horz ? pos - scrollX : (pos - topIndex) * rowHeight(self);
            break;
        }
        case SB_TOP: delta = horz ? -scrollX : -topIndex * rowHeight(self); break;
        case SB_BOTTOM: delta = horz ? totalWidth() : static_cast<int>(items.size()) * rowHeight(self); break;
        default: break;
        }
        if (delta) scrollBy(self, horz ? delta : 0, horz ? 0 : delta);
        return 0;
    }
    case WM_NOTIFY: {
        // The header's notifications go on to the list's parent.
        auto* hdr = reinterpret_cast<NotifyHeader*>(m.lParam);
        if (hdr && hdr->from == header && self.parent) return d.send(self.parent, WM_NOTIFY, m.wParam, m.lParam);
        return 0;
    }
    case WM_SIZE:
    case WM_SETFONT:
        measuredRowHeight = 0;
        if (header) header->rect = {0, 0, self.clientSize().cx, headerHeight(self)};
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        return WindowBehavior::defaultProc(self, m);
    }
}

void ListViewBehavior::paint(NativeWindow& self, Painter& p) {
    const Size cs = self.clientSize();
    p.fillSolidRect({0, 0, cs.cx, cs.cy}, sysColor(kColorWindow));
    const int hh = headerHeight(self);
    const int rowH = rowHeight(self);
    const bool focused = desktop().focus() == &self;
    const bool showSel = focused || (self.style & LVS_SHOWSELALWAYS);
    const bool fullRow = exStyle & LVS_EX_FULLROWSELECT;
    const int last = std::min(static_cast<int>(items.size()), topIndex + perPage(self) + 1);
    Window* me = Window::fromHandle(&self);
    for (int i = topIndex; i < last; ++i) {
        const Item& it = items[static_cast<std::size_t>(i)];
        const int top = hh + (i - topIndex) * rowH;
        const Rect row{-scrollX, top, totalWidth() - scrollX, top + rowH};
        if ((self.style & LVS_OWNERDRAWFIXED) && self.parent) {
            DrawItem di;
            di.ctlType = kOdtListView;
            di.ctlId = static_cast<std::uint32_t>(self.id);
            di.itemId = static_cast<std::uint32_t>(i);
            di.itemAction = kOdaDrawEntire;
            di.itemState = ((it.state & LVIS_SELECTED) ? kOdsSelected : 0) | ((it.state & LVIS_FOCUSED) ? kOdsFocus : 0);
            di.hwndItem = &self;
            di.painter = &p;
            di.rcItem = row;
            di.itemData = static_cast<std::uintptr_t>(it.data);
            if (me) desktop().send(self.parent, WM_DRAWITEM, static_cast<WParam>(self.id), reinterpret_cast<LParam>(&di));
            continue;
        }
        const bool selected = showSel && (it.state & LVIS_SELECTED);
        for (int col : order) {
            const auto& c = columns[static_cast<std::size_t>(col)];
            const int left = columnLeft(col) - scrollX;
            const Rect cell{left, top, left + c.width, top + rowH};
            if (selected && (fullRow || col == 0)) p.fillSolidRect(cell, sysColor(kColorHighlight));
            p.setBkMode(TRANSPARENT);
            p.setTextColor(sysColor(selected && (fullRow || col == 0) ? kColorHighlightText : kColorWindowText));
            const std::wstring& text = static_cast<std::size_t>(col) < it.texts.size() ? it.texts[static_cast<std::size_t>(col)] : std::wstring();
            Rect box = cell.deflated(6, 0);
            const std::uint32_t align = c.format == LVCFMT_CENTER ? DT_CENTER : c.format == LVCFMT_RIGHT ? DT_RIGHT : DT_LEFT;
            p.drawText(text, box, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        }
        if (exStyle & LVS_EX_GRIDLINES) {
            p.selectPen(Pen{sysColor(kColorBtnFace), 1});
            p.moveTo({row.left, row.bottom - 1});
            p.lineTo({row.right, row.bottom - 1});
        }
    }
    if (exStyle & LVS_EX_GRIDLINES) {
        p.selectPen(Pen{sysColor(kColorBtnFace), 1});
        for (int col : order) {
            const int right = columnLeft(col) + columns[static_cast<std::size_t>(col)].width - scrollX - 1;
            p.moveTo({right, hh});
            p.lineTo({right, cs.cy});
        }
    }
}

// ---- HeaderCtrl

ListViewBehavior* HeaderCtrl::list() const {
    return handle() && handle()->parent ? handle()->parent->behaviorAs<ListViewBehavior>() : nullptr;
}
int HeaderCtrl::itemCount() const { return list() ? static_cast<int>(list()->columns.size()) : 0; }
std::optional<Rect> HeaderCtrl::itemRect(int column) const {
    auto* lv = list();
    if (!lv || column < 0 || column >= static_cast<int>(lv->columns.size())) return std::nullopt;
    const int left = lv->columnLeft(column) - lv->scrollX;
    return Rect{left, 0, left + lv->columns[static_cast<std::size_t>(column)].width, clientRect().height()};
}
int HeaderCtrl::orderToIndex(int position) const {
    auto* lv = list();
    if (!lv || position < 0 || position >= static_cast<int>(lv->order.size())) return -1;
    return lv->order[static_cast<std::size_t>(position)];
}

// ---- ListView

ListViewBehavior* ListView::state() const { return handle() ? handle()->behaviorAs<ListViewBehavior>() : nullptr; }

bool ListView::create(std::uint32_t style, const Rect& rect, Window* parent, int id) {
    return Window::create(L"ListView", L"", style, rect, parent, id);
}

int ListView::insertColumn(int column, std::wstring_view text, int format, int width) {
    auto* s = state();
    if (!s) return -1;
    const int n = static_cast<int>(s->columns.size());
    if (column < 0 || column > n) column = n;
    if (width < 0) width = 0;
    s->columns.insert(s->columns.begin() + column, ListViewBehavior::Column{std::wstring(text), width, format});
    for (int& o : s->order)
        if (o >= column) ++o;
    // A new column takes the display position of its index.
    s->order.insert(s->order.begin() + std::min(column, static_cast<int>(s->order.size())), column);
    for (auto& it : s->items)
        if (static_cast<int>(it.texts.size()) > column) it.texts.insert(it.texts.begin() + column, std::wstring());
    desktop().changed(handle(), Change::Content);
    return column;
}

bool ListView::deleteColumn(int column) {
    auto* s = state();
    if (!s || column < 0 || column >= static_cast<int>(s->columns.size())) return false;
    s->columns.erase(s->columns.begin() + column);
    std::erase(s->order, column);
    for (int& o : s->order)
        if (o > column) --o;
    for (auto& it : s->items)
        if (static_cast<int>(it.texts.size()) > column) it.texts.erase(it.texts.begin() + column);
    desktop().changed(handle(), Change::Content);
    return true;
}

int ListView::columnCount() const { return state() ? static_cast<int>(state()->columns.size()) : 0; }

int ListView::columnWidth(int column) const {
    auto* s = state();
    return s && column >= 0 && column < static_cast<int>(s->columns.size()) ? s->columns[static_cast<std::size_t>(column)].width : 0;
}

bool ListView::setColumnWidth(int column, int width) {
    auto* s = state();
    if (!s || column < 0 || column >= static_cast<int>(s->columns.size())) return false;
    s->columns[static_cast<std::size_t>(column)].width = std::max(0, width);
    desktop().changed(handle(), Change::Content);
    return true;
}

std::wstring ListView::columnText(int column) const {
    auto* s = state();
    return s && column >= 0 && column < static_cast<int>(s->columns.size()) ? s->columns[static_cast<std::size_t>(column)].text : std::wstring();
}

int ListView::columnFormat(int column) const {
    auto* s = state();
    return s && column >= 0 && column < static_cast<int>(s->columns.size()) ? s->columns[static_cast<std::size_t>(column)].format : 0;
}

bool ListView::setColumnOrderArray(const std::vector<int>& order) {
    auto* s = state();
    if (!s || order.size() != s->columns.size()) return false;
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 0; i < sorted.size(); ++i)
        if (sorted[i] != static_cast<int>(i)) return false;
    s->order = order;
    desktop().changed(handle(), Change::Content);
    return true;
}

std::vector<int> ListView::columnOrderArray() const { return state() ? state()->order : std::vector<int>{}; }

HeaderCtrl* ListView::headerCtrl() const {
    auto* s = state();
    return s ? dynamic_cast<HeaderCtrl*>(Window::fromHandle(s->header)) : nullptr;
}

int ListView::insertItem(int item, std::wstring_view text) {
    auto* s = state();
    if (!s) return -1;
    const int n = static_cast<int>(s->items.size());
    if (item < 0 || item > n) item = n;
    ListViewBehavior::Item it;
    it.texts.assign(std::max<std::size_t>(1, s->columns.size()), std::wstring());
    it.texts[0] = std::wstring(text);
    s->items.insert(s->items.begin() + item, std::move(it));
    if (s->selectionMark >= item) ++s->selectionMark;
    desktop().changed(handle(), Change::Content);
    return item;
}

bool ListView::deleteItem(int item) {
    auto* s = state();
    if (!s || item < 0 || item >= static_cast<int>(s->items.size())) return false;
    s->items.erase(s->items.begin() + item);
    if (s->selectionMark == item) s->selectionMark = -1;
    else if (s->selectionMark > item) --s->selectionMark;
    s->topIndex = std::clamp(s->topIndex, 0, std::max(0, static_cast<int>(s->items.size()) - 1));
    desktop().changed(handle(), Change::Content);
    return true;
}

bool ListView::deleteAllItems() {
    auto* s = state();
    if (!s) return false;
    s->items.clear();
    s->selectionMark = -1;
    s->topIndex = 0;
    desktop().changed(handle(), Change::Content);
    return true;
}

int ListView::itemCount() const { return state() ? static_cast<int>(state()->items.size()) : 0; }

bool ListView::setItemText(int item, int subItem, std::wstring_view text) {
    auto* s = state();
    if (!s || item < 0 || item >= static_cast<int>(s->items.size()) || subItem < 0 ||
        (subItem > 0 && subItem >= static_cast<int>(s->columns.size())))
        return false;
    auto& texts = s->items[static_cast<std::size_t>(item)].texts;
    if (static_cast<int>(texts.size()) <= subItem) texts.resize(static_cast<std::size_t>(subItem) + 1);
    texts[static_cast<std::size_t>(subItem)] = std::wstring(text);
    desktop().changed(handle(), Change::Content);
    return true;
}

std::wstring ListView::itemText(int item, int subItem) const {
    auto* s = state();
    if (!s || item < 0 || item >= static_cast<int>(s->items.size()) || subItem < 0) return {};
    const auto& texts = s->items[static_cast<std::size_t>(item)].texts;
    return subItem < static_cast<int>(texts.size()) ? texts[static_cast<std::size_t>(subItem)] : std::wstring();
}

bool ListView::setItemData(int item, LParam data) {
    auto* s = state();
    if (!s || item < 0 || item >= static_cast<int>(s->items.size())) return false;
    s->items[static_cast<std::size_t>(item)].data = data;
    return true;
}

LParam ListView::itemData(int item) const {
    auto* s = state();
    return s && item >= 0 && item < static_cast<int>(s->items.size()) ? s->items[static_cast<std::size_t>(item)].data : 0;
}

bool ListView::setItemState(int item, std::uint32_t st, std::uint32_t mask) {
    auto* s = state();
    if (!s) return false;
    if (item == -1) {
        bool ok = true;
        for (int i = 0; i < static_cast<int>(s->items.size()) && state(); ++i) ok = state()->changeState(*handle(), i, st, mask) && ok;
        return ok;
    }
    return s->changeState(*handle(), item, st, mask);
}

std::uint32_t ListView::itemState(int item, std::uint32_t mask) const {
    auto* s = state();
    return s && item >= 0 && item < static_cast<int>(s->items.size()) ? s->items[static_cast<std::size_t>(item)].state & mask : 0;
}

int ListView::nextItem(int start, std::uint32_t flags) const {
    auto* s = state();
    if (!s) return -1;
    for (int i = start + 1; i < static_cast<int>(s->items.size()); ++i) {
        const std::uint32_t st = s->items[static_cast<std::size_t>(i)].state;
        if ((flags & LVNI_SELECTED) && !(st & LVIS_SELECTED)) continue;
        if ((flags & LVNI_FOCUSED) && !(st & LVIS_FOCUSED)) continue;
        return i;
    }
    return -1;
}

int ListView::selectedCount() const {
    auto* s = state();
    if (!s) return 0;
    return static_cast<int>(std::count_if(s->items.begin(), s->items.end(), [](const auto& it) { return it.state & LVIS_SELECTED; }));
}

int ListView::selectionMark() const { return state() ? state()->selectionMark : -1; }
int ListView::setSelectionMark(int item) { return state() ? std::exchange(state()->selectionMark, item) : -1; }

std::optional<Rect> ListView::itemRect(int item, int code) const {
    auto* s = state();
    if (!s || item < 0 || item >= static_cast<int>(s->items.size())) return std::nullopt;
    const int rowH = s->rowHeight(*handle());
    const int top = s->headerHeight(*handle()) + (item - s->topIndex) * rowH;
    const Rect bounds{-s->scrollX, top, s->totalWidth() - s->scrollX, top + rowH};
    const int left0 = s->columnLeft(0) - s->scrollX;
    const Rect label{left0, top, left0 + (s->columns.empty() ? 0 : s->columns[0].width), top + rowH};
    switch (code) {
    case LVIR_BOUNDS: return bounds;
    case LVIR_ICON: return Rect{left0, top, left0, top + rowH};
    case LVIR_LABEL: return label;
    case LVIR_SELECTBOUNDS: return (s->exStyle & LVS_EX_FULLROWSELECT) ? bounds : label;
    default: return std::nullopt;
    }
}

std::optional<Rect> ListView::subItemRect(int item, int subItem, int code) const {
    auto* s = state();
    if (!s || subItem < 0 || subItem >= std::max(1, static_cast<int>(s->columns.size()))) return std::nullopt;
    // As the classic control does: sub-item 0's bounds are the whole row's.
    if (subItem == 0) return itemRect(item, code == LVIR_BOUNDS ? LVIR_BOUNDS : LVIR_LABEL);
    auto row = itemRect(item, LVIR_BOUNDS);
    if (!row) return std::nullopt;
    const int left = s->columnLeft(subItem) - s->scrollX;
    return Rect{left, row->top, left + s->columns[static_cast<std::size_t>(subItem)].width, row->bottom};
}

int ListView::hitTest(Point client, std::uint32_t* flags) const {
    ListViewHitTest info;
    info.pt = client;
    subItemHitTest(info);
    auto* s = state();
    const bool onLabel = info.item >= 0 && (info.subItem == 0 || (s && (s->exStyle & LVS_EX_FULLROWSELECT)));
    if (flags) *flags = onLabel ? LVHT_ONITEMLABEL : info.flags;
    return onLabel ? info.item : -1;
}

int ListView::subItemHitTest(ListViewHitTest& info) const {
    auto* s = state();
    info.item = -1;
    info.subItem = -1;
    info.flags = LVHT_NOWHERE;
    if (!s) return -1;
    const Size cs = handle()->clientSize();
    const int hh = s->headerHeight(*handle());
    const Point p = info.pt;
    if (p.x < 0 || p.x >= cs.cx || p.y < hh || p.y >= cs.cy) return -1;
    info.subItem = s->columnAt(p.x + s->scrollX);
    const int row = s->topIndex + (p.y - hh) / s->rowHeight(*handle());
    if (row >= static_cast<int>(s->items.size())) {
        info.flags = LVHT_NOWHERE | LVHT_BELOW;
        return -1;
    }
    if (info.subItem < 0) {
        info.flags = LVHT_NOWHERE | LVHT_TORIGHT;
        return -1;
    }
    info.item = row;
    info.flags = LVHT_ONITEMLABEL;
    return row;
}

bool ListView::scroll(int dx, int dy) {
    if (auto* s = state()) {
        s->scrollBy(*handle(), dx, dy);
        return true;
    }
    return false;
}

bool ListView::ensureVisible(int item, bool partialOk) {
    auto* s = state();
    if (!s || item < 0 || item >= static_cast<int>(s->items.size())) return false;
    const int page = std::max(1, s->perPage(*handle()));
    const int visibleRows = (handle()->clientSize().cy - s->headerHeight(*handle()) + s->rowHeight(*handle()) - 1) / s->rowHeight(*handle());
    if (item < s->topIndex) s->topIndex = item;
    else if (item >= s->topIndex + page && !(partialOk && item < s->topIndex + visibleRows)) s->topIndex = item - page + 1;
    desktop().changed(handle(), Change::Content);
    return true;
}

int ListView::topIndex() const { return state() ? state()->topIndex : 0; }
int ListView::countPerPage() const { return state() ? state()->perPage(*handle()) : 0; }
int ListView::scrollX() const { return state() ? state()->scrollX : 0; }

void ListView::setRowHeight(int height) {
    if (auto* s = state()) {
        s->fixedRowHeight = height;
        desktop().changed(handle(), Change::Content);
    }
}

int ListView::rowHeight() const { return state() ? state()->rowHeight(*handle()) : 0; }
int ListView::stringWidth(std::wstring_view text) const { return textWidth(font(), text); }

std::uint32_t ListView::setExtendedStyle(std::uint32_t ex) {
    auto* s = state();
    if (!s) return 0;
    const std::uint32_t old = std::exchange(s->exStyle, ex);
    desktop().changed(handle(), Change::Style);
    return old;
}

std::uint32_t ListView::extendedStyle() const { return state() ? state()->exStyle : 0; }

Edit* ListView::editLabel(int item) { return state() ? state()->editLabel(*handle(), item) : nullptr; }

Edit* ListView::editControl() const {
    auto* s = state();
    return s ? dynamic_cast<Edit*>(Window::fromHandle(s->labelEdit)) : nullptr;
}

}  // namespace host::ui
