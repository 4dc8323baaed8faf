// The block picker's core: the blocks of a library drawing, and only a listed block as the answer.
#include <gtest/gtest.h>

#include "addon/fileutil/encoding.h"
#include "addon/veladwglib/dwglib.h"
#include "host/dxf/dxf.h"
#include "temp_folder.h"

namespace {

struct Registered {
    Registered() {
        vela::dwglib::SetDrawingReader([](const std::filesystem::path& p) -> std::unique_ptr<host::Database> {
            if (p.filename() != "立面树.dwg") return nullptr;
            auto db = std::make_unique<host::Database>();
            db->addBlock(L"立面树1");
            db->addBlock(L"*U2");
            db->addBlock(L"立面树2");
            return db;
        });
    }
    ~Registered() {
        vela::dwglib::SetDrawingReader(nullptr);
        vela::dwglib::SetBlockChooser(nullptr);
    }
};

}  // namespace

TEST(DwgLib, ListsTheNamedBlocksAndAnswersOnlyOneOfThem) {
    std::vector<std::wstring> names;
    Registered registered;
    ASSERT_EQ(vela::dwglib::ListDwgBlockNames(L"\\lib\\立面树.dwg", names), 1);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"立面树1", L"立面树2"}));
    EXPECT_EQ(vela::dwglib::ListDwgBlockNames(L"/lib/立面灯.dwg", names), 0);

    EXPECT_EQ(VSelDwgBlkName(L"/lib/立面树.dwg", L"立面树1", 1, 0), L"") << "nobody to choose: cancelled";
    std::wstring offeredCurrent;
    std::wstring answer = L"立面树2";
    vela::dwglib::SetBlockChooser([&](const std::wstring&, const std::vector<std::wstring>& blocks, const std::wstring& current, bool preview) {
        offeredCurrent = current;
        EXPECT_TRUE(preview);
        EXPECT_EQ(blocks.size(), 2u);
        return answer;
    });
    EXPECT_EQ(VSelDwgBlkName(L"/lib/立面树.dwg", L"立面树1", 1, 0), L"立面树2");
    EXPECT_EQ(offeredCurrent, L"立面树1");
    answer = L"立面树9";
    EXPECT_EQ(VSelDwgBlkName(L"/lib/立面树.dwg", L"立面树1", 1, 0), L"");
    answer.clear();
    EXPECT_EQ(VSelDwgBlkName(L"/lib/立面树.dwg", L"立面树1", 1, 0), L"");
}

TEST(DwgLib, LibraryDrawingsAreReadByTheHostsReaderByDefault) {
    addontest::TempFolder dir;
    host::Database library;
    library.addBlock(L"立面灯1");
    library.addBlock(L"立面灯2");
    ASSERT_TRUE(host::dxf::saveDrawing(library, dir / "立面灯.dwg"));
    std::vector<std::wstring> names;
    ASSERT_EQ(vela::dwglib::ListDwgBlockNames(fileutil::PathText(dir / "立面灯.dwg"), names), 1);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"立面灯1", L"立面灯2"}));
    EXPECT_EQ(vela::dwglib::ListDwgBlockNames(fileutil::PathText(dir / "none.dwg"), names), 0);
    addontest::writeBytes(dir / "bad.dwg", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnot a number\n");
    EXPECT_EQ(vela::dwglib::ListDwgBlockNames(fileutil::PathText(dir / "bad.dwg"), names), 0);
}
