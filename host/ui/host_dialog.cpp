#include "host/ui/host_dialog.h"

#include <string>

#include "host/ui/desktop.h"
#include "host/ui/host_windows.h"
#include "host/ui/ids.h"

namespace host::ui {

using namespace ids;

void HostDialog::beginEditorCommand() {
    if (inEditorCommand_ || !handle()) return;
    inEditorCommand_ = true;
    showWindow(SW_HIDE);
    Window* owner = isModal() ? this->owner() : nullptr;
    ownerWasDisabled_ = owner && !owner->isEnabled();
    if (owner) owner->enableWindow(true);
    if (Window* main = hostMainWindow()) {
        main->enableWindow(true);
        main->setFocus();
    }
}

void HostDialog::completeEditorCommand(bool restoreDialogs) {
    if (!inEditorCommand_ || !handle()) return;
    inEditorCommand_ = false;
    if (Window* owner = isModal() ? this->owner() : nullptr; owner && ownerWasDisabled_) owner->enableWindow(false);
    if (!restoreDialogs) return;
    showWindow(SW_SHOW);
    enableWindow(true);
    if (Window* first = nextDlgTabItem(nullptr)) gotoDlgCtrl(first);
    else setFocus();
}

namespace {

struct NamedColor {
    int index;
    const wchar_t* name;
};
constexpr NamedColor kColors[] = {{256, L"ByLayer"}, {0, L"ByBlock"}, {1, L"红"}, {2, L"黄"}, {3, L"绿"},
                                  {4, L"青"},        {5, L"蓝"},      {6, L"洋红"}, {7, L"白"}};

std::wstring colorName(int index) {
    for (const auto& c : kColors)
        if (c.index == index) return c.name;
    return L"颜色 " + std::to_wstring(index);
}

}  // namespace

bool ColorComboBox::create(std::uint32_t style, const Rect& rect, Window* parent, int id) {
    if (!ComboBox::create(style, rect, parent, id)) return false;
    fill();
    return true;
}

void ColorComboBox::fill() {
    if (count() > 0) return;
    for (const auto& c : kColors) addColor(c.index);
}

int ColorComboBox::addColor(int colorIndex) {
    const int i = insertString(-1, colorName(colorIndex));
    setItemData(i, static_cast<std::uintptr_t>(colorIndex));
    return i;
}

int ColorComboBox::selectedColorIndex() const {
    const int sel = curSel();
    return sel < 0 ? -1 : static_cast<int>(itemData(sel));
}

bool ColorComboBox::setSelectedColorIndex(int colorIndex) {
    for (int i = 0; i < count(); ++i)
        if (static_cast<int>(itemData(i)) == colorIndex) return setCurSel(i) == i;
    return setCurSel(addColor(colorIndex)) >= 0;
}

}  // namespace host::ui
