#pragma once
// Loads application modules as the host does: the shared library is opened, its API version asked
// through acrxGetApiVersion, its acrxEntryPoint resolved by name and sent the initialisation
// message; unloading sends the unload message before the library is closed.

#include <filesystem>
#include <memory>
#include <string>

#include "host/rx/rx.h"

namespace host::rx {

class LoadedModule {
public:
    ~LoadedModule();  // unloads
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const void* appId() const { return this; }  // the id the module is given in its messages
    int apiVersion() const { return apiVersion_; }
    // Sends a message to the module's entry point.
    AcRx::AppRetCode send(AcRx::AppMsgCode message);
    // Resolves another exported symbol of the module (a dialog class's factory, ...).
    void* symbol(const char* name) const;

private:
    friend class ModuleLoader;
    LoadedModule() = default;

    using EntryPoint = AcRx::AppRetCode (*)(AcRx::AppMsgCode, void*);
    std::filesystem::path path_;
    void* library_ = nullptr;
    EntryPoint entryPoint_ = nullptr;
    int apiVersion_ = 0;
};

struct LoadResult {
    std::unique_ptr<LoadedModule> module;
    std::string error;  // set when module is null
};

class ModuleLoader {
public:
    static LoadResult load(const std::filesystem::path& path);
};

}  // namespace host::rx
