#include "module/frame/doc_data.h"

AsdkDataManager<CDocData>& DocVars() {
    static AsdkDataManager<CDocData> manager;  // registers when the module loads, leaves when it unloads
    return manager;
}

namespace {

// Created with the module, as the host expects of a loaded module's data manager.
const bool kManagerCreated = (DocVars(), true);

}  // namespace
