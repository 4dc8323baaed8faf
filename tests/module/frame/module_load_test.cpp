// The module loaded through the host's dynamic-loading path, as the real host loads it.
#include <gtest/gtest.h>

#include "host/rx/module_loader.h"
#include "host_session.h"
#include "module/frame/doc_data.h"
#include "module/frame/module_resources.h"
#include "host/ui/resources.h"

#include <algorithm>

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

TEST(ModuleLoad, ResourcesJoinTheFrameworkOnceAndAreMadeCurrentAroundModalDialogs) {
    EXPECT_TRUE(roaddesignui::isExtensionModuleInitialised()) << "done when the library was attached";
    EXPECT_FALSE(roaddesignui::initExtensionModule()) << "a second initialisation is refused";
    const auto& chain = host::ui::extensionModules();
    EXPECT_EQ(std::count(chain.begin(), chain.end(), roaddesignui::moduleInstance()), 1);
    ASSERT_NE(roaddesignui::moduleInstance()->version, std::nullopt);
    EXPECT_EQ(roaddesignui::moduleInstance()->version->value(L"InternalName"), L"RoadDesignUI");

    const std::size_t depth = acDocManagerPtr()->resourceDepth();
    {
        CModuleResourceOverride useModule;
        EXPECT_EQ(acDocManagerPtr()->currentResourceHandle(), roaddesignui::moduleInstance());
    }
    EXPECT_EQ(acDocManagerPtr()->resourceDepth(), depth);
}
