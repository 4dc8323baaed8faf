#include "addon/veladwglib/block_import.h"

#include <variant>

#include "host/db/tables.h"

namespace vela::dwglib {

namespace {

constexpr int kMaxDepth = 8;  // library blocks nest a level or two; a cycle stops here

bool importBlock(const host::Database& from, std::wstring_view name, host::Database& into, int depth) {
    if (!into.findRecord(host::SymbolTable::BlockRecord, name).isNull()) return true;
    const host::ObjectId source = from.findRecord(host::SymbolTable::BlockRecord, name);
    const auto* record = from.get<host::BlockRecord>(source);
    if (!record || record->isLayout() || depth > kMaxDepth) return false;

    const host::ObjectId target = into.addBlock(name, record->basePoint);
    from.forEachEntity(
        [&](const host::Entity& e) {
            if (const auto* inner = e.geometry.getIf<host::BlockReference>())
                if (!importBlock(from, inner->blockName, into, depth + 1)) return;  // an insert of nothing is left out
            if (into.findRecord(host::SymbolTable::Layer, e.layer).isNull()) {
                const auto* layer = from.get<host::LayerRecord>(from.findRecord(host::SymbolTable::Layer, e.layer));
                into.addLayer(e.layer, layer ? layer->color : 7);
            }
            host::Entity copy(e.geometry);
            copy.layer = e.layer;
            copy.color = e.color;
            // A linetype the drawing does not know would be a dangling name: the layer's is used.
            if (!into.findRecord(host::SymbolTable::Linetype, e.linetype).isNull()) copy.linetype = e.linetype;
            into.addEntity(std::move(copy), target);
        },
        source);
    return true;
}

}  // namespace

bool ImportBlock(const host::Database& from, std::wstring_view name, host::Database& into) {
    return !name.empty() && importBlock(from, name, into, 0);
}

}  // namespace vela::dwglib
