// Writing: a drawing read from a file is written back along that file's layout, each unchanged object
// as its original bytes and each changed one from its modelled fields plus the group codes the drawing
// does not model; new objects and whatever a drawing built in memory lacks are written from scratch.
// Handles of new pieces are planned before the header is written, because $HANDSEED comes first.

#include "host/dxf/writer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "host/dxf/codec.h"
#include "host/dxf/output.h"
#include "host/dxf/standard.h"
#include "host/dxf/schema.h"
#include "host/dxf/source.h"
#include "host/dxf/tags.h"

namespace host::dxf::detail {

namespace {


bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }
bool startsWithW(std::wstring_view s, std::wstring_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool equalsNoCaseA(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
}

// Names that open or close a section, table or block: never an entity's type.
bool endsContainer(std::string_view type) {
    return type == "ENDSEC" || type == "SECTION" || type == "EOF" || type == "BLOCK" || type == "ENDBLK" || type == "TABLE" ||
           type == "ENDTAB";
}

std::string narrow(std::wstring_view s) {
    std::string out;
    for (wchar_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// ---- what a changed object keeps of its file ----------------------------------------------------

using Classify = std::function<Role(std::string_view marker, int code)>;

struct Extras {
    struct Section {
        std::string_view marker;
        std::vector<Tag> tags;
        std::vector<std::vector<Tag>> groups;  // per repeated group (vertex, dash), its own extras
        bool used = false;
    };
    std::vector<Tag> head;      // 102 groups other than the extension dictionary
    Section loose;              // tags before any subclass marker
    std::vector<Section> sections;
    std::vector<Tag> modelled;  // tags the drawing models (some keep bits the model does not)
    std::vector<Tag> trailer;   // extended data of objects that do not model it
    Span subs;                  // vertices, attributes, SEQEND

    Section* take(std::string_view marker) {
        for (Section& s : sections)
            if (!s.used && equalsNoCaseA(s.marker, marker)) {
                s.used = true;
                return &s;
            }
        return nullptr;
    }
    std::optional<std::string_view> original(int code) const {
        for (const Tag& t : modelled)
            if (t.code == code) return t.value;
        return std::nullopt;
    }
};

Extras splitExtras(std::string_view bytes, const Span& span, const Classify& classify, bool xdataModelled) {
    Extras x;
    TagReader r(bytes, span.begin);
    Tag t;
    r.next(t);
    std::vector<Tag> main;
    while (r.offset() < span.end && r.next(t)) {
        if (t.code == 0) {
            x.subs = {t.offset, span.end};
            break;
        }
        main.push_back(t);
    }
    Extras::Section* sec = nullptr;
    bool ownerSeen = false, inXData = false;
    for (std::size_t i = 0; i < main.size(); ++i) {
        const Tag& tag = main[i];
        if (inXData || tag.code == 1001) {
            inXData = true;
            if (!xdataModelled) x.trailer.push_back(tag);
            continue;
        }
        if (tag.code == 100) {
            x.sections.push_back({trim(tag.value), {}, {}, false});
            sec = &x.sections.back();
            continue;
        }
        if (tag.code == 102 && startsWith(trim(tag.value), "{")) {
            std::size_t end = i + 1;
            while (end < main.size() && !(main[end].code == 102 && trim(main[end].value) == "}")) ++end;
            end = std::min(end + 1, main.size());
            if (trim(tag.value) != "{ACAD_XDICTIONARY") {
                std::vector<Tag>& into = sec ? sec->tags : x.head;
                into.insert(into.end(), main.begin() + static_cast<std::ptrdiff_t>(i), main.begin() + static_cast<std::ptrdiff_t>(end));
            }
            i = end - 1;
            continue;
        }
        if (!sec && (tag.code == 5 || tag.code == 105 || (tag.code == 330 && !ownerSeen))) {
            if (tag.code == 330) ownerSeen = true;
            x.modelled.push_back(tag);
            continue;
        }
        Extras::Section& into = sec ? *sec : x.loose;
        switch (classify(sec ? sec->marker : std::string_view(), tag.code)) {
        case Role::Modelled: x.modelled.push_back(tag); break;
        case Role::GroupStart:
            x.modelled.push_back(tag);
            into.groups.emplace_back();
            break;
        case Role::GroupMember:
            if (!into.groups.empty()) into.groups.back().push_back(tag);
            else into.tags.push_back(tag);
            break;
        case Role::Extra: into.tags.push_back(tag); break;
        }
    }
    return x;
}


// ---- classification of group codes by object type -----------------------------------------------

template <class G>
Classify tableClassifier(std::span<const Field<G>> fields) {
    return [fields](std::string_view marker, int code) {
        if (marker.empty() || equalsNoCaseA(marker, "AcDbEntity"))
            if (code == 8 || code == 6 || code == 62 || code == 67) return Role::Modelled;
        if (!equalsNoCaseA(marker, "AcDbEntity") && fieldFor(fields, code)) return Role::Modelled;
        return Role::Extra;
    };
}

Classify entityClassifier(const Geometry& g) {
    return std::visit(
        Overloaded{
            [](const Line&) { return tableClassifier(lineFields()); },
            [](const Arc&) { return tableClassifier(arcFields()); },
            [](const Circle&) { return tableClassifier(circleFields()); },
            [](const Text&) { return tableClassifier(textFields()); },
            [](const BlockReference&) { return tableClassifier(insertFields()); },
            [](const OtherEntity&) -> Classify {
                return [](std::string_view marker, int code) {
                    if ((marker.empty() || equalsNoCaseA(marker, "AcDbEntity")) && (code == 8 || code == 6 || code == 62 || code == 67))
                        return Role::Modelled;
                    return Role::Extra;
                };
            },
            [](const Polyline& p) -> Classify {
                if (p.legacy2d)
                    return [](std::string_view marker, int code) {
                        const bool entity = marker.empty() || equalsNoCaseA(marker, "AcDbEntity");
                        if (entity && (code == 8 || code == 6 || code == 62 || code == 67)) return Role::Modelled;
                        if (!equalsNoCaseA(marker, "AcDbEntity") && (code == 10 || code == 20 || code == 30 || code == 70 || code == 66))
                            return Role::Modelled;
                        return Role::Extra;
                    };
                return [](std::string_view marker, int code) {
                    const bool entity = marker.empty() || equalsNoCaseA(marker, "AcDbEntity");
                    if (entity && (code == 8 || code == 6 || code == 62 || code == 67)) return Role::Modelled;
                    if (equalsNoCaseA(marker, "AcDbEntity")) return Role::Extra;
                    switch (code) {
                    case 10: return Role::GroupStart;
                    case 90: case 70: case 38: case 43: case 20: case 40: case 41: case 42: return Role::Modelled;
                    case 91: return Role::GroupMember;
                    default: return Role::Extra;
                    }
                };
            },
        },
        g);
}

Classify dictionaryClassifier() {
    return [](std::string_view, int code) { return code == 3 || code == 350 || code == 360 ? Role::Modelled : Role::Extra; };
}

Classify xrecordClassifier() {
    return [](std::string_view marker, int) { return equalsNoCaseA(marker, "AcDbXrecord") ? Role::Modelled : Role::Extra; };
}

// ---- header variables ---------------------------------------------------------------------------

struct HeaderCode {
    std::wstring_view name;
    int code;
    bool twoD = false;
};

constexpr HeaderCode kHeaderCodes[] = {
    {L"ACADVER", 1},    {L"ANGBASE", 50},   {L"ANGDIR", 70},       {L"AUNITS", 70},      {L"AUPREC", 70},
    {L"CECOLOR", 62},   {L"CELTYPE", 6},    {L"CLAYER", 8},        {L"DIMASZ", 40},      {L"DIMLFAC", 40},
    {L"DIMSCALE", 40},  {L"DIMTXT", 40},    {L"DWGCODEPAGE", 3},   {L"EXTMAX", 10},      {L"EXTMIN", 10},
    {L"INSBASE", 10},   {L"INSUNITS", 70},  {L"LIMMAX", 10, true}, {L"LIMMIN", 10, true}, {L"LTSCALE", 40},
    {L"LUNITS", 70},    {L"LUPREC", 70},    {L"MEASUREMENT", 70},  {L"ORTHOMODE", 70},   {L"PDMODE", 70},
    {L"PDSIZE", 40},    {L"TEXTSIZE", 40},  {L"TEXTSTYLE", 7},     {L"UCSORG", 10},      {L"UCSXDIR", 10},
    {L"UCSYDIR", 10},   {L"OSMODE", 70},    {L"VIEWCTR", 10, true}, {L"VIEWSIZE", 40},   {L"HANDLING", 70},
};

// Whether a group code carries a value of this kind: a variable the host does not know may hold
// anything, and its table code fits only a value of the kind it was made for.
bool codeFits(int code, const VariableValue& v) {
    const ValueKind kind = kindOfGroupCode(code);
    return std::visit(Overloaded{
                          [&](std::int16_t) { return kind == ValueKind::Int16; },
                          [&](std::int32_t) { return kind == ValueKind::Int32; },
                          [&](double) { return kind == ValueKind::Real; },
                          [&](const std::wstring&) { return kind == ValueKind::String || kind == ValueKind::Handle; },
                          [&](const Point3d&) { return kind == ValueKind::Point; },
                      },
                      v);
}

HeaderCode headerCodeOf(std::wstring_view name, const VariableValue& v) {
    for (const HeaderCode& h : kHeaderCodes)
        if (h.name == name && codeFits(h.code, v)) return h;
    const int code = std::visit(Overloaded{
                                    [](std::int16_t) { return 70; },
                                    [](std::int32_t) { return 90; },
                                    [](double) { return 40; },
                                    [](const std::wstring&) { return 1; },
                                    [](const Point3d&) { return 10; },
                                },
                                v);
    return {name, code};
}

void writeVariable(Out& out, std::wstring_view name, const VariableValue& v, int code, bool twoD) {
    out.text(9, L"$" + std::wstring(name));
    std::visit(Overloaded{
                   [&](std::int16_t i) { out.integer(code, i); },
                   [&](std::int32_t i) { out.integer(code, i); },
                   [&](double d) { out.real(code, d); },
                   [&](const std::wstring& s) { out.text(code, s); },
                   [&](const Point3d& p) { out.point(code, p, !twoD); },
               },
               v);
}

// ---- the writer ---------------------------------------------------------------------------------

constexpr const char* kTableOrder[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW", "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};

std::optional<SymbolTable> modelledTable(std::string_view name) {
    if (name == "LTYPE") return SymbolTable::Linetype;
    if (name == "LAYER") return SymbolTable::Layer;
    if (name == "APPID") return SymbolTable::RegApp;
    if (name == "BLOCK_RECORD") return SymbolTable::BlockRecord;
    return std::nullopt;
}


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
    bool changed(const DbObject& o, const ObjectSource* os) const { return !os || (!unchanged_ && !os->unchangedSinceRead(o)); }
    void writeEntity(const Entity& e);
    void writeEntityFields(const Entity& e, const ObjectSource* os, const ObjectSource* copyOf);
    void writeGeometry(const Entity& e, int section, Extras* x);
    void writePolylineTail(const Entity& e, const Polyline& p, const Extras* x, bool copy);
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
            paperBlock_ = {block, b && startsWithW(toUpper(b->name), L"*PAPER_SPACE")};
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
            out_.raw(src_->text(os.span));
            return;
        }
        TagReader r(src_->bytes, os.span.begin);
        Tag first;
        r.next(first);
        out_.raw(src_->bytes.substr(os.span.begin, r.offset() - os.span.begin));
        out_.handle(5, os.handle);  // the modelled objects: entities, the four modelled tables' records, dictionaries, xrecords
        out_.raw(src_->bytes.substr(r.offset(), os.span.end - r.offset()));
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
    std::map<std::wstring, std::pair<std::wstring, std::uint64_t>> newApps_, newLayers_, newLinetypes_, newStyles_;
    std::unordered_map<std::uint64_t, std::pair<std::uint64_t, std::uint64_t>> blockEnds_;
    std::unordered_map<std::uint64_t, std::uint64_t> subHandles_;
    std::uint64_t plotStyleNormal_ = 0;
    std::pair<ObjectId, bool> paperBlock_{};
};

void Writer::write() {
    if (src_) {
        const std::string why = src_->storage.changedOnDisk();
        if (!why.empty()) throw WriteError(why);
    }
    plan();
    bool wroteHeader = false, wroteTables = false, wroteBlocks = false, wroteEntities = false, wroteObjects = false;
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

    out_.raw(src_->text(src_->prefix));
    if (writesAsRead()) {
        // Nothing changed and nothing to add: every section as read, the header entry by entry (its
        // variables are no objects, and may have changed).
        for (const SectionSource& s : src_->sections) {
            if (s.kind == SectionSource::Kind::Header) writeHeader(&s);
            else if (s.kind == SectionSource::Kind::Raw) out_.raw(src_->text(s.whole));
            else out_.raw(src_->bytes.substr(s.open.begin, s.close.end - s.open.begin));
        }
        out_.raw(src_->text(src_->tail));
        out_.flush();
        src_->storage.releaseAll();
        return;
    }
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
        case K::Raw: out_.raw(src_->text(s.whole)); break;
        }
    }
    writeMissingBefore(SectionSource::Kind::Objects);
    if (!wroteObjects && synthObjects_) writeObjects(nullptr);
    out_.raw(src_->text(src_->tail));
    if (src_->tail.empty()) out_.tag(0, "EOF");
    out_.flush();
    src_->storage.releaseAll();
}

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
        db_.forEachEntity([&](const Entity& e) { objects = objects || !e.extensionDictionary.isNull(); });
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
    for (auto* names : {&newApps_, &newLinetypes_, &newLayers_, &newStyles_})
        for (auto& [key, entry] : *names) entry.second = allocate();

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
    const auto* p = std::get_if<Polyline>(&e.geometry);
    if (!p || (!p->legacy2d && !r12_)) return;
    const ObjectSource* os = sourceOf(e, src_);
    if (os && !changed(e, os)) return;
    // Vertices and the SEQEND that had handles keep them.
    std::size_t vertices = 0;
    bool seqend = false;
    if (os && p->legacy2d) {
        TagReader r(src_->bytes, os->span.begin);
        Tag t;
        r.next(t);
        std::string_view current;
        while (r.offset() < os->span.end && r.next(t)) {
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

    auto need = [](const std::wstring& name, Names& known, std::map<std::wstring, std::pair<std::wstring, std::uint64_t>>& missing) {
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
        if (const auto* t = std::get_if<Text>(&e.geometry)) need(t->style, styles, newStyles_);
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

// ---- sections -----------------------------------------------------------------------------------

void Writer::openSection(const SectionSource* s, std::string_view name) {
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
    out_.maybeFlush();
}

void Writer::writeHeader(const SectionSource* s) {
    openSection(s, "HEADER");
    const Variables& vars = db_.variables();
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
    for (const VariableInfo& info : knownVariables()) {
        if (!info.savedInDrawing || info.name == L"ACADVER" || info.name == L"DWGCODEPAGE") continue;
        const VariableValue v = *vars.get(info.name);
        const HeaderCode code = headerCodeOf(info.name, v);
        writeVariable(out_, info.name, v, code.code, code.twoD);
    }
    for (const auto& [name, value] : vars.explicitValues()) {
        if (findVariable(name) || name == L"HANDSEED") continue;
        const HeaderCode code = headerCodeOf(name, value);
        writeVariable(out_, name, value, code.code, code.twoD);
    }
    closeSection(s);
}

void Writer::writeClasses() {
    out_.tag(0, "SECTION");
    out_.tag(2, "CLASSES");
    out_.tag(0, "ENDSEC");
}

void Writer::writeTables(const SectionSource* s) {
    openSection(s, "TABLES");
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
    const std::uint64_t h = sk_.tables.at(std::string(name));
    out_.tag(0, "TABLE");
    out_.tag(2, name);
    if (handles_) out_.handle(5, h);
    if (!r12_) {
        out_.tag(330, "0");
        out_.tag(100, "AcDbSymbolTable");
    }
    out_.integer(70, static_cast<long long>(count));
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
    if (t) {
        for (const Piece& p : t->records) {
            if (p.modelled) inSource.insert(p.handle);
            else ++rawCount;
        }
    }
    if (table)
        for (ObjectId id : db_.records(*table))
            if (const auto* r = db_.get<SymbolRecord>(id); r && !addedByReader(*r)) records.push_back(r);
    const std::map<std::wstring, std::pair<std::wstring, std::uint64_t>>* added =
        name == "APPID" ? &newApps_ : name == "LAYER" ? &newLayers_ : name == "LTYPE" ? &newLinetypes_ : name == "STYLE" ? &newStyles_ : nullptr;
    std::size_t count = rawCount + records.size() + (added ? added->size() : 0);
    if (!t && (name == "VPORT" || name == "STYLE" || name == "DIMSTYLE")) ++count;

    writeTableHead(t, name, count);
    if (t) {
        for (const Piece& p : t->records) {
            if (!p.modelled) {
                out_.raw(src_->text(p.raw));
                continue;
            }
            if (const auto* r = db_.get<SymbolRecord>(ObjectId(p.handle))) writeRecord(*r, tableHandle);
        }
    }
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
    if (added)
        for (const auto& [key, entry] : *added) writeNewRecord(name, entry.second, tableHandle, entry.first);
    if (t) out_.raw(src_->text(t->tail));
    else out_.tag(0, "ENDTAB");
    out_.maybeFlush();
}

// A record for a name in use that the table lacks: a new record of the drawing's own defaults.
void Writer::writeNewRecord(std::string_view type, std::uint64_t handle, std::uint64_t tableHandle, const std::wstring& name) {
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
    if (os) x = splitExtras(src_->bytes, os->span, [&schema](std::string_view, int code) { return roleOf(schema, code); }, false);
    writeObjectHead(schema.dxfType, handle, tableHandle, r.extensionDictionary, x ? &x->head : nullptr);
    Extras::Section* sec = nullptr;
    if (!r12_) {
        out_.tag(100, "AcDbSymbolTableRecord");
        if (x)
            if (Extras::Section* first = x->take("AcDbSymbolTableRecord")) writeTags(out_, first->tags);
        out_.tag(100, schema.marker);
        if (x) sec = x->take(schema.marker);
    }
    const std::vector<std::vector<Tag>>* groups = sec ? &sec->groups : x ? &x->loose.groups : nullptr;
    writeFields<R>(r, schema.fields, -1, x ? &*x : nullptr, groups);
    if (!x && !r12_) {
        // What a new record carries besides its fields.
        if constexpr (std::is_same_v<R, LayerRecord>) {
            out_.integer(370, -3);
            if (plotStyleNormal_) out_.handle(390, plotStyleNormal_);
        } else if constexpr (std::is_same_v<R, BlockRecord>) {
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

// ---- blocks and entities ------------------------------------------------------------------------

void Writer::writeBlockBegin(const BlockRecord& r, const BlockSource* b) {
    const bool paper = startsWithW(toUpper(r.name), L"*PAPER_SPACE");
    if (b) {
        if (unchanged_ || fingerprint(r) == b->fingerprint) {
            out_.raw(src_->text(b->begin));
            return;
        }
        // The BLOCK as read, with the name and base point of the drawing's record.
        TagReader rd(src_->bytes, b->begin.begin);
        Tag t;
        bool nameDone = false;
        while (rd.offset() < b->begin.end && rd.next(t)) {
            switch (t.code) {
            case 2:
            case 3:
                out_.text(t.code, r.name);
                nameDone = true;
                break;
            case 10: out_.real(10, r.basePoint.x); break;
            case 20: out_.real(20, r.basePoint.y); break;
            case 30: out_.real(30, r.basePoint.z); break;
            default: out_.tag(t);
            }
        }
        if (!nameDone) out_.text(2, r.name);
        return;
    }
    const auto [begin, end] = blockEnds_.at(r.id().handle());
    out_.tag(0, "BLOCK");
    if (handles_) out_.handle(5, begin);
    if (!r12_) {
        out_.handle(330, r.id().handle());
        out_.tag(100, "AcDbEntity");
    }
    if (paper) out_.integer(67, 1);
    out_.tag(8, "0");
    if (!r12_) out_.tag(100, "AcDbBlockBegin");
    out_.text(2, r.name);
    out_.integer(70, 0);
    out_.point(10, r.basePoint);
    out_.text(3, r.name);
    out_.tag(1, "");
}

void Writer::writeBlockEnd(const BlockRecord& r, const BlockSource* b) {
    if (b) {
        out_.raw(src_->text(b->end));
        return;
    }
    const std::uint64_t end = blockEnds_.at(r.id().handle()).second;
    out_.tag(0, "ENDBLK");
    if (handles_) out_.handle(5, end);
    if (!r12_) {
        out_.handle(330, r.id().handle());
        out_.tag(100, "AcDbEntity");
    }
    if (startsWithW(toUpper(r.name), L"*PAPER_SPACE")) out_.integer(67, 1);
    out_.tag(8, "0");
    if (!r12_) out_.tag(100, "AcDbBlockEnd");
}

void Writer::writeBlocks(const SectionSource* s) {
    openSection(s, "BLOCKS");
    std::unordered_set<std::uint64_t> written;
    auto writeBlock = [&](const BlockRecord& r, const BlockSource* b) {
        written.insert(r.id().handle());
        writeBlockBegin(r, b);
        const bool layout = r.id() == db_.modelSpace() || r.id() == db_.paperSpace();
        if (!layout) db_.forEachEntity([&](const Entity& e) { writeEntity(e); }, r.id());
        else if (src_ && !src_->inLayoutBlock.empty())
            db_.forEachEntity([&](const Entity& e) { if (src_->inLayoutBlock.contains(e.id().handle())) writeEntity(e); }, r.id());
        writeBlockEnd(r, b);
        out_.maybeFlush();
    };
    if (s)
        for (const BlockSource& b : src_->blocks)
            if (const auto* r = db_.get<BlockRecord>(ObjectId(b.record))) writeBlock(*r, &b);
    for (ObjectId id : db_.records(SymbolTable::BlockRecord))
        if (const auto* r = db_.get<BlockRecord>(id); r && !written.contains(id.handle()) && blockEnds_.contains(id.handle()))
            writeBlock(*r, nullptr);
    closeSection(s);
}

void Writer::writeEntities(const SectionSource* s) {
    if (s && layoutsAsRead()) {
        // The layouts hold the entities read and no more: the section as read, with the entities opened
        // for a change since written in their place (erased ones left out).
        std::vector<const ObjectSource*> changedHere;
        auto inSection = [&](const ObjectSource* t) {
            if (t->span.begin >= s->open.end && t->span.end <= s->close.begin) changedHere.push_back(t);
        };
        std::for_each(src_->touched.begin(), src_->touched.end(), inSection);
        std::for_each(src_->handleless.begin(), src_->handleless.end(), inSection);
        std::sort(changedHere.begin(), changedHere.end(), [](const ObjectSource* a, const ObjectSource* b) { return a->span.begin < b->span.begin; });
        changedHere.erase(std::unique(changedHere.begin(), changedHere.end()), changedHere.end());
        openSection(s, "ENTITIES");
        std::size_t at = s->open.end;
        for (const ObjectSource* t : changedHere) {
            out_.raw(src_->bytes.substr(at, t->span.begin - at));
            if (const Entity* e = db_.entity(ObjectId(t->handle))) writeEntity(*e);
            at = t->span.end;
        }
        out_.raw(src_->bytes.substr(at, s->close.begin - at));
        closeSection(s);
        return;
    }
    openSection(s, "ENTITIES");
    auto inEntities = [&](const Entity& e) {
        if (!src_ || src_->inLayoutBlock.empty() || !src_->inLayoutBlock.contains(e.id().handle())) writeEntity(e);
    };
    db_.forEachEntity(inEntities, db_.modelSpace());
    db_.forEachEntity(inEntities, db_.paperSpace());
    closeSection(s);
}

void Writer::writeEntity(const Entity& e) {
    if (const auto* other = std::get_if<OtherEntity>(&e.geometry); other && endsContainer(narrow(other->dxfType)))
        throw WriteError("entity " + handleText(e.id().handle()) + ": \"" + narrow(other->dxfType) +
                         "\" is no entity type; written, it would end the block or section that holds it");
    const ObjectSource* os = sourceOf(e, src_);
    if (os && !changed(e, os)) {
        copyAsRead(*os);
        out_.maybeFlush();
        return;
    }
    const ObjectSource* copyOf = nullptr;
    if (!os && std::holds_alternative<OtherEntity>(e.geometry)) {
        // An entity the drawing does not model can only be written from the tags it was read with.
        const auto* any = dynamic_cast<const ObjectSource*>(e.passthrough.get());
        if (!any || any->file != src_) return;
        copyOf = any;
    }
    out_.setContext("entity", e.id().handle());
    writeEntityFields(e, os, copyOf);
    out_.maybeFlush();
}

template <class G>
void Writer::writeFields(const G& g, std::span<const Field<G>> fields, int section, const Extras* x,
                         const std::vector<std::vector<Tag>>* groups) {
    if (section < -1) return;  // R12 writes every field with the first subclass, none after
    for (const Field<G>& f : fields) {
        if (section >= 0 && f.section != section) continue;
        switch (f.kind) {
        case FieldKind::Point: {
            const Point3d& p = g.*f.point;
            if (f.optional && p.x == f.fallback && p.y == f.fallback && p.z == f.fallback) break;
            out_.point(f.code, p);
            break;
        }
        case FieldKind::Component: {
            const double v = coordinate(g.*f.point, f.component);
            if (!(f.optional && v == f.fallback)) out_.real(f.code, v);
            break;
        }
        case FieldKind::Real: {
            const double v = g.*f.real;
            if (!(f.optional && v == f.fallback)) out_.real(f.code, v);
            break;
        }
        case FieldKind::Angle: {
            const double v = g.*f.real;
            if (!(f.optional && v == f.fallback)) out_.real(f.code, v * (180 / kPi));
            break;
        }
        case FieldKind::Int: {
            const int v = g.*f.integer;
            if (!(f.optional && v == static_cast<int>(f.fallback))) out_.integer(f.code, v);
            break;
        }
        case FieldKind::Int16: out_.integer(f.code, g.*f.int16); break;
        case FieldKind::String: {
            const std::wstring& v = g.*f.text;
            if (f.optional && v == f.fallbackText) break;
            if (f.code == 2 || f.code == 6 || f.code == 8) out_.name(f.code, v);  // names keep the file's spelling
            else out_.text(f.code, v);
            break;
        }
        case FieldKind::Kept: {
            const auto original = x ? x->original(f.code) : std::nullopt;
            if (original) out_.tag(f.code, *original);
            else out_.text(f.code, f.fallbackText);
            break;
        }
        case FieldKind::Count:
        case FieldKind::Sum: {
            const std::vector<double>* list = nullptr;
            for (const Field<G>& other : fields)
                if (other.kind == FieldKind::RealList) list = &(g.*other.list);
            if (f.kind == FieldKind::Count) {
                out_.integer(f.code, list ? static_cast<long long>(list->size()) : 0);
            } else {
                double total = 0;
                if (list)
                    for (double d : *list) total += std::abs(d);
                out_.real(f.code, total);
            }
            break;
        }
        case FieldKind::RealList: {
            // Each value with the group it starts as read; a new value's group as a new one is written.
            const std::vector<double>& list = g.*f.list;
            for (std::size_t i = 0; i < list.size(); ++i) {
                out_.real(f.code, list[i]);
                if (groups && i < groups->size()) writeTags(out_, (*groups)[i]);
                else if (!r12_) out_.integer(74, 0);
            }
            break;
        }
        }
    }
}

void Writer::writeGeometry(const Entity& e, int section, Extras* x) {
    std::visit(Overloaded{
                   [&](const Line& g) { writeFields<Line>(g, lineFields(), section); },
                   [&](const Arc& g) { writeFields<Arc>(g, arcFields(), section); },
                   [&](const Circle& g) { writeFields<Circle>(g, circleFields(), section); },
                   [&](const Text& g) { writeFields<Text>(g, textFields(), section); },
                   [&](const BlockReference& g) { writeFields<BlockReference>(g, insertFields(), section); },
                   [](const OtherEntity&) {},
                   [&](const Polyline& p) {
                       if (section != 1 && section != -1) return;
                       auto originalFlags = [&]() -> int {
                           if (x)
                               if (auto v = x->original(70)) {
                                   Tag t;
                                   t.code = 70;
                                   t.value = *v;
                                   try {
                                       return parseInt16(t) & ~1;
                                   } catch (const ParseError&) {
                                   }
                               }
                           return 0;
                       };
                       const int flags = originalFlags() | (p.closed ? 1 : 0);
                       if (p.legacy2d || r12_) {
                           out_.integer(66, 1);
                           out_.point(10, {0, 0, p.elevation});
                           out_.integer(70, flags);
                           return;
                       }
                       out_.integer(90, static_cast<long long>(p.vertices.size()));
                       out_.integer(70, flags);
                       if (p.constantWidth != 0) out_.real(43, p.constantWidth);
                       if (p.elevation != 0) out_.real(38, p.elevation);
                       const std::vector<std::vector<Tag>>* groups = nullptr;
                       if (x)
                           for (const Extras::Section& s : x->sections)
                               if (equalsNoCaseA(s.marker, "AcDbPolyline")) groups = &s.groups;
                       for (std::size_t i = 0; i < p.vertices.size(); ++i) {
                           const PolylineVertex& v = p.vertices[i];
                           out_.real(10, v.point.x);
                           out_.real(20, v.point.y);
                           if (v.startWidth != 0 || v.endWidth != 0) {
                               out_.real(40, v.startWidth);
                               out_.real(41, v.endWidth);
                           }
                           if (v.bulge != 0) out_.real(42, v.bulge);
                           if (groups && i < groups->size()) writeTags(out_, (*groups)[i]);
                       }
                   },
               },
               e.geometry);
}

void Writer::writeEntityFields(const Entity& e, const ObjectSource* os, const ObjectSource* copyOf) {
    const ObjectSource* from = os ? os : copyOf;
    std::optional<Extras> x;
    if (from) x = splitExtras(src_->bytes, from->span, entityClassifier(e.geometry), true);
    // A copy of an entity with vertices or attributes of its own would need new handles inside
    // tags the drawing does not model: such a copy is not written.
    if (copyOf && !x->subs.empty()) return;
    const auto* poly = std::get_if<Polyline>(&e.geometry);
    const bool asLegacy = poly && (poly->legacy2d || r12_);
    // The type of a modelled entity is one of a few names: no string is made for it.
    static constexpr std::string_view kTypes[] = {"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "TEXT", "INSERT"};
    std::string otherType;
    std::string_view type = poly ? (asLegacy ? "POLYLINE" : "LWPOLYLINE") : std::string_view();
    if (const auto* other = std::get_if<OtherEntity>(&e.geometry)) type = otherType = narrow(other->dxfType);
    else if (!poly) type = kTypes[e.geometry.index()];
    const bool paper = inPaperSpace(e.owner());

    writeObjectHead(type, e.id().handle(), e.owner().handle(), e.extensionDictionary, x && os ? &x->head : nullptr);

    const std::span<const std::string_view> markers = markersOf(e.geometry);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        Extras::Section* sec = nullptr;
        if (!r12_) {
            out_.tag(100, markers[i]);
            if (x) sec = x->take(markers[i]);
        }
        if (i == 0) {
            if (paper) out_.integer(67, 1);
            out_.name(8, e.layer);
            if (e.linetype != L"ByLayer") out_.name(6, e.linetype);
            if (e.color != 256) out_.integer(62, e.color);
        }
        writeGeometry(e, r12_ ? (i == 0 ? -1 : -2) : static_cast<int>(i), x ? &*x : nullptr);
        if (sec) writeTags(out_, sec->tags);
    }
    if (x) {
        for (Extras::Section& s : x->sections)
            if (!s.used) {
                if (!r12_) out_.tag(100, s.marker);
                writeTags(out_, s.tags);
            }
        writeTags(out_, x->loose.tags);
    }
    for (const XDataEntry& xd : e.xdata) {
        out_.name(1001, xd.application);
        for (const TypedValue& v : xd.values) out_.value(v);
    }

    if (asLegacy) {
        writePolylineTail(e, *poly, x ? &*x : nullptr, !os);
    } else if (x && os && !x->subs.empty()) {
        out_.raw(src_->text(x->subs));  // the attributes of a block reference, as read
    }
}

// The vertices and SEQEND of a polyline written the older way; the handles of the vertices it had
// are kept, new ones come from the plan.
void Writer::writePolylineTail(const Entity& e, const Polyline& p, const Extras* x, bool copy) {
    std::vector<std::uint64_t> vertexHandles;
    std::vector<std::vector<Tag>> vertexExtras;
    std::uint64_t seqend = 0;
    std::vector<Tag> seqendExtras;
    if (x && !copy && !x->subs.empty()) {
        TagReader r(src_->bytes, x->subs.begin);
        Tag t;
        bool inVertex = false, inSeqend = false, inEntity = false;
        while (r.offset() < x->subs.end && r.next(t)) {
            if (t.code == 0) {
                inVertex = trim(t.value) == "VERTEX";
                inSeqend = trim(t.value) == "SEQEND";
                inEntity = false;
                if (inVertex) vertexHandles.push_back(0), vertexExtras.emplace_back();
                continue;
            }
            if (t.code == 5) {
                if (inVertex) vertexHandles.back() = parseHandle(t);
                if (inSeqend) seqend = parseHandle(t);
                continue;
            }
            if (t.code == 100) {
                inEntity = trim(t.value) == "AcDbEntity";
                continue;
            }
            if (t.code == 330 || t.code == 8 || (inEntity && (t.code == 6 || t.code == 62 || t.code == 67))) continue;
            if (inVertex && (t.code == 10 || t.code == 20 || t.code == 30 || t.code == 40 || t.code == 41 || t.code == 42 || t.code == 70))
                continue;
            if (inVertex) vertexExtras.back().push_back(t);
            else if (inSeqend) seqendExtras.push_back(t);
        }
    }
    std::uint64_t fresh = 0;
    if (auto it = subHandles_.find(e.id().handle()); it != subHandles_.end()) fresh = it->second;
    auto nextFresh = [&]() { return fresh++; };
    const bool paper = inPaperSpace(e.owner());
    auto common = [&](const char* type, std::uint64_t h, const char* marker2, const char* marker3) {
        out_.tag(0, type);
        if (handles_) out_.handle(5, h);
        if (!r12_) {
            out_.handle(330, e.id().handle());
            out_.tag(100, "AcDbEntity");
        }
        if (paper) out_.integer(67, 1);
        out_.name(8, e.layer);
        if (!r12_ && marker2) out_.tag(100, marker2);
        if (!r12_ && marker3) out_.tag(100, marker3);
    };
    for (std::size_t i = 0; i < p.vertices.size(); ++i) {
        const PolylineVertex& v = p.vertices[i];
        const std::uint64_t h = i < vertexHandles.size() && vertexHandles[i] ? vertexHandles[i] : nextFresh();
        common("VERTEX", h, "AcDbVertex", "AcDb2dVertex");
        out_.point(10, v.point);
        if (v.startWidth != 0 || v.endWidth != 0) {
            out_.real(40, v.startWidth);
            out_.real(41, v.endWidth);
        }
        if (v.bulge != 0) out_.real(42, v.bulge);
        out_.integer(70, 0);
        if (i < vertexExtras.size()) writeTags(out_, vertexExtras[i]);
    }
    common("SEQEND", seqend ? seqend : nextFresh(), nullptr, nullptr);
    writeTags(out_, seqendExtras);
}

// ---- objects ------------------------------------------------------------------------------------

bool Writer::ownerErased(const DbObject& o) const {
    ObjectId owner = o.owner();
    for (int depth = 0; depth < 16 && !owner.isNull(); ++depth) {
        const DbObject* up = db_.object(owner, true);
        if (!up) return false;
        if (up->isErased()) return true;
        owner = up->owner();
    }
    return false;
}

// The header every object shares, written in one place: type, handle, the application groups kept from
// the file, the extension dictionary, the owner. R12 has the handle only (and that when the file has
// handles).
void Writer::writeObjectHead(std::string_view type, std::uint64_t handle, std::uint64_t owner, ObjectId xdict,
                             const std::vector<Tag>* headExtras) {
    out_.tag(0, type);
    if (handles_) out_.handle(5, handle);
    if (r12_) return;
    if (headExtras) writeTags(out_, *headExtras);
    if (xdict) {
        out_.tag(102, "{ACAD_XDICTIONARY");
        out_.handle(360, xdict.handle());
        out_.tag(102, "}");
    }
    out_.handle(330, owner);
}

void Writer::writeDictionary(const Dictionary& d) {
    const ObjectSource* os = sourceOf(d, src_);
    if (os && !changed(d, os)) {
        copyAsRead(*os);
        return;
    }
    out_.setContext("dictionary", d.id().handle());
    std::optional<Extras> x;
    if (os) x = splitExtras(src_->bytes, os->span, dictionaryClassifier(), false);
    writeObjectHead("DICTIONARY", d.id().handle(), d.owner().handle(), d.extensionDictionary, x ? &x->head : nullptr);
    out_.tag(100, "AcDbDictionary");
    bool hard = false;
    Extras::Section* sec = x ? x->take("AcDbDictionary") : nullptr;
    if (sec) {
        writeTags(out_, sec->tags);
        for (const Tag& t : sec->tags)
            if (t.code == 280 && trim(t.value) == "1") hard = true;
    } else if (!x) {
        out_.integer(281, 1);
    }
    const bool root = d.id() == db_.namedObjectsDictionary();
    if (root && synthObjects_) {
        out_.tag(3, "ACAD_GROUP");
        out_.handle(350, sk_.group);
        out_.tag(3, "ACAD_LAYOUT");
        out_.handle(350, sk_.layoutDict);
        out_.tag(3, "ACAD_MLINESTYLE");
        out_.handle(350, sk_.mlineDict);
        out_.tag(3, "ACAD_PLOTSTYLENAME");
        out_.handle(350, sk_.plotStyles);
    }
    for (const Dictionary::Entry& entry : d.entries()) {
        if (root && synthObjects_ &&
            (equalsNoCase(entry.name, L"ACAD_GROUP") || equalsNoCase(entry.name, L"ACAD_LAYOUT") ||
             equalsNoCase(entry.name, L"ACAD_MLINESTYLE") || equalsNoCase(entry.name, L"ACAD_PLOTSTYLENAME")))
            continue;
        const DbObject* target = db_.object(entry.id, true);
        if (target && target->isErased()) continue;
        out_.text(3, entry.name);
        out_.handle(hard ? 360 : 350, entry.id.handle());
    }
    if (x) {
        writeTags(out_, x->loose.tags);
        for (Extras::Section& s : x->sections)
            if (!s.used) {
                out_.tag(100, s.marker);
                writeTags(out_, s.tags);
            }
        writeTags(out_, x->trailer);
    }
}

void Writer::writeXrecord(const Xrecord& xr) {
    const ObjectSource* os = sourceOf(xr, src_);
    if (os && !changed(xr, os)) {
        copyAsRead(*os);
        return;
    }
    out_.setContext("xrecord", xr.id().handle());
    std::optional<Extras> x;
    if (os) x = splitExtras(src_->bytes, os->span, xrecordClassifier(), false);
    writeObjectHead("XRECORD", xr.id().handle(), xr.owner().handle(), xr.extensionDictionary, x ? &x->head : nullptr);
    out_.tag(100, "AcDbXrecord");
    // The cloning flag comes first; a file's own flag is kept.
    std::string_view flag = "1";
    if (x)
        for (const Tag& t : x->modelled)
            if (t.code != 5 && t.code != 330) {
                if (t.code == 280) flag = trim(t.value);
                break;
            }
    out_.tag(280, flag);
    for (const TypedValue& v : xr.data) out_.value(v);
    if (x) {
        writeTags(out_, x->loose.tags);
        for (Extras::Section& s : x->sections)
            if (!s.used && !equalsNoCaseA(s.marker, "AcDbXrecord")) {
                out_.tag(100, s.marker);
                writeTags(out_, s.tags);
            }
    }
}

void Writer::writeObjects(const SectionSource* s) {
    openSection(s, "OBJECTS");
    const ObjectId root = db_.namedObjectsDictionary();
    std::uint64_t rootHandle = 0;
    if (s) {
        for (const Piece& p : src_->objects) {
            if (!p.modelled) {
                if (p.owner) {
                    const DbObject* owner = db_.object(ObjectId(p.owner), true);
                    if (owner && (owner->isErased() || ownerErased(*owner))) continue;
                }
                out_.raw(src_->text(p.raw));
                out_.maybeFlush();
                continue;
            }
            const DbObject* o = db_.object(ObjectId(p.handle));
            if (!o || ownerErased(*o)) continue;
            if (const auto* d = dynamic_cast<const Dictionary*>(o)) writeDictionary(*d);
            else if (const auto* x = dynamic_cast<const Xrecord*>(o)) writeXrecord(*x);
            out_.maybeFlush();
        }
    } else {
        if (const auto* d = db_.get<Dictionary>(root)) {
            writeDictionary(*d);
            rootHandle = root.handle();
        }
        if (synthObjects_) writeStandardObjects(out_, sk_, db_.namedObjectsDictionary(), db_.modelSpace(), db_.paperSpace());
    }
    writeNewObjects(rootHandle);
    closeSection(s);
}

void Writer::writeNewObjects(std::uint64_t except) {
    if (unchanged_) return;  // nothing was added since reading
    db_.forEachObject([&](const DbObject& o) {
        if (o.id().handle() == except) return;
        if (o.type() != ObjectType::Dictionary && o.type() != ObjectType::Xrecord) return;
        if (sourceOf(o, src_) || ownerErased(o)) return;
        if (o.type() == ObjectType::Dictionary) writeDictionary(static_cast<const Dictionary&>(o));
        else writeXrecord(static_cast<const Xrecord&>(o));
        out_.maybeFlush();
    });
}

}  // namespace

void writeDrawing(const Database& db, std::string& out, const std::function<void(std::string_view)>& sink) {
    const DrawingSource* src = sourceOf(db);
    if (src && src->binary) {
        // Written as text, then turned into binary as a whole.
        std::string text;
        Writer(db, text, {}).write();
        std::string bytes = textToBinary(text, *src->binary);
        text = std::string();
        if (sink) sink(bytes);
        else out = std::move(bytes);
        return;
    }
    Writer writer(db, out, sink);
    writer.write();
}

}  // namespace host::dxf::detail
