// Loading a module as the host does: version handshake, initialisation, the linker's calls, unload.
#include <gtest/gtest.h>

#include "host/rx/module_loader.h"

using namespace host::rx;

TEST(ModuleLoader, InitialisesTheModuleAndRecordsWhatItAsked) {
    DynamicLinker& linker = systemRegistry().dynamicLinker();
    linker.reset();
    LoadResult loaded = ModuleLoader::load(SAMPLE_MODULE);
    ASSERT_TRUE(loaded.module) << loaded.error;
    EXPECT_EQ(loaded.module->apiVersion(), 0x120000);
    ASSERT_EQ(linker.calls().size(), 2u);
    EXPECT_EQ(linker.calls()[0].operation, "unlockApplication");
    EXPECT_EQ(linker.calls()[1].operation, "registerAppMDIAware");
    EXPECT_TRUE(linker.isMdiAware(loaded.module->appId()));

    auto* messages = static_cast<int*>(loaded.module->symbol("sampleMessages"));
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages[AcRx::kInitAppMsg], 1);
    EXPECT_EQ(loaded.module->send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
    EXPECT_EQ(messages[AcRx::kLoadDwgMsg], 1);
}

TEST(ModuleLoader, RefusesWhatItCannotLoadWithAClearReason) {
    struct Case {
        const char* path;
        const char* reason;
    };
    for (const Case& c : {Case{FOREIGN_MODULE, "API version 0x110000"}, Case{"/no/such/module.so", "cannot load module"},
                          Case{SAMPLE_NOT_A_MODULE, "exports no acrxGetApiVersion"}}) {
        LoadResult loaded = ModuleLoader::load(c.path);
        EXPECT_FALSE(loaded.module);
        EXPECT_NE(loaded.error.find(c.reason), std::string::npos) << loaded.error;
    }
}
