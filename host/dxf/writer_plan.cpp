// Planning a write: the handles of new pieces and the names the tables must hold, before the header.

#include "host/dxf/drawing_writer.h"

namespace host::dxf::detail {

// ---- planning -----------------------------------------------------------------------------------

void Writer::plan() {
    std::set<std::string> sections;
    if (src_) {
        for (const SectionSource& s : src_->sections) sections.insert(s.name);
        for (const TableSource& t : src_->tables) presentTables_.insert(t.name);
        plotStyleNormal_ = src_->plotStyleNormal;
    }
    synthHeader_ = !sections.contains("HEADER");
    synthTables_ = !sections.contains("TABLES");
    synthBlocks_ = !sections.contains("BLOCKS") && (!r12_ || std::any_of(db_.records(SymbolTable::BlockRecord).begin(),
                                                                             db_.records(SymbolTable::BlockRecord).end(),
                                                                             [&](ObjectId id) {
                                                                                 const auto* b = db_.get<BlockRecord>(id);
                                                                                 return b && !b->isLayout();
                                                                             }));
    synthEntities_ = !sections.contains("ENTITIES");
    synthObjects_ = !r12_ && !sections.contains("OBJECTS");

    if (r12_ && !sections.contains("OBJECTS")) {
        // R12 has no OBJECTS section: only an empty named object dictionary can be left out. (Some
        // programs write one into R12 files all the same; there the objects go back where they were.)
        const auto* root = db_.get<Dictionary>(db_.namedObjectsDictionary());
        bool objects = root && !root->entries().empty();
        // A reference that names no dictionary or xrecord the drawing writes (a file's dangling
        // reference, one that lands on an object the reader added and R12 leaves out, or on a record
        // the reader numbered because the file gave it no handle) loses nothing: an unchanged entity
        // keeps the group as read, a changed one is written without it.
        db_.forEachEntity([&](const Entity& e) {
            const DbObject* xdict = db_.object(e.extensionDictionary);
            const bool held = xdict && (xdict->type() == ObjectType::Dictionary || xdict->type() == ObjectType::Xrecord);
            objects = objects || (held && !addedByReader(*xdict));
        });
        if (objects)
            throw WriteError("an R12 (AC1009) drawing cannot hold dictionaries or xrecords; the drawing was read from an "
                             "R12 file and is written back as one");
    }

    collectNames();

    // Tables, standard records and objects that a drawing built in memory lacks.
    for (const char* name : kTableOrder) {
        if (r12_ && std::string_view(name) == "BLOCK_RECORD") continue;
        if (synthTables_ || (!presentTables_.contains(name) && !r12_)) sk_.tables[name] = allocate();
    }
    if (sk_.tables.contains("VPORT")) sk_.vport = allocate();
    if (sk_.tables.contains("STYLE")) sk_.standardStyle = allocate();
    if (sk_.tables.contains("DIMSTYLE")) sk_.standardDimstyle = allocate();
    if (synthObjects_) {
        sk_.group = allocate();
        sk_.layoutDict = allocate();
        sk_.modelLayout = allocate();
        sk_.paperLayout = allocate();
        sk_.mlineDict = allocate();
        sk_.mlineStyle = allocate();
        sk_.plotStyles = allocate();
        sk_.plotStyleNormal = allocate();
        plotStyleNormal_ = sk_.plotStyleNormal;
    }
    // Names in use get records in the tables written; an R12 file's missing tables stay missing, and
    // a handle taken for a record never written would move the seed on at every save.
    for (const char* table : {"APPID", "LTYPE", "LAYER", "STYLE"}) {
        NewNames* names = newNamesOf(table);
        if (!presentTables_.contains(table) && !sk_.tables.contains(table)) names->clear();
        for (auto& [key, entry] : *names) entry.second = allocate();
    }

    // Blocks without a BLOCK and ENDBLK of their own.
    std::unordered_set<std::uint64_t> withSource;
    if (src_ && !synthBlocks_)
        for (const BlockSource& b : src_->blocks) withSource.insert(b.record);
    for (ObjectId id : db_.records(SymbolTable::BlockRecord)) {
        const auto* b = db_.get<BlockRecord>(id);
        if (!b || withSource.contains(id.handle())) continue;
        if (r12_ && b->isLayout()) continue;
        blockEnds_[id.handle()] = {allocate(), allocate()};
    }

    // Vertices and SEQEND of polylines written anew.
    forEachEntityToPlan([&](const Entity& e) { planSubHandles(e); });
}

void Writer::planSubHandles(const Entity& e) {
    const auto* p = e.geometry.getIf<Polyline>();
    if (!p || (!p->legacy2d && !r12_)) return;
    const ObjectSource* os = sourceOf(e, src_);
    if (os && !changed(e, os)) return;
    // Vertices and the SEQEND that had handles keep them.
    std::size_t vertices = 0;
    bool seqend = false;
    if (os && p->legacy2d) {
        TagReader r(src_->bytes, os->span().begin);
        Tag t;
        r.next(t);
        std::string_view current;
        while (r.offset() < os->span().end && r.next(t)) {
            if (t.code == 0) current = trim(t.value);
            else if (t.code == 5 && current == "VERTEX") ++vertices;
            else if (t.code == 5 && current == "SEQEND") seqend = true;
        }
    }
    const std::size_t need = (p->vertices.size() > vertices ? p->vertices.size() - vertices : 0) + (seqend ? 0 : 1);
    const std::uint64_t first = next_;
    next_ += need;
    subHandles_[e.id().handle()] = first;
}

void Writer::collectNames() {
    // A table's names in upper case, and the spellings already looked up: names repeat from entity to
    // entity, and each spelling is looked at once (the views point into the drawing, which does not
    // change while it is written).
    struct Names {
        std::unordered_set<std::wstring> upper;
        std::unordered_set<std::wstring_view> seen;
        std::wstring_view last;  // names repeat from one entity to the next: compared, not hashed
    };
    Names layers, linetypes, apps, styles;
    auto addRecords = [&](SymbolTable table, Names& names) {
        for (ObjectId id : db_.records(table))
            if (const auto* r = db_.get<SymbolRecord>(id)) names.upper.insert(toUpper(r->name));
    };
    addRecords(SymbolTable::Layer, layers);
    addRecords(SymbolTable::Linetype, linetypes);
    addRecords(SymbolTable::RegApp, apps);
    const bool styleTableKept = src_ && !synthTables_ && presentTables_.contains("STYLE");
    if (styleTableKept) styles.upper.insert(src_->styleNames.begin(), src_->styleNames.end());
    else styles.upper.insert(L"STANDARD");

    auto need = [](const std::wstring& name, Names& known, NewNames& missing) {
        if (name.empty() || (name.size() == known.last.size() && (name.data() == known.last.data() || name == known.last))) return;
        known.last = name;
        if (!known.seen.insert(name).second) return;
        std::wstring key = toUpper(name);
        if (!known.upper.insert(key).second) return;
        missing.emplace(std::move(key), std::pair{name, std::uint64_t{0}});
    };
    if (src_)
        for (const std::wstring& app : src_->rawApplications) need(app, apps, newApps_);

    if (layoutsAsRead()) {
        for (const std::wstring& name : src_->used.layers) need(name, layers, newLayers_);
        for (const std::wstring& name : src_->used.linetypes) need(name, linetypes, newLinetypes_);
        for (const std::wstring& name : src_->used.applications) need(name, apps, newApps_);
        for (const std::wstring& name : src_->used.styles) need(name, styles, newStyles_);
    }
    forEachEntityToPlan([&](const Entity& e) {
        need(e.layer, layers, newLayers_);
        need(e.linetype, linetypes, newLinetypes_);
        for (const XDataEntry& x : e.xdata) need(x.application, apps, newApps_);
        if (const auto* t = e.geometry.getIf<Text>()) need(t->style, styles, newStyles_);
    });
}

// Whether the file is written as it was read, but for its header: the drawing is unchanged since
// reading and the plan adds nothing (no table, record, block end, vertex or seed of its own; no handle
// for an object the file gave none; no version the reader chose; reader-added objects only where
// R12 leaves them out).
bool Writer::writesAsRead() const {
    const bool handlingMissing = r12_ && handles_ && std::none_of(src_->header.begin(), src_->header.end(),
                                                                  [](const HeaderEntry& h) { return h.name == "HANDLING"; });
    return unchanged_ && !synthHeader_ && !synthTables_ && !synthBlocks_ && !synthEntities_ && !synthObjects_ &&
           sk_.tables.empty() && newApps_.empty() && newLayers_.empty() && newLinetypes_.empty() && newStyles_.empty() &&
           blockEnds_.empty() && subHandles_.empty() && (r12_ || src_->addedFrom == src_->addedTo) &&
           (!handles_ || src_->givenHandlesTo == 0) && !src_->versionChosen && !handlingMissing && !src_->tail.empty();
}

bool Writer::layoutsAsRead() const {
    if (!src_) return false;
    const auto* model = db_.get<BlockRecord>(db_.modelSpace());
    const auto* paper = db_.get<BlockRecord>(db_.paperSpace());
    return model && paper && model->entities.size() == src_->modelCount && paper->entities.size() == src_->paperCount;
}

// The entities whose names and vertices the plan must look at: all of them, or, while the layouts
// hold the entities read and no more, those opened for a change since and those of the blocks.
void Writer::forEachEntityToPlan(const std::function<void(const Entity&)>& visit) const {
    if (!layoutsAsRead()) {
        for (ObjectId block : db_.records(SymbolTable::BlockRecord)) db_.forEachEntity(visit, block);
        return;
    }
    for (const ObjectSource* t : src_->touched) {
        const Entity* e = db_.entity(ObjectId(t->handle));
        if (e && e->owner() != db_.modelSpace() && e->owner() != db_.paperSpace()) continue;  // visited below
        if (e) visit(*e);
    }
    for (ObjectId block : db_.records(SymbolTable::BlockRecord))
        if (block != db_.modelSpace() && block != db_.paperSpace()) db_.forEachEntity(visit, block);
}

}  // namespace host::dxf::detail
