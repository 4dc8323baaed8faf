#include "host/ui/menu.h"

#include <deque>

#include "host/ui/desktop.h"
#include "host/ui/ids.h"

namespace host::ui {

using namespace ids;

namespace {
struct MenuService {
    std::deque<int> answers;
    std::vector<MenuRecord> shown;
    MenuHandler handler;
};
MenuService& service() {
    static MenuService s;
    return s;
}
}  // namespace

void answerNextMenu(int commandId) { service().answers.push_back(commandId); }
const std::vector<MenuRecord>& shownMenus() { return service().shown; }
void setMenuHandler(MenuHandler handler) { service().handler = std::move(handler); }
void resetMenus() {
    service().answers.clear();
    service().shown.clear();
    service().handler = nullptr;
}

bool Menu::load(const ResourceId& id) {
    const MenuTemplate* t = findMenu(id);
    if (!t) return false;
    root_ = std::make_shared<std::vector<MenuItemTemplate>>(t->items);
    items_ = root_.get();
    subs_.clear();
    return true;
}

int Menu::itemCount() const { return items_ ? static_cast<int>(items_->size()) : -1; }

Menu* Menu::subMenu(int position) {
    if (!items_ || position < 0 || position >= itemCount()) return nullptr;
    MenuItemTemplate& item = (*items_)[static_cast<std::size_t>(position)];
    if (!(item.flags & MF_POPUP)) return nullptr;
    auto sub = std::make_unique<Menu>();
    sub->root_ = root_;
    sub->items_ = &item.children;
    subs_.push_back(std::move(sub));
    return subs_.back().get();
}

int Menu::itemId(int position) const {
    if (!items_ || position < 0 || position >= itemCount()) return -1;
    const auto& item = (*items_)[static_cast<std::size_t>(position)];
    return (item.flags & MF_POPUP) ? -1 : item.id;
}

MenuItemTemplate* Menu::find(int item, std::uint32_t flags) const {
    if (!items_) return nullptr;
    if (flags & MF_BYPOSITION) return item >= 0 && item < itemCount() ? &(*items_)[static_cast<std::size_t>(item)] : nullptr;
    for (auto& i : *items_)
        if (!(i.flags & (MF_POPUP | MF_SEPARATOR)) && i.id == item) return &i;
    return nullptr;
}

std::wstring Menu::menuString(int item, std::uint32_t flags) const {
    const MenuItemTemplate* i = find(item, flags);
    return i ? i->text : std::wstring();
}

bool Menu::modifyMenu(int item, std::uint32_t flags, int newId, std::wstring_view text) {
    MenuItemTemplate* i = find(item, flags);
    if (!i) return false;
    i->id = newId;
    i->text = std::wstring(text);
    i->flags = (i->flags & MF_POPUP) | (flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR));
    return true;
}

bool Menu::enableMenuItem(int item, std::uint32_t flags) {
    MenuItemTemplate* i = find(item, flags);
    if (!i) return false;
    i->flags = (i->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    return true;
}

std::uint32_t Menu::menuState(int item, std::uint32_t flags) const {
    const MenuItemTemplate* i = find(item, flags);
    return i ? i->flags : 0xFFFFFFFFu;
}

int Menu::trackPopupMenu(std::uint32_t flags, int x, int y, Window* owner) {
    if (!items_) return 0;
    MenuRecord record;
    record.at = {x, y};
    for (const auto& i : *items_) record.items.push_back(i.text);
    int chosen = 0;
    auto& s = service();
    if (!s.answers.empty() || s.handler) {
        if (!s.answers.empty()) {
            chosen = s.answers.front();
            s.answers.pop_front();
        } else {
            chosen = s.handler(*items_, {x, y});
        }
        const MenuItemTemplate* i = find(chosen, MF_BYCOMMAND);
        if (chosen != 0 && (!i || (i->flags & (MF_GRAYED | MF_DISABLED)))) chosen = 0;  // not an item the user could choose
    }
    record.chosen = chosen;
    s.shown.push_back(record);
    if (flags & TPM_RETURNCMD) return chosen;
    if (chosen && owner && owner->handle()) owner->postMessage(WM_COMMAND, makeWParam(static_cast<unsigned>(chosen), 0), 0);
    return chosen != 0;
}

}  // namespace host::ui
