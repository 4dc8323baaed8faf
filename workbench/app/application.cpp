#include "application.h"

#include <dlfcn.h>

#include "addon/fileutil/encoding.h"
#include "commands.h"
#include "host/dxf/dxf.h"
#include "host/editor/editor.h"
#include "host/ui/desktop.h"
#include "host/ui/resources.h"

// The module's version query, exported by RoadDesignUI; its address tells which file the library is.
extern "C" int acrxGetApiVersion();

std::span<const host::ui::EmbeddedFile> roaduiEmbeddedFiles();
std::span<const host::ui::EmbeddedFile> roaduiResources();

namespace roadui {

namespace {

std::string_view embedded(std::string_view name) {
    for (const host::ui::EmbeddedFile& f : roaduiEmbeddedFiles())
        if (name == f.name) return {reinterpret_cast<const char*>(f.data), f.size};
    return {};
}

// Characters the panels send to the command-line window reach the editor's command line, where the
// running command takes them as typed lines ("T\n", "Q\n", "M\n").
void connectCommandLine() {
    host::ui::desktop().setCommandLineHook([](wchar_t c) { host::editor::editor().commandLine().type(c); });
}

void resetHost() {
    host::acDocManagerPtr()->closeAll();
    host::editor::editor().reset();
    host::ui::desktop().reset();
}

}  // namespace

std::optional<std::wstring> HandedRecord::valueOf(std::wstring_view field) const {
    for (const auto& [name, value] : fields)
        if (name == field) return value;
    return std::nullopt;
}

Application::Application(std::ostream& out) : out_(out) {
    resetHost();
    connectCommandLine();
}

Application::~Application() {
    resetHost();
    module_.reset();  // the unload message, after the documents are gone
}

std::filesystem::path Application::modulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&acrxGetApiVersion), &info) && info.dli_fname) return info.dli_fname;
    return {};
}

const host::ModuleInstance* Application::moduleResources() {
    for (host::ModuleHandle module : host::ui::extensionModules())
        if (module && module->name == L"RoadDesignUI") return module;
    return nullptr;
}

host::ModuleHandle Application::ownResources() {
    static const std::unique_ptr<host::ModuleInstance> resources =
        host::ModuleInstance::load(L"roadui", "roadui.rc", host::ui::embeddedSource(roaduiResources()));
    return resources.get();
}

void Application::loadModule() {
    if (module_) return;
    const std::filesystem::path path = modulePath();
    if (path.empty()) throw Error("cannot find the RoadDesignUI library");
    host::rx::LoadResult loaded = host::rx::ModuleLoader::load(path);
    if (!loaded.module) throw Error(loaded.error);
    module_ = std::move(loaded.module);
    connectCommandLine();
}

void Application::closeDrawing() {
    host::DocumentManager& documents = *host::acDocManagerPtr();
    while (!documents.documents().empty()) documents.close(*documents.documents().back());
}

host::Document& Application::openDefaultDrawing() {
    host::dxf::ReadResult read = host::dxf::readDrawingFromMemory(DefaultDrawingBytes());
    if (!read) throw Error("the embedded default drawing cannot be read: " + read.error);
    closeDrawing();
    return host::acDocManagerPtr()->open(DefaultDrawingName(), std::move(read.database));
}

host::Document& Application::openDrawing(const std::filesystem::path& file) {
    host::dxf::ReadResult read = host::dxf::readDrawing(file);
    if (!read) throw Error(read.error);
    return adoptDrawing(file, std::move(read.database));
}

host::Document& Application::adoptDrawing(const std::filesystem::path& file, std::unique_ptr<host::Database> database) {
    closeDrawing();
    host::Document& doc = host::acDocManagerPtr()->open(fileutil::PathText(file.filename()), std::move(database));
    doc.setPath(file);
    return doc;
}

host::Document& Application::newDrawing() {
    closeDrawing();
    return host::acDocManagerPtr()->open(L"Drawing1.dxf");
}

void Application::saveDrawing(const std::filesystem::path& file) {
    host::Document& doc = requireDrawing();
    const std::filesystem::path target = file.empty() ? doc.path() : file;
    if (target.empty()) throw Error("the drawing " + fileutil::ToUtf8(doc.name()) + " has no file yet: name one");
    const host::dxf::SaveResult saved = host::dxf::saveDrawing(doc.database(), target);
    if (!saved) throw Error(saved.error);
    doc.setPath(target);
    doc.setName(fileutil::PathText(target.filename()));
}

host::Document* Application::drawing() const { return host::acDocManagerPtr()->current(); }

host::Document& Application::requireDrawing() const {
    host::Document* doc = drawing();
    if (!doc) throw Error("no drawing is open");
    return *doc;
}

const Command* Application::findCommand(std::wstring_view name) const {
    for (const Command& c : added_)
        if (host::equalsNoCase(c.name, name)) return &c;
    for (const Command& c : Commands())
        if (host::equalsNoCase(c.name, name)) return &c;
    return nullptr;
}

std::vector<const Command*> Application::commands() const {
    std::vector<const Command*> all;
    for (const Command& c : Commands()) all.push_back(&c);
    for (const Command& c : added_) all.push_back(&c);
    return all;
}

void Application::addCommand(Command command) { added_.push_back(std::move(command)); }

void Application::runCommand(std::wstring_view name) {
    const Command* command = findCommand(name);
    if (!command) throw Error("unknown command " + fileutil::ToUtf8(name) + " (roadui commands lists them)");
    requireDrawing();
    struct Running {
        std::wstring& slot;
        ~Running() { slot.clear(); }
    } running{running_ = command->name};
    command->run(*this);
}

void Application::handBack(HandedRecord record) {
    out_ << fileutil::ToUtf8(record.name) << " handed back by " << fileutil::ToUtf8(record.source) << ":\n";
    std::size_t width = 0;
    for (const auto& [name, value] : record.fields) width = std::max(width, name.size());
    for (const auto& [name, value] : record.fields)
        out_ << "  " << fileutil::ToUtf8(name) << std::string(width - name.size() + 2, ' ') << fileutil::ToUtf8(value) << "\n";
    handed_ = std::move(record);
}

std::wstring DefaultDrawingName() { return L"site-plan.dxf"; }
std::string_view DefaultDrawingBytes() { return embedded("data/drawings/site-plan.dxf"); }
std::string_view DemoScript() { return embedded("docs/scripts/demo.roadui"); }

}  // namespace roadui
