// The module's entry points, called by the host when it loads and unloads the module. The module
// registers no commands: the add-on's command module creates its dialogs.
#include "host/rx/rx.h"
#include "module/frame/export.h"

#define ROADDESIGNUI_EXPORT extern "C" ROADDESIGNUI_API

ROADDESIGNUI_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message == AcRx::kInitAppMsg) {
        if (auto* linker = dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at(L"DynamicLinker"))) {
            linker->unlockApplication(appId);
            linker->registerAppMDIAware(appId);
        }
    }
    return AcRx::kRetOK;
}

ROADDESIGNUI_EXPORT int acrxGetApiVersion() { return host::rx::kApiVersion; }
