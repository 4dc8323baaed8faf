#pragma once
// roadui, the host application: it loads RoadDesignUI as the host does (the library is opened by the
// module loader, which asks its version and sends it the initialisation message), opens drawings
// (DXF files, or the embedded default drawing), routes what panels type into the command-line window
// to the editor's command line, and runs the commands of the add-on's command module (commands.h),
// which create the dialogs, read their records back and act on them.
//
// The host's state (documents, editor, desktop) belongs to the process, so there is one Application
// at a time; it resets that state when it starts and when it ends.
//
// The application knows no toolkit. What drives it is set on the host: the script runner (script/)
// installs the desktop's modal driver, the message-box and file-dialog answers and the editor's input
// source; a window view would attach to the desktop as a view and install its event loop and drawing
// canvas in the same places.

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "commands.h"
#include "host/db/documents.h"
#include "host/rx/module_loader.h"

namespace roadui {

// Something the user asked for that cannot be done (no such file, no such command, ...).
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a command read back from its dialog, field by field as texts.
struct HandedRecord {
    std::wstring name;    // the record ("ROADPARAM", "道路扩展属性", ...)
    std::wstring source;  // the dialog it came from
    std::vector<std::pair<std::wstring, std::wstring>> fields;

    std::optional<std::wstring> valueOf(std::wstring_view field) const;
};

class Application {
public:
    explicit Application(std::ostream& out);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Loads the module through the host's dynamic-loading path; throws Error when it cannot.
    void loadModule();
    const host::rx::LoadedModule* module() const { return module_.get(); }
    // The module's file: the very library this program is linked with.
    static std::filesystem::path modulePath();
    // The module's resources (its templates, menus and ids header) as the framework found them when
    // the module joined it; null before.
    static const host::ModuleInstance* moduleResources();
    // roadui's own resources (the windows it shows around the module's dialogs), loaded once.
    static host::ModuleHandle ownResources();

    // ---- drawings: one open at a time, as the current document
    host::Document& openDefaultDrawing();
    host::Document& openDrawing(const std::filesystem::path& file);
    // Makes a drawing read elsewhere (a loader thread) the current one, as opened from file.
    host::Document& adoptDrawing(const std::filesystem::path& file, std::unique_ptr<host::Database> database);
    host::Document& newDrawing();
    // Saves the current drawing to file, or to its own path when file is empty; throws Error.
    void saveDrawing(const std::filesystem::path& file = {});
    host::Document* drawing() const;
    host::Document& requireDrawing() const;

    // ---- commands
    // Runs a command of the command module by name (case-insensitive); throws Error for an unknown one.
    void runCommand(std::wstring_view name);
    // The command of that name (case-insensitive), null when there is none.
    const Command* findCommand(std::wstring_view name) const;
    // The command module's commands and those added.
    std::vector<const Command*> commands() const;
    // Adds a command for this application's life (tests drive their own dialogs with it).
    void addCommand(Command command);
    const std::wstring& runningCommand() const { return running_; }

    // What commands print, in UTF-8.
    std::ostream& out() { return out_; }
    // Commands hand back what their dialog gave them; it is printed and kept for scripts to check.
    void handBack(HandedRecord record);
    const std::optional<HandedRecord>& handedRecord() const { return handed_; }

private:
    void closeDrawing();

    std::ostream& out_;
    std::unique_ptr<host::rx::LoadedModule> module_;
    std::optional<HandedRecord> handed_;
    std::wstring running_;
    std::vector<Command> added_;
};

// The embedded default drawing's file name and bytes.
std::wstring DefaultDrawingName();
std::string_view DefaultDrawingBytes();
// The embedded demo script (docs/scripts/demo.roadui).
std::string_view DemoScript();

}  // namespace roadui
