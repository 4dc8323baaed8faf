#pragma once
// Resources: dialog templates, menus, bitmaps, the string table and the version record of a module,
// read from its resource script (see docs/resources.md for the subset) and the ids header that code
// and script share. A module's resources are found by id through the host's current resource handle
// first, then through the extension modules in the order they were added, as dialog code expects.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/db/documents.h"
#include "host/ui/bitmap.h"
#include "host/ui/font.h"
#include "host/ui/geometry.h"

namespace host::ui {

// A resource is named by a number or, when the script uses a name no #define gives, by that name.
using ResourceId = std::variant<int, std::wstring>;

// A resource script that cannot be loaded: what, where (file and line) and why.
class ResourceError : public std::runtime_error {
public:
    ResourceError(std::string file, int line, std::string what);
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string file_;
    int line_;
};

struct DialogItemTemplate {
    std::wstring className;  // as the window class registry knows it
    std::wstring text;
    int id = 0;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    int line = 0;
};

struct DialogTemplate {
    ResourceId id;
    std::wstring name;  // the symbol the script names it by
    int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::wstring caption;
    std::optional<Font> font;  // none: the system font
    std::optional<ResourceId> menu;
    std::vector<DialogItemTemplate> items;

    Font effectiveFont() const { return font ? *font : Font::system(); }
    // Client size in pixels, and an item's rectangle in client pixels.
    Size clientSize() const;
    Rect itemRect(const DialogItemTemplate& item) const;
};

struct MenuItemTemplate {
    std::wstring text;
    int id = 0;
    std::uint32_t flags = 0;  // MF_GRAYED, MF_CHECKED, MF_SEPARATOR, MF_POPUP
    std::vector<MenuItemTemplate> children;
};

struct MenuTemplate {
    ResourceId id;
    std::vector<MenuItemTemplate> items;
};

struct VersionInfo {
    std::uint16_t fileVersion[4] = {0, 0, 0, 0};
    std::uint16_t productVersion[4] = {0, 0, 0, 0};
    std::uint32_t fileFlagsMask = 0, fileFlags = 0, fileOS = 0, fileType = 0, fileSubtype = 0;
    // StringFileInfo blocks ("080404b0" ...) with their values in order.
    std::map<std::wstring, std::vector<std::pair<std::wstring, std::wstring>>> strings;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> translations;
    // A string value from the first block that has it.
    std::optional<std::wstring> value(std::wstring_view key) const;
};

// Where the script's files come from (the script itself, #include'd headers, bitmaps): a name as
// the script writes it to its bytes, or none when there is no such file.
using FileSource = std::function<std::optional<std::string>(std::string_view name)>;
FileSource directorySource(const std::string& directory);

// A file compiled into a library (host/ui/embed_resources.cmake generates arrays of these).
struct EmbeddedFile {
    const char* name;
    const unsigned char* data;
    std::size_t size;
};
FileSource embeddedSource(std::span<const EmbeddedFile> files);

}  // namespace host::ui

namespace host {

// A module's resources. ModuleHandle (host/db/documents.h) points at one.
struct ModuleInstance {
    std::wstring name;
    std::map<std::wstring, int> symbols;  // the ids header's #defines
    std::vector<ui::DialogTemplate> dialogs;
    std::vector<ui::MenuTemplate> menus;
    std::vector<std::pair<ui::ResourceId, ui::Bitmap>> bitmaps;
    std::vector<std::pair<ui::ResourceId, std::string>> icons;  // raw bytes
    std::map<int, std::wstring> strings;
    std::optional<ui::VersionInfo> version;

    // Parses the script scriptName from source; throws ResourceError.
    static std::unique_ptr<ModuleInstance> load(std::wstring name, std::string_view scriptName, const ui::FileSource& source);

    const ui::DialogTemplate* dialog(const ui::ResourceId& id) const;
    const ui::MenuTemplate* menu(const ui::ResourceId& id) const;
    ui::Bitmap bitmap(const ui::ResourceId& id) const;
    std::optional<std::wstring> string(int id) const;
    std::optional<int> symbol(std::wstring_view name) const;
};

}  // namespace host

namespace host::ui {

// ---- looking resources up: the current resource handle, then the extension modules

// Adds a module to the chain searched after the current one; false when it is there already.
bool addExtensionModule(ModuleHandle module);
void removeExtensionModule(ModuleHandle module);
const std::vector<ModuleHandle>& extensionModules();

const DialogTemplate* findDialog(const ResourceId& id);
const MenuTemplate* findMenu(const ResourceId& id);
Bitmap loadBitmap(const ResourceId& id);
std::optional<std::wstring> loadString(int id);
const VersionInfo* findVersionInfo();

}  // namespace host::ui
