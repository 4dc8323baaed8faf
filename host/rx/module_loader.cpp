#include "host/rx/module_loader.h"

#include <dlfcn.h>

#include <cstdio>

namespace host::rx {

namespace {

std::string lastDlError() {
    const char* e = dlerror();
    return e ? e : "unknown error";
}

}  // namespace

LoadedModule::~LoadedModule() {
    if (!library_) return;
    send(AcRx::kUnloadAppMsg);
    dlclose(library_);
}

AcRx::AppRetCode LoadedModule::send(AcRx::AppMsgCode message) {
    return entryPoint_(message, const_cast<void*>(appId()));
}

void* LoadedModule::symbol(const char* name) const { return dlsym(library_, name); }

LoadResult ModuleLoader::load(const std::filesystem::path& path) {
    LoadResult result;
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        result.error = "cannot load module " + path.string() + ": " + lastDlError();
        return result;
    }
    auto fail = [&](std::string why) {
        dlclose(library);
        result.error = "module " + path.string() + " " + why;
        return std::move(result);
    };
    auto version = reinterpret_cast<int (*)()>(dlsym(library, "acrxGetApiVersion"));
    if (!version) return fail("exports no acrxGetApiVersion");
    const int answered = version();
    if ((answered >> 16) != (kApiVersion >> 16)) {
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "was built for API version 0x%X, this host speaks 0x%X", answered, kApiVersion);
        return fail(buffer);
    }
    auto entry = reinterpret_cast<LoadedModule::EntryPoint>(dlsym(library, "acrxEntryPoint"));
    if (!entry) return fail("exports no acrxEntryPoint");

    std::unique_ptr<LoadedModule> module(new LoadedModule);
    module->path_ = path;
    module->library_ = library;
    module->entryPoint_ = entry;
    module->apiVersion_ = answered;
    if (module->send(AcRx::kInitAppMsg) != AcRx::kRetOK) {
        module->library_ = nullptr;  // not initialised: close without the unload message
        return fail("refused the initialisation message");
    }
    result.module = std::move(module);
    return result;
}

}  // namespace host::rx
