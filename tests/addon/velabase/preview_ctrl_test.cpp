// A block of a library drawing previewed in a dialog's control: its lines, arcs and the blocks it
// places drawn to fit; nothing for a block the drawing lacks.
#include <gtest/gtest.h>

#include "addon/velabase/ui/preview_ctrl.h"
#include "host/dxf/dxf.h"
#include "host/ui/desktop.h"
#include "host/ui/recording_surface.h"
#include "host/ui/static_control.h"
#include "temp_folder.h"

using namespace host::ui;

namespace {

// A tree: a trunk line and a circle crown; a row of two trees placing it twice, one scaled.
std::wstring writeLibrary(const addontest::TempFolder& folder) {
    host::Database db;
    const host::ObjectId tree = db.addBlock(L"立面树1");
    db.addEntity(host::Entity(host::Line{{0, 0, 0}, {0, 4, 0}}), tree);
    db.addEntity(host::Entity(host::Circle{{0, 6, 0}, 2}), tree);
    const host::ObjectId row = db.addBlock(L"树列");
    db.addEntity(host::Entity(host::BlockReference{L"立面树1", {0, 0, 0}, {1, 1, 1}, 0}), row);
    db.addEntity(host::Entity(host::BlockReference{L"立面树1", {10, 0, 0}, {2, 2, 1}, 0}), row);
    const auto path = folder / "library.dxf";
    EXPECT_TRUE(host::dxf::saveDrawing(db, path));
    return addontest::wide(path);
}

}  // namespace

TEST(PreviewCtrl, ABlockIsDrawnToFitAndAnUnknownOneShowsNothing) {
    DesktopGuard guard;
    addontest::TempFolder folder;
    const std::wstring library = writeLibrary(folder);
    CWnd dialog;
    ASSERT_TRUE(dialog.create(L"Window", L"道路横断面设计", WS_POPUP | WS_VISIBLE, {0, 0, 300, 300}, nullptr, 0));
    CStatic box;  // as a template makes it: a control no object holds yet
    ASSERT_TRUE(box.create(L"", WS_CHILD | WS_VISIBLE, {10, 10, 110, 90}, &dialog, 42));
    box.unsubclassWindow();
    vela::CGsPreviewCtrl preview;
    ASSERT_TRUE(preview.InitCtrl(&dialog, 42));

    preview.SetDwgBlkName(library, L"立面树1");
    EXPECT_EQ(preview.BlockName(), L"立面树1");
    ASSERT_EQ(preview.Outline().size(), 2u) << "the trunk and the crown";
    EXPECT_EQ(preview.Outline()[1].front(), (host::Point3d{2, 6, 0}));

    preview.SetDwgBlkName(library, L"树列");
    ASSERT_EQ(preview.Outline().size(), 4u) << "two trees placed";
    EXPECT_EQ(preview.Outline()[2].back(), (host::Point3d{10, 8, 0})) << "the second trunk, twice as tall";
    const RecordingSurface painted = desktop().paint(preview);
    const auto lines = painted.ofKind(PaintOp::Line);
    ASSERT_FALSE(lines.empty());
    for (const PaintOp* op : lines) {
        EXPECT_TRUE(preview.clientRect().contains(op->from)) << "inside the control";
        EXPECT_TRUE(preview.clientRect().contains(op->to));
    }

    for (const wchar_t* block : {L"立面灯1", L""}) {
        preview.SetDwgBlkName(library, block);
        EXPECT_EQ(preview.BlockName(), L"");
        EXPECT_TRUE(preview.Outline().empty());
    }
    preview.SetDwgBlkName(addontest::wide(folder / "missing.dxf"), L"立面树1");
    EXPECT_TRUE(preview.Outline().empty());
}
