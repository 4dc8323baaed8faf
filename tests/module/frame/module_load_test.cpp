// The module loaded through the host's dynamic-loading path, as the real host loads it.
#include <gtest/gtest.h>

#include "host/rx/module_loader.h"
#include "host_session.h"
#include "module/frame/doc_data.h"

using namespace host;

TEST(ModuleLoad, AnswersTheVersionAndAsksForItsRights) {
    rx::DynamicLinker& linker = rx::systemRegistry().dynamicLinker();
    linker.reset();
    rx::LoadResult loaded = rx::ModuleLoader::load(ROADDESIGNUI_MODULE);
    ASSERT_TRUE(loaded.module) << loaded.error;
    EXPECT_EQ(loaded.module->apiVersion(), 0x120000);
    ASSERT_EQ(linker.calls().size(), 2u);
    EXPECT_EQ(linker.calls()[0].operation, "unlockApplication");
    EXPECT_EQ(linker.calls()[1].operation, "registerAppMDIAware");
    EXPECT_EQ(linker.calls()[1].appId, loaded.module->appId());
    EXPECT_EQ(loaded.module->send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
}

TEST(ModuleLoad, DocumentDataIsDroppedWithItsDocument) {
    host::testing::HostSession host;
    ASSERT_NE(DocVars().docData(), nullptr);
    Document& second = acDocManagerPtr()->open(L"second.dxf");
    DocVars().docData();
    EXPECT_EQ(DocVars().size(), 2u);
    acDocManagerPtr()->close(second);
    EXPECT_EQ(DocVars().size(), 1u);
}
