// Writing a drawing: the order of its sections, the header and the symbol tables (drawing_writer.h).

#include "host/dxf/drawing_writer.h"

#include <optional>

#include "host/dxf/header_variables.h"
#include "host/dxf/writer_fields.h"

namespace host::dxf::detail {

namespace {

// Maps a table name to the database table it is modelled by; only these four are, so for any other
// name (VPORT, STYLE, DIMSTYLE and the rest) writeTable takes no records from the database and
// writes only the pieces as read, its default record and the added names.
std::optional<SymbolTable> modelledTable(std::string_view name) {
    if (name == "LTYPE") return SymbolTable::Linetype;
    if (name == "LAYER") return SymbolTable::Layer;
    if (name == "APPID") return SymbolTable::RegApp;
    if (name == "BLOCK_RECORD") return SymbolTable::BlockRecord;
    return std::nullopt;
}

}  // namespace

// The source sections are copied out of the read bytes by span, so a non-empty reason from
// changedOnDisk throws WriteError before anything is written.
void Writer::write() {
    if (src_) {
        const std::string why = src_->storage.changedOnDisk();
        if (!why.empty()) throw WriteError(why);
    }
    plan();
    bool wroteHeader = false, wroteTables = false, wroteBlocks = false, wroteEntities = false, wroteObjects = false;
    // Ranks the sections Header 0, Tables 1, Blocks 2, Entities 3, Objects 4. Before a section of
    // rank n, it writes each lower-ranked section not yet written: the header always, the others
    // only when their synth flag is set. For example, a source with HEADER then ENTITIES reaches
    // rank 3 and gets TABLES and BLOCKS first, if their flags are set.
    auto writeMissingBefore = [&](SectionSource::Kind kind) {
        using K = SectionSource::Kind;
        const int order = kind == K::Header ? 0 : kind == K::Tables ? 1 : kind == K::Blocks ? 2 : kind == K::Entities ? 3 : 4;
        if (order > 0 && !wroteHeader) {
            writeHeader(nullptr);
            wroteHeader = true;
        }
        if (order > 1 && !wroteTables && synthTables_) {
            writeTables(nullptr);
            wroteTables = true;
        }
        if (order > 2 && !wroteBlocks && synthBlocks_) {
            writeBlocks(nullptr);
            wroteBlocks = true;
        }
        if (order > 3 && !wroteEntities && synthEntities_) {
            writeEntities(nullptr);
            wroteEntities = true;
        }
    };

    // With no source, a whole drawing in the usual order: an empty CLASSES section and a closing
    // EOF tag.
    if (!src_) {
        writeHeader(nullptr);
        writeClasses();
        writeTables(nullptr);
        writeBlocks(nullptr);
        writeEntities(nullptr);
        writeObjects(nullptr);
        out_.tag(0, "EOF");
        out_.flush();
        return;
    }

    // Whatever precedes the first section in the source is copied unchanged.
    out_.raw(src_->text(src_->prefix));
    if (writesAsRead()) {
        // Nothing changed and nothing to add: every section as read, the header entry by entry (its
        // variables are no objects, and may have changed).
        for (const SectionSource& s : src_->sections) {
            // A section other than the header is copied byte for byte. A Raw one is copied by its
            // whole span, any other from the start of its opening tags to the end of its closing
            // ones.
            if (s.kind == SectionSource::Kind::Header) writeHeader(&s);
            else if (s.kind == SectionSource::Kind::Raw) out_.raw(src_->text(s.whole));
            else out_.raw(src_->bytes.substr(s.open.begin, s.close.end - s.open.begin));
        }
        out_.raw(src_->text(src_->tail));
        out_.flush();
        // The source storage is released only after the output has been flushed, since until then
        // the copied spans point into it.
        src_->storage.releaseAll();
        return;
    }
    // The source's own section order is kept. Each modelled section is written with its source
    // section, so its opening and closing tags are as read.
    for (const SectionSource& s : src_->sections) {
        using K = SectionSource::Kind;
        switch (s.kind) {
        case K::Header:
            writeHeader(&s);
            wroteHeader = true;
            break;
        case K::Tables:
            writeMissingBefore(s.kind);
            writeTables(&s);
            wroteTables = true;
            break;
        case K::Blocks:
            writeMissingBefore(s.kind);
            writeBlocks(&s);
            wroteBlocks = true;
            break;
        case K::Entities:
            writeMissingBefore(s.kind);
            writeEntities(&s);
            wroteEntities = true;
            break;
        case K::Objects:
            writeMissingBefore(s.kind);
            writeObjects(&s);
            wroteObjects = true;
            break;
        // A section the writer does not model is copied whole, and it does not count toward
        // writeMissingBefore.
        case K::Raw: out_.raw(src_->text(s.whole)); break;
        }
    }
    // Sections still missing when the source has run out: rank 4 brings in the header, tables,
    // blocks and entities as their flags allow; the objects follow only when synthObjects_ is set.
    writeMissingBefore(SectionSource::Kind::Objects);
    if (!wroteObjects && synthObjects_) writeObjects(nullptr);
    out_.raw(src_->text(src_->tail));
    // A non-empty tail has just been copied in place of a new EOF tag.
    if (src_->tail.empty()) out_.tag(0, "EOF");
    out_.flush();
    src_->storage.releaseAll();
}

// ---- sections -----------------------------------------------------------------------------------

void Writer::openSection(const SectionSource* s, std::string_view name) {
    // A section read from the source keeps its opening tags exactly; a new one gets 0/SECTION and
    // 2/name.
    if (s) {
        out_.raw(src_->text(s->open));
    } else {
        out_.tag(0, "SECTION");
        out_.tag(2, name);
    }
}

void Writer::closeSection(const SectionSource* s) {
    if (s) out_.raw(src_->text(s->close));
    else out_.tag(0, "ENDSEC");
    // Each section's end is a point at which the output may be flushed.
    out_.maybeFlush();
}

// With a source, entries come in the source's order. An entry is copied as read when it is fixed,
// has no parsed value, has no current value, or still has its read value. Otherwise it is
// rewritten from the current value.
void Writer::writeHeader(const SectionSource* s) {
    openSection(s, "HEADER");
    const Variables& vars = db_.variables();
    // Wide names of the entries already in the source, so that the explicit values written after
    // them are not written twice.
    std::set<std::wstring> written;
    bool seedWritten = false;
    if (s) {
        // A header without the version (or, in an R12 file with handles, without $HANDLING) gets it,
        // so that the file reads back as the drawing was read.
        if (src_->versionChosen) {
            out_.tag(9, "$ACADVER");
            out_.tag(1, src_->acadver);
        }
        if (r12_ && handles_ && std::none_of(src_->header.begin(), src_->header.end(), [](const HeaderEntry& h) { return h.name == "HANDLING"; })) {
            out_.tag(9, "$HANDLING");
            out_.integer(70, 1);
        }
        for (const HeaderEntry& h : src_->header) {
            // Each byte of the name becomes one wide character.
            const std::wstring name(h.name.begin(), h.name.end());
            written.insert(name);
            if (h.name == "HANDSEED") {
                seedWritten = true;
                // Without handles in the file, the objects take new ones at every reading: the seed
                // stays as read.
                if (next_ == src_->handseed || !handles_ || !h.code) {
                    out_.raw(src_->text(h.span));
                } else {
                    out_.tag(9, "$HANDSEED");
                    out_.handle(5, next_);
                }
                continue;
            }
            // The version and code page are those of the file, whose bytes follow them.
            const bool fixed = h.name == "ACADVER" || h.name == "DWGCODEPAGE";
            const auto now = vars.get(name);
            if (fixed || !h.value || !now || *now == *h.value) {
                out_.raw(src_->text(h.span));
                continue;
            }
            const HeaderCode code = headerCodeOf(name, *now);
            // If the variable still holds the same kind of value, the source's group code and 2D
            // form are kept. For example, an integer read under code 70 stays under 70. If the
            // kind changed, say to a real, the code comes from headerCodeOf.
            const bool sameKind = now->index() == h.value->index();
            writeVariable(out_, name, *now, sameKind ? h.code : code.code, sameKind ? h.twoD : code.twoD);
        }
        if (!seedWritten && handles_) {
            out_.tag(9, "$HANDSEED");
            out_.handle(5, next_);
        }
        for (const auto& [name, value] : vars.explicitValues()) {
            if (written.contains(name)) continue;
            const VariableInfo* info = findVariable(name);
            // Known variables that a drawing does not save are skipped. A name findVariable does
            // not know, with info null, is still written.
            if (info && !info->savedInDrawing) continue;
            const HeaderCode code = headerCodeOf(name, value);
            writeVariable(out_, name, value, code.code, code.twoD);
        }
        closeSection(s);
        return;
    }

    // A header of our own: the version, the code page, the seed, then the variables a drawing saves.
    if (r12_) {
        out_.tag(9, "$ACADVER");
        out_.tag(1, src_->acadver);
        out_.tag(9, "$DWGCODEPAGE");
        out_.text(3, codePageName());
        if (handles_) {
            out_.tag(9, "$HANDLING");
            out_.integer(70, 1);
            out_.tag(9, "$HANDSEED");
            out_.handle(5, next_);
        }
        closeSection(s);
        return;
    }
    out_.tag(9, "$ACADVER");
    out_.tag(1, src_ ? std::string_view(src_->acadver) : std::string_view("AC1024"));
    out_.tag(9, "$DWGCODEPAGE");
    out_.text(3, codePageName());
    out_.tag(9, "$HANDSEED");
    out_.handle(5, next_);
    // Every known variable a drawing saves, with its current value. The version and code page are
    // skipped because they were just written above.
    for (const VariableInfo& info : knownVariables()) {
        if (!info.savedInDrawing || info.name == L"ACADVER" || info.name == L"DWGCODEPAGE") continue;
        const VariableValue v = *vars.get(info.name);
        const HeaderCode code = headerCodeOf(info.name, v);
        writeVariable(out_, info.name, v, code.code, code.twoD);
    }
    for (const auto& [name, value] : vars.explicitValues()) {
        // Explicit values under names findVariable does not know follow the known ones; HANDSEED
        // is left out because the seed was written first.
        if (findVariable(name) || name == L"HANDSEED") continue;
        const HeaderCode code = headerCodeOf(name, value);
        writeVariable(out_, name, value, code.code, code.twoD);
    }
    closeSection(s);
}

// The CLASSES section written here is always empty.
void Writer::writeClasses() {
    out_.tag(0, "SECTION");
    out_.tag(2, "CLASSES");
    out_.tag(0, "ENDSEC");
}

void Writer::writeTables(const SectionSource* s) {
    openSection(s, "TABLES");
    // Tables from the source come first, in their read order. Then each table name in kTableOrder
    // that sk_.tables holds is written from scratch.
    if (s)
        for (const TableSource& t : src_->tables) writeTable(&t, t.name);
    for (const char* name : kTableOrder)
        if (sk_.tables.contains(name)) writeTable(nullptr, name);
    closeSection(s);
}

void Writer::writeTableHead(const TableSource* t, std::string_view name, std::size_t count) {
    if (t) {
        // The head as read, with the entry count brought up to date.
        bool countSeen = false;
        // When the count is unchanged, the head is copied as read. Otherwise it is re-emitted tag
        // by tag up to the head's end, with only the first code 70 replaced: for example, a 70 of
        // 3 becomes 5 when five records will follow.
        if (count == t->records.size()) {
            out_.raw(src_->text(t->head));
            return;
        }
        TagReader r(src_->bytes, t->head.begin);
        Tag tag;
        while (r.offset() < t->head.end && r.next(tag)) {
            if (tag.code == 70 && !countSeen) {
                countSeen = true;
                out_.integer(70, static_cast<long long>(count));
            } else {
                out_.tag(tag);
            }
        }
        return;
    }
    // A new table's handle must be in sk_.tables; at() throws otherwise. The owner and subclass
    // marker are written only after R12.
    const std::uint64_t h = sk_.tables.at(std::string(name));
    out_.tag(0, "TABLE");
    out_.tag(2, name);
    if (handles_) out_.handle(5, h);
    if (!r12_) {
        out_.tag(330, "0");
        out_.tag(100, "AcDbSymbolTable");
    }
    out_.integer(70, static_cast<long long>(count));
    // DIMSTYLE's own subclass carries the handle of the standard dimension style written into the
    // table.
    if (name == "DIMSTYLE" && !r12_) {
        out_.tag(100, "AcDbDimStyleTable");
        out_.integer(71, 1);
        out_.handle(340, sk_.standardDimstyle);
    }
}

void Writer::writeTable(const TableSource* t, std::string_view name) {
    const std::uint64_t tableHandle = t ? t->handle : sk_.tables.at(std::string(name));
    const auto table = modelledTable(name);
    // What the table will hold: the records kept, the drawing's records, the names the writer adds.
    std::vector<const SymbolRecord*> records;
    std::unordered_set<std::uint64_t> inSource;
    std::size_t rawCount = 0;
    // Modelled pieces are noted by handle so that the loop over new records skips them; pieces
    // that are not modelled are only counted.
    if (t) {
        for (const Piece& p : t->records) {
            if (p.modelled) inSource.insert(p.handle);
            else ++rawCount;
        }
    }
    if (table)
        for (ObjectId id : db_.records(*table))
            if (const auto* r = db_.get<SymbolRecord>(id); r && !addedByReader(*r)) records.push_back(r);
    const NewNames* added = newNamesOf(name);
    // The code 70 count: raw pieces, plus database records not added by the reader, plus added
    // names, plus one for the default record a new VPORT, STYLE or DIMSTYLE table gets. For
    // example, 2 raw pieces, 3 records and 1 added name give 6.
    std::size_t count = rawCount + records.size() + (added ? added->size() : 0);
    if (!t && (name == "VPORT" || name == "STYLE" || name == "DIMSTYLE")) ++count;

    writeTableHead(t, name, count);
    if (t) {
        // Source order is kept. A modelled piece whose record is no longer in the database is
        // dropped, and its place is not filled.
        for (const Piece& p : t->records) {
            if (!p.modelled) {
                out_.raw(src_->text(p.raw));
                continue;
            }
            if (const auto* r = db_.get<SymbolRecord>(ObjectId(p.handle))) writeRecord(*r, tableHandle);
        }
    }
    // Records created since reading follow the ones from the source.
    for (const SymbolRecord* r : records)
        if (!inSource.contains(r->id().handle())) writeRecord(*r, tableHandle);
    if (!t) {
        if (name == "VPORT") {
            writeActiveViewport(out_, sk_.vport, tableHandle, db_.variables(), r12_, handles_);
        } else if (name == "STYLE") {
            writeNewRecord("STYLE", sk_.standardStyle, tableHandle, L"Standard");
        } else if (name == "DIMSTYLE") {
            writeStandardDimstyle(out_, sk_.standardDimstyle, tableHandle, sk_.standardStyle, r12_, handles_);
        }
    }
    // Each added name is written under the handle held in entry.second.
    if (added)
        for (const auto& [key, entry] : *added) writeNewRecord(name, entry.second, tableHandle, entry.first);
    if (t) out_.raw(src_->text(t->tail));
    else out_.tag(0, "ENDTAB");
    out_.maybeFlush();
}

// A record for a name in use that the table lacks: a new record of the drawing's own defaults.
void Writer::writeNewRecord(std::string_view type, std::uint64_t handle, std::uint64_t tableHandle, const std::wstring& name) {
    // A new layer, linetype or application record is default-constructed with only its name set,
    // then written through its schema with no source, so no extras are carried.
    if (type == "LAYER") {
        LayerRecord r;
        r.name = name;
        writeRecordAs(r, layerSchema(), nullptr, handle, tableHandle);
    } else if (type == "LTYPE") {
        LinetypeRecord r;
        r.name = name;
        writeRecordAs(r, linetypeSchema(), nullptr, handle, tableHandle);
    } else if (type == "APPID") {
        RegAppRecord r;
        r.name = name;
        writeRecordAs(r, regAppSchema(), nullptr, handle, tableHandle);
    } else {
        // A text style: its table is kept as read, not modelled.
        writeObjectHead(type, handle, tableHandle, {}, nullptr);
        if (!r12_) {
            out_.tag(100, "AcDbSymbolTableRecord");
            out_.tag(100, "AcDbTextStyleTableRecord");
        }
        out_.name(2, name);
        out_.integer(70, 0);
        out_.real(40, 0.0);
        out_.real(41, 1.0);
        out_.real(50, 0.0);
        out_.integer(71, 0);
        out_.real(42, 2.5);
        out_.tag(3, "txt");
        out_.tag(4, "");
    }
}

void Writer::writeRecord(const SymbolRecord& r, std::uint64_t tableHandle) {
    const ObjectSource* os = sourceOf(r, src_);
    // An unchanged record that has a source is copied as read; any other record is written from
    // its schema.
    if (os && !changed(r, os)) {
        copyAsRead(*os);
        return;
    }
    out_.setContext("record", r.id().handle());
    withRecordSchema(r, [&](const auto& record, const auto& schema) { writeRecordAs(record, schema, os, r.id().handle(), tableHandle); });
}

// A record from its schema; a changed one keeps the group codes the drawing does not model.
template <class R>
void Writer::writeRecordAs(const R& r, const RecordSchema<R>& schema, const ObjectSource* os, std::uint64_t handle,
                           std::uint64_t tableHandle) {
    std::optional<Extras> x;
    // With a source, the record's tags are split by whether the schema gives their code a role.
    // Tags without one are kept as extras, in their sections, and written back after the fields.
    if (os) x = splitExtras(src_->bytes, os->span(), [&schema](std::string_view, int code) { return roleOf(schema, code); }, false);
    writeObjectHead(schema.dxfType, handle, tableHandle, r.extensionDictionary, x ? &x->head : nullptr);
    Extras::Section* sec = nullptr;
    // R12 has no subclass markers. Later versions get both markers, with any unmodelled tags read
    // under the first one put back after it.
    if (!r12_) {
        out_.tag(100, "AcDbSymbolTableRecord");
        if (x)
            if (Extras::Section* first = x->take("AcDbSymbolTableRecord")) writeTags(out_, first->tags);
        out_.tag(100, schema.marker);
        if (x) sec = x->take(schema.marker);
    }
    // Fields are matched against the groups of the schema's own section when the source has one,
    // else against the loose groups; a new record has none.
    const std::vector<std::vector<Tag>>* groups = sec ? &sec->groups : x ? &x->loose.groups : nullptr;
    writeFields<R>(r, schema.fields, -1, x ? &*x : nullptr, groups);
    // Only a new record gets these fixed extra values.
    if (!x && !r12_) {
        // What a new record carries besides its fields.
        if constexpr (std::is_same_v<R, LayerRecord>) {
            out_.integer(370, -3);
            if (plotStyleNormal_) out_.handle(390, plotStyleNormal_);
        } else if constexpr (std::is_same_v<R, BlockRecord>) {
            // Only the model space and paper space block records name a layout; any other block
            // record gets "0".
            const std::uint64_t layout = r.id() == db_.modelSpace() ? sk_.modelLayout : r.id() == db_.paperSpace() ? sk_.paperLayout : 0;
            if (layout) out_.handle(340, layout);
            else out_.tag(340, "0");
            if (versionAtLeast(1021)) {
                out_.integer(70, 0);
                out_.integer(280, 1);
                out_.integer(281, 0);
            }
        }
    }
    // Leftover tags go back in this order: those of the schema's section, the loose ones, each
    // section the schema did not take (under its own marker), then the trailer.
    if (x) {
        if (sec) writeTags(out_, sec->tags);
        writeTags(out_, x->loose.tags);
        for (Extras::Section& s : x->sections)
            if (!s.used) {
                out_.tag(100, s.marker);
                writeTags(out_, s.tags);
            }
        writeTags(out_, x->trailer);
    }
}

void writeDrawing(const Database& db, std::string& out, const std::function<void(std::string_view)>& sink) {
    const DrawingSource* src = sourceOf(db);
    // A binary source is written as text without a sink, then converted to binary as a whole. A
    // ParseError from the conversion is turned into a WriteError.
    if (src && src->binary) {
        // Written as text, then turned into binary as a whole.
        std::string text;
        Writer(db, text, {}).write();
        std::string bytes;
        try {
            bytes = textToBinary(text, *src->binary);
        } catch (const ParseError& e) {
            throw WriteError(std::string("the drawing cannot be written as binary DXF: ") + e.what());
        }
        text = std::string();
        // The binary bytes go to the sink when there is one; otherwise they replace `out`.
        if (sink) sink(bytes);
        else out = std::move(bytes);
        return;
    }
    Writer writer(db, out, sink);
    writer.write();
}

}  // namespace host::dxf::detail
