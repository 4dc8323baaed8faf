#pragma once
// Menus: a menu resource loaded into a menu object that code may change (texts, states) and show as
// a popup. Headless, a popup is recorded and closed by the answer queued with answerNextMenu (a
// command id; 0 dismisses it), or dismissed when none is queued.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/ui/resources.h"
#include "host/ui/window.h"

namespace host::ui {

class Menu {
public:
    Menu() = default;
    bool load(const ResourceId& id);  // through the current resources
    bool isNull() const { return !items_; }
    int itemCount() const;
    // The popup at a position, as a menu sharing this one's items.
    Menu* subMenu(int position);
    int itemId(int position) const;
    // by command id (MF_BYCOMMAND) or position (MF_BYPOSITION)
    std::wstring menuString(int item, std::uint32_t flags) const;
    bool modifyMenu(int item, std::uint32_t flags, int newId, std::wstring_view text);
    bool enableMenuItem(int item, std::uint32_t flags);
    std::uint32_t menuState(int item, std::uint32_t flags) const;
    // Shows the menu at a screen point; answers the chosen command id with TPM_RETURNCMD, else sends
    // it to owner as WM_COMMAND and answers whether one was chosen.
    int trackPopupMenu(std::uint32_t flags, int x, int y, Window* owner);

private:
    MenuItemTemplate* find(int item, std::uint32_t flags) const;
    std::shared_ptr<std::vector<MenuItemTemplate>> root_;
    std::vector<MenuItemTemplate>* items_ = nullptr;
    std::vector<std::unique_ptr<Menu>> subs_;
};

struct MenuRecord {
    std::vector<std::wstring> items;  // texts as shown, separators empty
    Point at;
    int chosen = 0;
};

// The headless menu service. A popup takes the next queued answer; without one it goes to the
// handler the GUI set (which shows the menu and answers the chosen command id, 0 when dismissed),
// else it is dismissed.
void answerNextMenu(int commandId);
using MenuHandler = std::function<int(const std::vector<MenuItemTemplate>& items, Point screen)>;
void setMenuHandler(MenuHandler handler);
const std::vector<MenuRecord>& shownMenus();
void resetMenus();

}  // namespace host::ui
