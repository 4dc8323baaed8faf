#pragma once
// The module as an extension of the dialog framework: its resources (templates, bitmaps, the menu,
// the version record) are loaded when the library is attached and put on the framework's resource
// chain, so that every dialog of the module finds its template by id.

#include "host/db/documents.h"

namespace roaddesignui {

// The module's resources; null when they could not be loaded.
host::ModuleHandle moduleInstance();

// Initialises the module as an extension module: false when it was done already (a second
// initialisation is refused) or the resources could not be loaded.
bool initExtensionModule();
// Takes the module off the resource chain again; nothing when it was not initialised.
void terminateExtensionModule();
bool isExtensionModuleInitialised();

}  // namespace roaddesignui

// Makes the module's resources current for its lifetime: pushed when made, popped when gone. Every
// modal dialog that a panel opens is run inside one.
class CModuleResourceOverride {
public:
    CModuleResourceOverride();
    ~CModuleResourceOverride();
    CModuleResourceOverride(const CModuleResourceOverride&) = delete;
    CModuleResourceOverride& operator=(const CModuleResourceOverride&) = delete;
};
