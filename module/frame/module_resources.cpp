#include "module/frame/module_resources.h"

#include <iostream>
#include <memory>
#include <span>

#include "host/ui/classic_names.h"
#include "host/ui/resources.h"

// Generated from module/resources (see the module's CMakeLists).
std::span<const host::ui::EmbeddedFile> roadDesignUiResources();

namespace roaddesignui {

namespace {

struct ModuleState {
    std::unique_ptr<host::ModuleInstance> resources;
    bool initialised = false;
};

ModuleState& state() {
    static ModuleState s;
    return s;
}

}  // namespace

host::ModuleHandle moduleInstance() {
    ModuleState& s = state();
    if (!s.resources) {
        try {
            s.resources = host::ModuleInstance::load(L"RoadDesignUI", "RoadDesignUI.rc",
                                                     host::ui::embeddedSource(roadDesignUiResources()));
        } catch (const host::ui::ResourceError& e) {
            std::cerr << "RoadDesignUI: " << e.what() << '\n';  // a build fault: the script ships inside
        }
    }
    return s.resources.get();
}

bool initExtensionModule() {
    ModuleState& s = state();
    if (s.initialised || !moduleInstance()) return false;
    host::ui::addExtensionModule(moduleInstance());
    s.initialised = true;
    return true;
}

void terminateExtensionModule() {
    ModuleState& s = state();
    if (!s.initialised) return;
    host::ui::removeExtensionModule(s.resources.get());
    s.initialised = false;
}

bool isExtensionModuleInitialised() { return state().initialised; }

namespace {

// Process attach and detach of the library.
struct LibraryLifetime {
    LibraryLifetime() {
        initExtensionModule();
        InitAcUiDLL();
    }
    ~LibraryLifetime() { terminateExtensionModule(); }
} const kLibrary;

}  // namespace

}  // namespace roaddesignui

CModuleResourceOverride::CModuleResourceOverride() {
    host::acDocManagerPtr()->pushResourceHandle(roaddesignui::moduleInstance());
}

CModuleResourceOverride::~CModuleResourceOverride() { host::acDocManagerPtr()->popResourceHandle(); }
