#include "host/ui/resources.h"

#include <algorithm>

namespace host::ui {

Size DialogTemplate::clientSize() const {
    const Font f = effectiveFont();
    return {dluToPixelsX(f, cx), dluToPixelsY(f, cy)};
}

Rect DialogTemplate::itemRect(const DialogItemTemplate& item) const {
    return dluToPixels(effectiveFont(), item.x, item.y, item.cx, item.cy);
}

std::optional<std::wstring> VersionInfo::value(std::wstring_view key) const {
    for (const auto& [block, values] : strings)
        for (const auto& [k, v] : values)
            if (k == key) return v;
    return std::nullopt;
}

namespace {

std::vector<ModuleHandle>& chain() {
    static std::vector<ModuleHandle> modules;
    return modules;
}

// The modules to search, in order: the current resource handle, then the extension modules.
std::vector<ModuleHandle> searchOrder() {
    std::vector<ModuleHandle> order;
    if (ModuleHandle current = host::acDocManagerPtr()->currentResourceHandle()) order.push_back(current);
    for (ModuleHandle m : chain())
        if (std::find(order.begin(), order.end(), m) == order.end()) order.push_back(m);
    return order;
}

}  // namespace

bool addExtensionModule(ModuleHandle module) {
    auto& c = chain();
    if (!module || std::find(c.begin(), c.end(), module) != c.end()) return false;
    c.push_back(module);
    return true;
}

void removeExtensionModule(ModuleHandle module) { std::erase(chain(), module); }

const std::vector<ModuleHandle>& extensionModules() { return chain(); }

const DialogTemplate* findDialog(const ResourceId& id) {
    for (ModuleHandle m : searchOrder())
        if (auto* d = m->dialog(id)) return d;
    return nullptr;
}

const MenuTemplate* findMenu(const ResourceId& id) {
    for (ModuleHandle m : searchOrder())
        if (auto* d = m->menu(id)) return d;
    return nullptr;
}

Bitmap loadBitmap(const ResourceId& id) {
    for (ModuleHandle m : searchOrder())
        if (Bitmap b = m->bitmap(id)) return b;
    return {};
}

std::optional<std::wstring> loadString(int id) {
    for (ModuleHandle m : searchOrder())
        if (auto s = m->string(id)) return s;
    return std::nullopt;
}

const VersionInfo* findVersionInfo() {
    for (ModuleHandle m : searchOrder())
        if (m->version) return &*m->version;
    return nullptr;
}

}  // namespace host::ui

namespace host {

const ui::DialogTemplate* ModuleInstance::dialog(const ui::ResourceId& id) const {
    for (const auto& d : dialogs)
        if (d.id == id) return &d;
    return nullptr;
}

const ui::MenuTemplate* ModuleInstance::menu(const ui::ResourceId& id) const {
    for (const auto& m : menus)
        if (m.id == id) return &m;
    return nullptr;
}

ui::Bitmap ModuleInstance::bitmap(const ui::ResourceId& id) const {
    for (const auto& [bid, bmp] : bitmaps)
        if (bid == id) return bmp;
    return {};
}

std::optional<std::wstring> ModuleInstance::string(int id) const {
    auto it = strings.find(id);
    if (it == strings.end()) return std::nullopt;
    return it->second;
}

std::optional<int> ModuleInstance::symbol(std::wstring_view name) const {
    auto it = symbols.find(std::wstring(name));
    if (it == symbols.end()) return std::nullopt;
    return it->second;
}

}  // namespace host
