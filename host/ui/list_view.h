#pragma once
// The list view in report view: columns (with a display order the header can change), items with
// sub-item texts, item and sub-item rectangles, hit testing, scrolling by pixels and rows, extended
// styles, owner drawing (WM_DRAWITEM to the parent, reflected to the control) and label editing
// with its begin/end notifications. Item state changes (selection, focus) send LVN_ITEMCHANGING and
// LVN_ITEMCHANGED whether the user or code made them; clicks send NM_CLICK / NM_DBLCLK / NM_RCLICK.
//
// Metrics: the header is font height + 8 pixels tall, a row font height + 4 (or what the parent
// answers to WM_MEASUREITEM for an owner-drawn list, or setRowHeight), scroll bars 17 pixels.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/ui/edit.h"
#include "host/ui/native_window.h"
#include "host/ui/window.h"

namespace host::ui {

class ListViewBehavior : public WindowBehavior {
public:
    struct Column {
        std::wstring text;
        int width = 0;
        int format = 0;
    };
    struct Item {
        std::vector<std::wstring> texts;  // by column index
        std::uint32_t state = 0;
        LParam data = 0;
    };

    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;
    Insets insets(const NativeWindow& self) const override;
    void created(NativeWindow& self) override;
    // The new owner of the window answers the row-height question from now on.
    void subclassed(NativeWindow&) override { measuredRowHeight = 0; }

    int headerHeight(const NativeWindow& self) const;
    int rowHeight(NativeWindow& self);
    int totalWidth() const;
    int columnLeft(int column) const;  // in the unscrolled row, by display order
    int columnAt(int x) const;         // column index at an unscrolled x, -1 past the last
    int perPage(NativeWindow& self);
    bool changeState(NativeWindow& self, int item, std::uint32_t state, std::uint32_t mask);
    void scrollBy(NativeWindow& self, int dx, int dy);
    void clickAt(NativeWindow& self, Point p, bool right, bool dbl);
    Edit* editLabel(NativeWindow& self, int item);
    void endLabelEdit(NativeWindow& self, bool commit);

    std::vector<Column> columns;
    std::vector<int> order;  // display position -> column index
    std::vector<Item> items;
    std::uint32_t exStyle = 0;
    int scrollX = 0;
    int topIndex = 0;
    int fixedRowHeight = 0;
    int measuredRowHeight = 0;
    int selectionMark = -1;
    NativeWindow* header = nullptr;
    NativeWindow* labelEdit = nullptr;
    int labelEditItem = -1;
    bool endingEdit = false;
};

class HeaderCtrl : public Window {
public:
    int itemCount() const;
    std::optional<Rect> itemRect(int column) const;  // header client coordinates
    int orderToIndex(int position) const;

private:
    ListViewBehavior* list() const;
};

class ListView : public Window {
public:
    bool create(std::uint32_t style, const Rect& rect, Window* parent, int id);

    // ---- columns
    int insertColumn(int column, std::wstring_view text, int format = 0, int width = -1);
    bool deleteColumn(int column);
    int columnCount() const;
    int columnWidth(int column) const;
    bool setColumnWidth(int column, int width);
    std::wstring columnText(int column) const;
    int columnFormat(int column) const;
    bool setColumnOrderArray(const std::vector<int>& order);
    std::vector<int> columnOrderArray() const;
    HeaderCtrl* headerCtrl() const;

    // ---- items
    int insertItem(int item, std::wstring_view text);
    bool deleteItem(int item);
    bool deleteAllItems();
    int itemCount() const;
    bool setItemText(int item, int subItem, std::wstring_view text);
    std::wstring itemText(int item, int subItem) const;
    bool setItemData(int item, LParam data);
    LParam itemData(int item) const;
    bool setItemState(int item, std::uint32_t state, std::uint32_t mask);  // item -1: all items
    std::uint32_t itemState(int item, std::uint32_t mask) const;
    int nextItem(int start, std::uint32_t flags) const;  // LVNI_SELECTED, LVNI_FOCUSED
    int selectedCount() const;
    int selectionMark() const;
    int setSelectionMark(int item);

    // ---- geometry
    std::optional<Rect> itemRect(int item, int code) const;
    std::optional<Rect> subItemRect(int item, int subItem, int code) const;
    int hitTest(Point client, std::uint32_t* flags = nullptr) const;
    int subItemHitTest(ListViewHitTest& info) const;
    bool scroll(int dx, int dy);
    bool ensureVisible(int item, bool partialOk);
    int topIndex() const;
    int countPerPage() const;
    int scrollX() const;
    void setRowHeight(int height);  // 0: from the font (or the owner's answer)
    int rowHeight() const;
    int stringWidth(std::wstring_view text) const;

    // ---- styles and label editing
    std::uint32_t setExtendedStyle(std::uint32_t exStyle);
    std::uint32_t extendedStyle() const;
    Edit* editLabel(int item);
    Edit* editControl() const;

private:
    ListViewBehavior* state() const;
};

}  // namespace host::ui
