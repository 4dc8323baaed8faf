// A minimal application module, built twice: as the host expects it, and answering a foreign API
// version (SAMPLE_API_VERSION).
#include "host/rx/rx.h"

extern "C" {

int sampleMessages[16];

__attribute__((visibility("default"))) int acrxGetApiVersion() { return SAMPLE_API_VERSION; }

__attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode message, void* appId) {
    if (message >= 0 && message < 16) ++sampleMessages[message];
    if (message == AcRx::kInitAppMsg) {
        auto* linker = dynamic_cast<AcRxDynamicLinker*>(acrxSysRegistry()->at(L"DynamicLinker"));
        if (!linker) return AcRx::kRetError;
        linker->unlockApplication(appId);
        linker->registerAppMDIAware(appId);
    }
    return AcRx::kRetOK;
}
}
