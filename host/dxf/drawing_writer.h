#pragma once
// The writer of one drawing: a drawing read from a file is written back along that file's layout,
// each unchanged object as its original bytes and each changed one from its modelled fields plus the
// group codes the drawing does not model; new objects and whatever a drawing built in memory lacks
// are written from scratch. Handles of new pieces are planned before the header is written, because
// $HANDSEED comes first. Internal to host/dxf; its parts are defined by what they write:
// writer.cpp (the sections, header and tables), writer_plan.cpp, writer_entities.cpp (blocks and
// entities), writer_objects.cpp (dictionaries and xrecords).

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/dxf/codec.h"
#include "host/dxf/extras.h"
#include "host/dxf/output.h"
#include "host/dxf/schema.h"
#include "host/dxf/source.h"
#include "host/dxf/standard.h"
#include "host/dxf/tags.h"
#include "host/dxf/writer.h"

namespace host::dxf::detail {

constexpr const char* kTableOrder[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};

class Writer {
public:
    Writer(const Database& db, std::string& buf, const std::function<void(std::string_view)>& sink)
        : db_(db), src_(sourceOf(db)), utf8_(Codec::utf8()),
          out_(buf, sink, src_ ? *src_->codec : utf8_, src_ ? src_->eol : std::string("\n")) {
        r12_ = src_ && src_->r12();
        handles_ = !src_ || src_->handles;
        unchanged_ = src_ && db_.revision() == src_->revision;
        if (src_) out_.useSpellings(&src_->nameBytes);
        next_ = db_.handseed();
        // An unchanged drawing is written as read, but for what the reader added (written unless the
        // file is R12): objects the file gave no handle keep none, so the seed counts neither them nor
        // the additions an R12 file does not take, or every save would move it on.
        if (unchanged_) next_ = std::max({src_->noHandleBefore, r12_ ? 0 : src_->addedTo, handles_ ? src_->givenHandlesTo : 0});
    }

    void write();

private:
    std::uint64_t allocate() { return next_++; }
    // The code page a header of the writer's own declares: the one the text is written in.
    std::wstring codePageName() const {
        if (src_ && !src_->codePage.empty() && !isUtf8Version(src_->acadver))
            return std::wstring(src_->codePage.begin(), src_->codePage.end());
        return db_.variables().getString(L"DWGCODEPAGE");
    }
    bool versionAtLeast(int v) const { return !src_ || src_->version >= v; }

    // planning
    void plan();
    void collectNames();
    bool layoutsAsRead() const;
    bool writesAsRead() const;
    void forEachEntityToPlan(const std::function<void(const Entity&)>& visit) const;
    void planSubHandles(const Entity& e);

    // sections
    void writeHeader(const SectionSource* s);
    void writeClasses();
    void writeTables(const SectionSource* s);
    void writeTable(const TableSource* t, std::string_view name);
    void writeTableHead(const TableSource* t, std::string_view name, std::size_t count);
    void writeBlocks(const SectionSource* s);
    void writeEntities(const SectionSource* s);
    void writeObjects(const SectionSource* s);
    void openSection(const SectionSource* s, std::string_view name);
    void closeSection(const SectionSource* s);

    // objects
    bool changed(const DbObject& o, const ObjectSource* os) const { return !os || (!unchanged_ && !src_->unchangedSinceRead(*os, o)); }
    void writeEntity(const Entity& e);
    void writeEntityFields(const Entity& e, const ObjectSource* os, const ObjectSource* copyOf);
    void writeGeometry(const Entity& e, int section, Extras* x);
    void writePolylineTail(const Entity& e, const Polyline& p, const Extras* x, bool copy);
    // A vertex's segment widths (groups 40 and 41), when it has any.
    void writeWidths(SegmentWidths w) {
        if (w == SegmentWidths{}) return;
        out_.real(40, w.start);
        out_.real(41, w.end);
    }
    void writeRecord(const SymbolRecord& r, std::uint64_t tableHandle);
    template <class R>
    void writeRecordAs(const R& r, const RecordSchema<R>& schema, const ObjectSource* os, std::uint64_t handle,
                       std::uint64_t tableHandle);
    void writeNewRecord(std::string_view type, std::uint64_t handle, std::uint64_t tableHandle, const std::wstring& name);
    void writeBlockBegin(const BlockRecord& r, const BlockSource* b);
    void writeBlockEnd(const BlockRecord& r, const BlockSource* b);
    void writeDictionary(const Dictionary& d);
    void writeXrecord(const Xrecord& x);
    void writeObjectHead(std::string_view type, std::uint64_t handle, std::uint64_t owner, ObjectId xdict,
                         const std::vector<Tag>* headExtras);
    void writeNewObjects(std::uint64_t except);
    bool ownerErased(const DbObject& o) const;
    // Whether entities of this block carry the paper space flag; asked for every entity, so remembered.
    bool inPaperSpace(ObjectId block) {
        if (block != paperBlock_.first) {
            const auto* b = db_.get<BlockRecord>(block);
            paperBlock_ = {block, b && toUpper(b->name).starts_with(L"*PAPER_SPACE")};
        }
        return paperBlock_.second;
    }
    bool addedByReader(const DbObject& o) const {
        return r12_ && o.id().handle() >= src_->addedFrom && o.id().handle() < src_->addedTo;
    }

    // An object's tags as read. One the file gave no handle (a damaged file) takes the one the drawing
    // gave it, so that it keeps it when read again.
    void copyAsRead(const ObjectSource& os) {
        if (os.handleInFile || !handles_) {
            out_.raw(src_->text(os.span()));
            return;
        }
        TagReader r(src_->bytes, os.span().begin);
        Tag first;
        r.next(first);
        out_.raw(src_->bytes.substr(os.span().begin, r.offset() - os.span().begin));
        out_.handle(5, os.handle);  // the modelled objects: entities, the four modelled tables' records, dictionaries, xrecords
        out_.raw(src_->bytes.substr(r.offset(), os.span().end - r.offset()));
    }

    template <class G>
    void writeFields(const G& g, std::span<const Field<G>> fields, int section, const Extras* x = nullptr,
                     const std::vector<std::vector<Tag>>* groups = nullptr);

    const Database& db_;
    const DrawingSource* src_;
    Codec utf8_;
    Out out_;
    bool r12_ = false, handles_ = true, unchanged_ = false;
    std::uint64_t next_ = 1;

    // the plan
    Skeleton sk_;
    bool synthTables_ = false, synthBlocks_ = false, synthObjects_ = false, synthEntities_ = false, synthHeader_ = false;
    std::set<std::string> presentTables_;
    // Names the tables lack, by upper-case name: the name as used and the handle of its new record.
    using NewNames = std::map<std::wstring, std::pair<std::wstring, std::uint64_t>>;
    NewNames newApps_, newLayers_, newLinetypes_, newStyles_;
    // The names a table adds records for; none for the tables without names of their own to add.
    NewNames* newNamesOf(std::string_view table) {
        return table == "APPID" ? &newApps_ : table == "LAYER" ? &newLayers_ : table == "LTYPE" ? &newLinetypes_ : table == "STYLE" ? &newStyles_ : nullptr;
    }
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> blockEnds_;
    std::unordered_map<std::uint64_t, std::uint64_t> subHandles_;
    std::uint64_t plotStyleNormal_ = 0;
    std::pair<ObjectId, bool> paperBlock_{};
};

}  // namespace host::dxf::detail
