// Library blocks brought into a drawing: with the blocks they insert and their layers; the drawing's
// own definition wins and a block nobody defines is not made up.
#include <gtest/gtest.h>

#include "addon/veladwglib/block_import.h"
#include "host/db/tables.h"

namespace {

std::size_t entityCount(const host::Database& db, std::wstring_view block) {
    std::size_t n = 0;
    db.forEachEntity([&](const host::Entity&) { ++n; }, db.findRecord(host::SymbolTable::BlockRecord, block));
    return n;
}

}  // namespace

TEST(BlockImport, BringsTheBlockWithWhatItInsertsAndItsLayers) {
    host::Database library;
    library.addLayer(L"树冠", 3);
    const host::ObjectId crown = library.addBlock(L"树冠", {0, 0, 0});
    host::Entity circle(host::Circle{{0, 4, 0}, 2});
    circle.layer = L"树冠";
    library.addEntity(circle, crown);
    const host::ObjectId tree = library.addBlock(L"立面树1", {0, 0, 0});
    library.addEntity(host::Entity(host::Line{{0, 0, 0}, {0, 3, 0}}), tree);
    library.addEntity(host::Entity(host::BlockReference{L"树冠", {0, 0, 0}}), tree);
    library.addEntity(host::Entity(host::BlockReference{L"不存在", {0, 0, 0}}), tree);  // an insert of nothing

    host::Database drawing;
    ASSERT_TRUE(vela::dwglib::ImportBlock(library, L"立面树1", drawing));
    EXPECT_EQ(entityCount(drawing, L"立面树1"), 2u) << "the line and the crown; the insert of nothing is left out";
    EXPECT_EQ(entityCount(drawing, L"树冠"), 1u);
    const auto* layer = drawing.get<host::LayerRecord>(drawing.findRecord(host::SymbolTable::Layer, L"树冠"));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->color, 3);
    EXPECT_EQ(drawing.modelSpaceEntityCount(), 0u);

    // The drawing's own definition wins; nobody's block is refused.
    host::Database own;
    own.addEntity(host::Entity(host::Line{{0, 0, 0}, {1, 1, 0}}), own.addBlock(L"立面树1"));
    EXPECT_TRUE(vela::dwglib::ImportBlock(library, L"立面树1", own));
    EXPECT_EQ(entityCount(own, L"立面树1"), 1u);
    EXPECT_FALSE(vela::dwglib::ImportBlock(library, L"立面树9", own));
    EXPECT_TRUE(own.findRecord(host::SymbolTable::BlockRecord, L"立面树9").isNull());
    EXPECT_FALSE(vela::dwglib::ImportBlock(library, L"", own));
}
