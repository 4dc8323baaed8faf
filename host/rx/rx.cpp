#include "host/rx/rx.h"

#include <algorithm>

namespace host::rx {

bool DynamicLinker::unlockApplication(const void* appId) {
    calls_.push_back({"unlockApplication", appId});
    return appId != nullptr;
}

bool DynamicLinker::registerAppMDIAware(const void* appId) {
    calls_.push_back({"registerAppMDIAware", appId});
    return appId != nullptr;
}

bool DynamicLinker::has(std::string_view operation, const void* appId) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.operation == operation && c.appId == appId; });
}

bool DynamicLinker::isUnlocked(const void* appId) const { return has("unlockApplication", appId); }
bool DynamicLinker::isMdiAware(const void* appId) const { return has("registerAppMDIAware", appId); }

SystemRegistry::SystemRegistry() : linker_(std::make_shared<DynamicLinker>()) { services_.emplace(L"DynamicLinker", linker_); }

Object* SystemRegistry::at(std::wstring_view name) const {
    auto it = services_.find(name);
    return it == services_.end() ? nullptr : it->second.get();
}

SystemRegistry& systemRegistry() {
    static SystemRegistry registry;
    return registry;
}

}  // namespace host::rx
