// Reading the TABLES and BLOCKS sections: symbol records, modelled or kept as read, and block definitions.

#include "host/dxf/drawing_reader.h"

namespace host::dxf::detail {

// ---- TABLES -------------------------------------------------------------------------------------

void Reader::readTables(SectionSource& s, std::uint32_t line) {
    Tag t;
    for (;;) {
        t = next("the TABLES section", line);
        if (endsSection(t, s, line)) break;
        if (t.is(0, "TABLE")) {
            readTable(t);
        } else if (t.code != 999) {
            throw ParseError(t.line, "TABLE or ENDSEC was expected, found " + quoteValue(t.value) + " (group code " +
                                         std::to_string(t.code) + ")");
        }
    }
    s.close = {t.offset, tr_.offset()};
}

void Reader::readTable(const Tag& first) {
    TableSource table;
    tags_.clear();
    collect(first, tags_);
    for (const Tag& t : tags_)
        if (t.code == 2 && table.name.empty()) table.name = upperAscii(trim(t.value));
    if (table.name.empty()) throw ParseError(first.line, "a TABLE without its name");
    for (const TableSource& earlier : src_->tables)
        if (earlier.name == table.name) throw ParseError(first.line, "a second " + table.name + " table");
    for (std::size_t i = 1; i < tags_.size(); ++i)
        if (tags_[i].code == 5 || tags_[i].code == 105) table.handle = handleOf(tags_[i]);
        else if (tags_[i].code == 102 && trim(tags_[i].value).starts_with("{")) i = skipGroup(tags_, i) - 1;
    table.head = {first.offset, tr_.offset()};
    for (;;) {
        const Tag t = next("table " + table.name, first.line);
        if (t.is(0, "ENDTAB")) {
            tags_.clear();
            collect(t, tags_);
            table.tail = {t.offset, tr_.offset()};
            break;
        }
        if (t.code == 0 && (trim(t.value) == "ENDSEC" || trim(t.value) == "TABLE" || trim(t.value) == "EOF"))
            throw ParseError(t.line, "table " + table.name + " begun on line " + std::to_string(first.line) + " has no ENDTAB");
        readRecord(table, t);
    }
    if (table.name == "STYLE") {
        // Text styles a written text may name; the table itself stays raw.
        for (const Piece& p : table.records) {
            TagReader r(data_, p.raw.begin);
            Tag t;
            while (r.offset() < p.raw.end && r.next(t))
                if (t.code == 2) {
                    src_->styleNames.insert(toUpper(decode(t)));
                    break;
                }
        }
    }
    src_->tables.push_back(std::move(table));
}

void Reader::readRecord(TableSource& table, const Tag& first) {
    tags_.clear();
    collect(first, tags_);
    const std::string type = upperAscii(trim(first.value));
    // A record of a modelled type in its own table; any other stays as read.
    if (type == table.name &&
        withNewRecord(type, [&](auto record, const auto& schema) { readModelledRecord(table, first, std::move(record), schema); }))
        return;
    Piece piece;
    piece.raw = {first.offset, tr_.offset()};
    reserveHandlesIn(tags_, 1, type);
    table.records.push_back(piece);
}

template <class R>
void Reader::readModelledRecord(TableSource& table, const Tag& first, std::unique_ptr<R> record, const RecordSchema<R>& schema) {
    Piece piece;
    piece.raw = {first.offset, tr_.offset()};
    ObjectHead head;
    bool inHead = true;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 1001) {
            for (; i < tags_.size(); ++i)
                if (tags_[i].code == 1001) src_->rawApplications.insert(toUpper(decode(tags_[i])));
            break;
        }
        if (t.code == 100) inHead = false;
        if (headTag(tags_, i, inHead, head)) continue;
        if (const Field<R>* f = fieldFor(schema.fields, t.code)) {
            readField(*record, *f, t);
            if (t.code == 2) keepSpelling(record->name, t);
        }
    }
    const std::uint64_t handle = head.handle;
    record->extensionDictionary = head.xdict;
    if (record->name.empty()) throw ParseError(first.line, std::string(schema.dxfType) + " record without a name (group code 2)");
    if (handle == 0) reserveAllHandles();
    else if (db_->object(ObjectId(handle), true)) duplicate(handle, first.line);
    ObjectSource& os = newSource(*record, handle, first);
    const ObjectId id = db_->addRecord(std::move(record), handle);
    if (id.isNull()) {
        // A second record of the same name: the drawing cannot hold it, the file keeps it.
        table.records.push_back(piece);
        return;
    }
    os.handle = id.handle();
    noteGivenHandle(os, handle);
    completeLater_.push_back(&os);
    piece.modelled = true;
    piece.handle = id.handle();
    table.records.push_back(piece);
}

// The standard objects must exist before entities are added: the model space decides what is indexed.
void Reader::ensureLayouts() {
    if (layoutsReady_) return;
    layoutsReady_ = true;
    const bool complete = !db_->findRecord(SymbolTable::Layer, L"0").isNull() &&
                          !db_->findRecord(SymbolTable::Linetype, L"ByBlock").isNull() &&
                          !db_->findRecord(SymbolTable::Linetype, L"ByLayer").isNull() &&
                          !db_->findRecord(SymbolTable::Linetype, L"Continuous").isNull() &&
                          !db_->findRecord(SymbolTable::RegApp, L"ACAD").isNull() &&
                          !db_->findRecord(SymbolTable::BlockRecord, kModelSpace).isNull() &&
                          !db_->findRecord(SymbolTable::BlockRecord, kPaperSpace).isNull();
    if (!complete) reserveAllHandles();
    // The named object dictionary comes with the OBJECTS section; until then a placeholder keeps the
    // drawing from making one of its own.
    db_->setNamedObjectsDictionary(ObjectId(kRootPending));
    src_->addedFrom = db_->handseed();
    db_->addStandardObjects();
    src_->addedTo = db_->handseed();
}


// ---- BLOCKS -------------------------------------------------------------------------------------

void Reader::readBlocks(SectionSource& s, std::uint32_t line) {
    Tag t;
    for (;;) {
        t = next("the BLOCKS section", line);
        if (endsSection(t, s, line)) break;
        if (t.is(0, "BLOCK")) readBlock(t);
        else if (t.code != 999)
            throw ParseError(t.line, "BLOCK or ENDSEC was expected, found " + quoteValue(t.value) + " (group code " +
                                         std::to_string(t.code) + ")");
    }
    s.close = {t.offset, tr_.offset()};
}

void Reader::readBlock(const Tag& first) {
    tags_.clear();
    collect(first, tags_);
    BlockSource block;
    block.begin = {first.offset, tr_.offset()};
    std::wstring name;
    std::string_view nameBytes;
    std::uint64_t owner = 0;
    Point3d base;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        switch (t.code) {
        case 5: handleOf(t); break;
        case 330:
            if (owner == 0) owner = parseHandle(t);
            break;
        case 2:
            name = decode(t);
            nameBytes = trim(t.value);
            break;
        case 10: base.x = parseReal(t); break;
        case 20: base.y = parseReal(t); break;
        case 30: base.z = parseReal(t); break;
        case 102:
            if (trim(t.value).starts_with("{")) i = skipGroup(tags_, i) - 1;
            break;
        case 1001: src_->rawApplications.insert(toUpper(decode(t))); break;
        default: break;
        }
    }
    if (name.empty()) throw ParseError(first.line, "BLOCK without a name (group code 2)");

    ObjectId record;
    if (owner && db_->get<BlockRecord>(ObjectId(owner))) record = ObjectId(owner);
    if (record.isNull()) {
        // R12 names the layouts with a dollar sign.
        const std::wstring up = toUpper(name);
        if (up == L"$MODEL_SPACE") record = db_->modelSpace();
        else if (up == L"$PAPER_SPACE") record = db_->paperSpace();
        else record = db_->findRecord(SymbolTable::BlockRecord, name);
    }
    if (record.isNull()) {
        reserveAllHandles();
        auto r = std::make_unique<BlockRecord>();
        r->name = name;
        record = db_->addRecord(std::move(r));
        // Written with the BLOCK_RECORD table (R12 has none), under this handle.
        if (!src_->r12()) src_->givenHandlesTo = std::max(src_->givenHandlesTo, record.handle() + 1);
    }
    if (!blocksSeen_.insert(record.handle()).second)
        throw ParseError(first.line, "block " + quoteValue(nameBytes) + " is defined twice");
    block.record = record.handle();
    if (auto* r = db_->getForWrite<BlockRecord>(record)) r->basePoint = base;

    for (;;) {
        const Tag t = next("block definition", first.line);
        if (t.is(0, "ENDBLK")) {
            tags_.clear();
            collect(t, tags_);
            reserveHandlesIn(tags_, 1, "ENDBLK");
            block.end = {t.offset, tr_.offset()};
            break;
        }
        // Names that open or close a part of the file end the block's entities: an entity of such a
        // type would be written where it closes the block or section, and the file would not read back.
        if (t.code == 0 && endsContainer(trim(t.value)))
            throw ParseError(t.line, "the block begun on line " + std::to_string(first.line) + " has no ENDBLK");
        if (t.code != 0) throw ParseError(t.line, "an entity was expected, found group code " + std::to_string(t.code));
        readEntity(t, record);
        // Entities inside the definition of a layout's block (the model or paper space) belong to the
        // layout, and go back where they were.
        if (record == db_->modelSpace() || record == db_->paperSpace()) {
            const auto& list = db_->get<BlockRecord>(record)->entities;
            if (!list.empty()) src_->inLayoutBlock.insert(list.back().handle());
        }
    }
    src_->blocks.push_back(block);
}

}  // namespace host::dxf::detail
