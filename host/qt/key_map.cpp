#include "host/qt/key_map.h"

#include <Qt>

#include "host/ui/ids.h"

namespace host::qt {

using namespace host::ui::ids;

std::uint32_t virtualKey(int key) {
    struct Pair {
        int qt;
        std::uint32_t vk;
    };
    static constexpr Pair kKeys[] = {
        {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB}, {Qt::Key_Backtab, VK_TAB}, {Qt::Key_Return, VK_RETURN},
        {Qt::Key_Enter, VK_RETURN}, {Qt::Key_Shift, VK_SHIFT}, {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
        {Qt::Key_Escape, VK_ESCAPE}, {Qt::Key_Space, VK_SPACE}, {Qt::Key_PageUp, VK_PRIOR}, {Qt::Key_PageDown, VK_NEXT},
        {Qt::Key_End, VK_END}, {Qt::Key_Home, VK_HOME}, {Qt::Key_Left, VK_LEFT}, {Qt::Key_Up, VK_UP},
        {Qt::Key_Right, VK_RIGHT}, {Qt::Key_Down, VK_DOWN}, {Qt::Key_Insert, VK_INSERT}, {Qt::Key_Delete, VK_DELETE},
        {Qt::Key_F1, VK_F1}, {Qt::Key_F2, VK_F2}, {Qt::Key_F4, VK_F4},
    };
    for (const Pair& p : kKeys)
        if (p.qt == key) return p.vk;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<std::uint32_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<std::uint32_t>('A' + (key - Qt::Key_A));
    return 0;
}

}  // namespace host::qt
