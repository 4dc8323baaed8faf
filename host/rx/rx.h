#pragma once
// The host's runtime-extension layer as a loaded module meets it: message codes sent to its entry
// point, the system registry with the "DynamicLinker" service, and the API version it must answer.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace AcRx {

enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

}  // namespace AcRx

namespace host::rx {

// The API version this host speaks; a module answering another major version is not loaded.
inline constexpr int kApiVersion = 0x120000;

class Object {
public:
    virtual ~Object() = default;
};

// Grants modules their rights in the host. Every call is recorded so that a caller can see what a
// module asked for.
class DynamicLinker : public Object {
public:
    struct Call {
        std::string operation;
        const void* appId;
    };

    bool unlockApplication(const void* appId);
    bool registerAppMDIAware(const void* appId);
    bool isUnlocked(const void* appId) const;
    bool isMdiAware(const void* appId) const;
    const std::vector<Call>& calls() const { return calls_; }
    void reset() { calls_.clear(); }

private:
    bool has(std::string_view operation, const void* appId) const;
    std::vector<Call> calls_;
};

// Named services of the host.
class SystemRegistry {
public:
    SystemRegistry();
    Object* at(std::wstring_view name) const;  // null when there is no such service
    DynamicLinker& dynamicLinker() { return *linker_; }

private:
    std::shared_ptr<DynamicLinker> linker_;
    std::map<std::wstring, std::shared_ptr<Object>, std::less<>> services_;
};

SystemRegistry& systemRegistry();

}  // namespace host::rx

using AcRxObject = host::rx::Object;
using AcRxDynamicLinker = host::rx::DynamicLinker;
inline host::rx::SystemRegistry* acrxSysRegistry() { return &host::rx::systemRegistry(); }
