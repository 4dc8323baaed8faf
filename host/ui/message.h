#pragma once
// A window message and the records that notifications carry. Parameters are packed into two integers
// as dialog code expects (control id in the low word of a command's wParam, the notification code in
// the high word; mouse points in lParam), and richer notifications point at one of the records below.

#include <cstdint>
#include <string>

#include "host/ui/geometry.h"

namespace host::ui {

class NativeWindow;
class Window;
using WindowHandle = NativeWindow*;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct Message {
    WindowHandle window = nullptr;
    std::uint32_t id = 0;
    WParam wParam = 0;
    LParam lParam = 0;
};

constexpr std::uint16_t loWord(std::uintptr_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
constexpr std::uint16_t hiWord(std::uintptr_t v) { return static_cast<std::uint16_t>((v >> 16) & 0xFFFF); }
constexpr WParam makeWParam(unsigned lo, unsigned hi) { return (WParam(hi & 0xFFFF) << 16) | (lo & 0xFFFF); }
constexpr LParam makeLParam(int lo, int hi) {
    return static_cast<LParam>(static_cast<std::uint32_t>((static_cast<std::uint32_t>(hi) & 0xFFFF) << 16) |
                               (static_cast<std::uint32_t>(lo) & 0xFFFF));
}
// Mouse points travel as two signed 16-bit halves.
constexpr Point pointFromLParam(LParam l) {
    return {static_cast<std::int16_t>(l & 0xFFFF), static_cast<std::int16_t>((l >> 16) & 0xFFFF)};
}
constexpr LParam lParamFromPoint(Point p) { return makeLParam(p.x, p.y); }

// ---- notification records (WM_NOTIFY's lParam points at one; the first member is always the header)
struct NotifyHeader {
    WindowHandle from = nullptr;
    std::uintptr_t idFrom = 0;
    std::uint32_t code = 0;
};

// A list view's item in an item-change or click notification.
struct ListViewNotify {
    NotifyHeader hdr;
    int item = -1;
    int subItem = 0;
    std::uint32_t newState = 0;
    std::uint32_t oldState = 0;
    std::uint32_t changed = 0;
    Point action;  // where the click happened, client coordinates
    LParam param = 0;
};
using ItemActivateNotify = ListViewNotify;

// A list view item as a label-edit notification carries it.
struct ListViewItem {
    std::uint32_t mask = 0;
    int item = -1;
    int subItem = 0;
    std::uint32_t state = 0;
    std::uint32_t stateMask = 0;
    const wchar_t* text = nullptr;  // null at the end of an edit means it was cancelled
    int textMax = 0;
    LParam param = 0;
};
struct ListViewDisplayInfo {
    NotifyHeader hdr;
    ListViewItem item;
};

struct ListViewKeyDown {
    NotifyHeader hdr;
    std::uint16_t key = 0;
    std::uint32_t flags = 0;
};

struct HeaderNotify {
    NotifyHeader hdr;
    int item = -1;
    int button = 0;
    int width = 0;  // the new width at the end of a resize
};

struct UpDownNotify {
    NotifyHeader hdr;
    int pos = 0;
    int delta = 0;
};

// What a help request (WM_HELP) tells: the window or menu it came from and where the mouse was.
struct HelpInfo {
    std::uint32_t size = sizeof(HelpInfo);
    int contextType = 1;  // HELPINFO_WINDOW
    int ctrlId = 0;
    WindowHandle itemHandle = nullptr;
    std::uintptr_t contextId = 0;
    Point mousePos;  // screen coordinates
};

struct ListViewHitTest {
    Point pt;
    std::uint32_t flags = 0;
    int item = -1;
    int subItem = 0;
};

struct MeasureItem {
    std::uint32_t ctlType = 0;
    std::uint32_t ctlId = 0;
    std::uint32_t itemId = 0;
    std::uint32_t itemWidth = 0;
    std::uint32_t itemHeight = 0;
    std::uintptr_t itemData = 0;
};

class Painter;
struct DrawItem {
    std::uint32_t ctlType = 0;
    std::uint32_t ctlId = 0;
    std::uint32_t itemId = 0;
    std::uint32_t itemAction = 0;
    std::uint32_t itemState = 0;  // ODS_SELECTED 1, ODS_FOCUS 0x10
    WindowHandle hwndItem = nullptr;
    Painter* painter = nullptr;
    Rect rcItem;
    std::uintptr_t itemData = 0;
};
inline constexpr std::uint32_t kOdtListView = 102, kOdsSelected = 0x1, kOdsFocus = 0x10, kOdaDrawEntire = 0x1;

// What a window is created with; PreCreateWindow may change any of it.
struct CreateParams {
    std::wstring className;
    std::wstring text;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    Rect rect;  // parent client coordinates for a child, screen coordinates otherwise
    WindowHandle parent = nullptr;
    int id = 0;
};

}  // namespace host::ui
