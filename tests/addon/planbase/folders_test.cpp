// The add-on's folders: where the root is, how it is seeded, and that the shipped folder stays as it was.
#include <gtest/gtest.h>

#include "addon/fileutil/files.h"
#include "addon_folders.h"

using namespace addontest;
namespace fs = std::filesystem;

namespace {

// A small shipped folder of the usual shape.
fs::path makeShipped(const fs::path& at) {
    writeBytes(at / "config" / "RoadDesignData.ss", "$城市型道路\n");
    writeBytes(at / "system" / "RoadBk1.bmp", "BM");
    writeBytes(at / "help" / "RoadDesign.html", "<html></html>");
    writeBytes(at / "standards" / "国家标准" / "参数配置" / "道路半径推算.ini", "[config]\n");
    fs::create_directories(at / "standards" / "地方标准");
    return at;
}

}  // namespace

TEST(Folders, TheRootIsSeededFromTheShippedFolderAndAnswersEveryFolderCall) {
    TempFolder shippedDir;
    const fs::path shipped = makeShipped(shippedDir.path());
    AddonFolders folders(shipped);
    const std::wstring root = folders.rootText();

    EXPECT_EQ(KS_PATH::VGetCommonKESTAPath(), root);
    std::wstring path;
    ASSERT_EQ(CKsSetting::GetSoftPath(path), 1);
    EXPECT_EQ(path, root);
    EXPECT_EQ(readBytes(folders.root() / "config" / "RoadDesignData.ss"), "$城市型道路\n");
    EXPECT_EQ(fileutil::FileExist(KS_PATH::VGetCommonKESTAPath() + L"system\\RoadBk1.bmp"), 1);
    ASSERT_EQ(CKsSetting::GetHelpFile(path), 1);
    EXPECT_EQ(path, root + L"help/RoadDesign.html");

    EXPECT_EQ(CVelaDataSet::VGetStandardName(), L"国家标准");
    ASSERT_EQ(CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路半径推算.ini", CVelaDataSet::VGetStandardName(), 1), 1);
    EXPECT_EQ(path, root + L"standards/国家标准/参数配置/道路半径推算.ini");
    EXPECT_EQ(CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路扩展数据.ini", L"", 1), 0);
    EXPECT_EQ(CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置", L"道路扩展数据.ini", L"", 0), 1);
    EXPECT_EQ(path, root + L"standards/国家标准/参数配置/道路扩展数据.ini");

    EXPECT_EQ(CVelaDataSet::VSetStandardName(L"无此标准"), 0);
    ASSERT_EQ(CVelaDataSet::VSetStandardName(L"地方标准"), 1);
    EXPECT_EQ(CVelaDataSet::VGetStandardName(), L"地方标准");
    EXPECT_FALSE(fs::exists(shipped / "config" / "PlanBase.ini")) << "settings are written to the user's copy only";
}

TEST(Folders, SeedingNeverReplacesTheUsersFiles) {
    TempFolder dir;
    const fs::path shipped = makeShipped(dir / "shipped");
    writeBytes(dir / "root" / "config" / "RoadDesignData.ss", "mine");
    ASSERT_TRUE(planbase::SeedFrom(shipped, dir / "root"));
    EXPECT_EQ(readBytes(dir / "root" / "config" / "RoadDesignData.ss"), "mine");
    EXPECT_EQ(readBytes(dir / "root" / "system" / "RoadBk1.bmp"), "BM") << "files the user lacks are added";
    EXPECT_TRUE(fs::is_directory(dir / "root" / "standards" / "地方标准"));
}

TEST(Folders, TheSettingWinsOverTheEnvironmentAndTheShippedFolderIsNeverTheRoot) {
    TempFolder dir;
    const fs::path shipped = makeShipped(dir / "shipped");
    AddonFolders folders(shipped);
    {
        EnvGuard home(planbase::kHomeVariable, shipped.string());
        EnvGuard xdg("XDG_DATA_HOME", (dir / "xdg").string());
        EnvGuard config("XDG_CONFIG_HOME", (dir / "noconfig").string());
        EXPECT_EQ(KS_PATH::VGetCommonKESTAPath(), fileutil::PathText(dir / "xdg" / "roaddesignui") + L"/")
            << "a root naming the shipped folder is passed over";
    }
    {
        EnvGuard config("XDG_CONFIG_HOME", (dir / "config").string());
        EnvGuard home(planbase::kHomeVariable, std::nullopt);
        writeBytes(dir / "config" / "roaddesignui" / "roaddesign.ini", "[paths]\nroot=" + (dir / "configured").string() + "\n");
        EXPECT_EQ(KS_PATH::VGetCommonKESTAPath(), fileutil::PathText(dir / "configured") + L"/");
    }
    CKsSetting::SetSoftPath(fileutil::PathText(dir / "chosen"));
    EXPECT_EQ(KS_PATH::VGetCommonKESTAPath(), fileutil::PathText(dir / "chosen") + L"/");
    EXPECT_TRUE(fs::exists(dir / "chosen" / "config" / "RoadDesignData.ss"));
    CKsSetting::SetSoftPath(L"");
    EXPECT_EQ(KS_PATH::VGetCommonKESTAPath(), folders.rootText());
}
