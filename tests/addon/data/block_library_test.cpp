// The elevation block libraries of the standards set: what their generator makes, and the blocks the
// cross-sections name by default.
#include <gtest/gtest.h>

#include "addon/planbase/planbase.h"
#include "addon/veladwglib/dwglib.h"
#include "addon_folders.h"
#include "block_library.h"

using namespace addontest;

TEST(BlockLibrary, TheShippedLibrariesAreTheGeneratorsOutputAndHoldTheDefaultBlocks) {
    const std::filesystem::path folder =
        std::filesystem::path(RDUI_SOURCE_DATA_DIR) / "standards" / "国家标准" / "图例图库" / "SysLib2k" / "道路图库";
    for (const auto& [name, text] : blocklib::AllLibraries()) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(readBytes(folder / name) == text) << "out of date: run the rdui_make_block_library target";
    }

    AddonFolders folders;
    const std::pair<const wchar_t*, std::vector<std::wstring>> libraries[] = {
        {L"立面树.dwg", {L"立面树1", L"立面树2", L"立面树8"}}, {L"立面灯.dwg", {L"立面路灯1", L"立面路灯3"}}};
    for (const auto& [file, defaults] : libraries) {
        std::wstring path;
        ASSERT_EQ(CVelaDataSet::VGetGStandardOneFilePath(path, L"图例图库\\SysLib2k\\道路图库\\", file, CVelaDataSet::VGetStandardName(), 1), 1);
        std::vector<std::wstring> names;
        ASSERT_EQ(vela::dwglib::ListDwgBlockNames(path, names), 1);
        for (const auto& block : defaults) EXPECT_NE(std::find(names.begin(), names.end(), block), names.end()) << fileutil::ToUtf8(block);
    }
}
