// Reading: one pass over the tag stream builds the drawing and records where every object's tags lie
// in the retained file; a second pass resolves what could only be known at the end (the named object
// dictionary, fingerprints of objects that later sections completed, the handle seed).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <new>
#include <unordered_map>
#include <unordered_set>

#include "host/dxf/dxf.h"
#include "host/dxf/schema.h"
#include "host/dxf/source.h"
#include "host/dxf/binary.h"
#include "host/dxf/recover.h"
#include "host/dxf/tags.h"

namespace host::dxf {

namespace {

using namespace detail;

constexpr std::uint64_t kRootPending = std::numeric_limits<std::uint64_t>::max();

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::wstring upperW(std::wstring_view s) { return toUpper(s); }

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Names that open or close a section, table or block: never an entity's type.
bool endsContainer(std::string_view type) {
    return type == "ENDSEC" || type == "SECTION" || type == "EOF" || type == "BLOCK" || type == "ENDBLK" || type == "TABLE" ||
           type == "ENDTAB";
}

// Index of the tag after the "102 }" that closes the group opened at tags[i].
std::size_t skipGroup(const std::vector<Tag>& tags, std::size_t i) {
    for (std::size_t k = i + 1; k < tags.size(); ++k)
        if (tags[k].code == 102 && trim(tags[k].value) == "}") return k + 1;
    return tags.size();
}

class Reader {
public:
    Reader(std::shared_ptr<DrawingSource> src, const ReadOptions& options) : src_(std::move(src)), options_(options) {
        src_->bytes = src_->storage.view();
        data_ = src_->bytes;
        db_ = std::make_unique<Database>(Database::Bare{});
        src_->database = db_.get();
        // Room for the objects a file of this size holds, about one per 200 bytes.
        db_->reserve(data_.size() / 200);
    }

    std::unique_ptr<Database> run();
    std::vector<std::string> takeNotes() { return std::move(notes_); }

private:
    // ---- tags --------------------------------------------------------------------------------
    [[noreturn]] void truncated(std::string_view inside, std::uint32_t line) const {
        throw ParseError(tr_.line() > 1 ? tr_.line() - 1 : 0, "the file ends inside " + std::string(inside) + " begun on line " +
                                         std::to_string(line) + " (truncated file?)");
    }
    Tag next(std::string_view inside, std::uint32_t line) {
        Tag t;
        if (!tr_.next(t)) truncated(inside, line);
        return t;
    }
    // The tags after `first` up to the next code 0, which stays unread.
    void collect(const Tag& first, std::vector<Tag>& into) {
        into.push_back(first);
        Tag t;
        while (tr_.next(t)) {
            if (t.code == 0) {
                tr_.unread(t);
                return;
            }
            into.push_back(t);
        }
        truncated(trim(first.value), first.line);
    }
    // Whether t ends the section; SECTION and EOF inside a section are errors.
    bool endsSection(const Tag& t, const SectionSource& s, std::uint32_t line) const {
        if (t.code != 0) return false;
        const std::string_view v = trim(t.value);
        if (v == "ENDSEC") return true;
        if (v == "SECTION" || v == "EOF")
            throw ParseError(t.line, "section " + s.name + " begun on line " + std::to_string(line) + " has no ENDSEC");
        return false;
    }

    std::wstring decode(const Tag& t) const {
        std::wstring out;
        if (!codec().decode(t.value, out))
            throw ParseError(t.line + 1, "broken multi-byte sequence: the text is not valid " + codec().name());
        return out;
    }
    const Codec& codec() const { return *src_->codec; }
    // Layer and linetype names repeat from entity to entity: each is decoded once, and the entities
    // share it.
    SharedName decodeName(const Tag& t) {
        if (auto it = names_.find(t.value); it != names_.end()) return it->second;
        SharedName name(decode(t));
        keepSpelling(name, t);
        if (names_.size() < 4096) names_.emplace(t.value, name);
        return name;
    }
    // A name whose bytes the writer would spell otherwise ("\U+8def" where it writes "\U+8DEF"):
    // the writer uses the file's spelling, which other programs compare names by.
    void keepSpelling(const std::wstring& name, const Tag& t) {
        if (isAscii(t.value) && t.value.find_first_of("\\^") == std::string_view::npos) return;
        std::string bytes;
        codec().encode(name, bytes);
        if (bytes != t.value) src_->nameBytes.emplace(name, std::string(t.value));
    }
    // The names an entity uses; entities share their layer and linetype strings, so a repeat costs a
    // pointer comparison.
    void noteNames(const Entity& e) {
        auto note = [](std::unordered_set<std::wstring>& set, const std::wstring& name, const std::wstring*& last) {
            if (&name == last) return;
            last = &name;
            set.insert(name);
        };
        note(src_->used.layers, e.layer.str(), lastLayer_);
        note(src_->used.linetypes, e.linetype.str(), lastLinetype_);
        for (const XDataEntry& x : e.xdata)
            if (x.application != lastApplication_) src_->used.applications.insert(lastApplication_ = x.application);
        if (const auto* t = std::get_if<Text>(&e.geometry); t && t->style != lastStyle_) src_->used.styles.insert(lastStyle_ = t->style);
    }
    // The pages of the file behind the reader go back to the kernel as it moves on.
    void releaseBehind() {
        if (tr_.offset() - released_ < (16u << 20)) return;
        released_ = tr_.offset();
        src_->storage.release(released_);
    }

    // ---- handles -----------------------------------------------------------------------------
    std::uint64_t handleOf(const Tag& t) {
        const std::uint64_t h = parseHandle(t);
        if (h == 0) throw ParseError(t.line + 1, "handle 0 is not a valid handle");
        if (h >= std::numeric_limits<std::uint64_t>::max() / 2)
            throw ParseError(t.line + 1, "handle " + handleText(h) + " is out of range");
        maxHandle_ = std::max(maxHandle_, h);
        return h;
    }
    // The handles of an object kept as read; `type` decides which codes hold handles.
    void reserveHandlesIn(const std::vector<Tag>& tags, std::size_t from, std::string_view type) {
        for (std::size_t i = from; i < tags.size(); ++i) {
            const Tag& t = tags[i];
            if ((t.code == handleCodeOf(type)) || t.code == 105) handleOf(t);
            else if (t.code == 1001) src_->rawApplications.insert(upperW(decode(t)));
        }
    }
    // Before the drawing gives an object a handle of its own, every handle the file uses is reserved.
    void reserveAllHandles() {
        if (allHandlesReserved_) return;
        allHandlesReserved_ = true;
        TagReader scan(data_, tr_.offset(), tr_.line());
        std::uint64_t max = maxHandle_;
        try {
            Tag t;
            while (scan.next(t)) {
                if (t.code != 5 && t.code != 105) continue;
                std::uint64_t h = 0;
                try {
                    h = parseHandle(t);
                } catch (const ParseError&) {
                    continue;  // reported where the reading gets to it
                }
                if (h < std::numeric_limits<std::uint64_t>::max() / 2) max = std::max(max, h);
            }
        } catch (const ParseError&) {
        }
        db_->reserveHandle(std::max(max, src_->handseed ? src_->handseed - 1 : 0));
    }
    void duplicate(std::uint64_t handle, std::uint32_t line) const {
        throw ParseError(line, "handle " + handleText(handle) + " is used twice");
    }

    // The header every object shares, read in one place: the handle (code 5; 105 is reserved too), the
    // owner (the first 330 before any subclass marker), the extension dictionary; the groups of other
    // applications (reactors, ...) are passed over. Takes tags[i] when it belongs to the header; i moves
    // past a group.
    struct ObjectHead {
        std::uint64_t handle = 0, owner = 0;
        ObjectId xdict;
    };
    bool headTag(const std::vector<Tag>& tags, std::size_t& i, bool inHead, ObjectHead& head) {
        const Tag& t = tags[i];
        switch (t.code) {
        case 5:
            if (head.handle == 0) head.handle = handleOf(t);
            return true;
        case 105: handleOf(t); return true;
        case 330:
            if (!inHead) return false;
            if (head.owner == 0) head.owner = parseHandle(t);
            return true;
        case 102: {
            const std::string_view v = trim(t.value);
            if (!startsWith(v, "{")) return false;
            if (v == "{ACAD_XDICTIONARY")
                for (std::size_t k = i + 1; k < tags.size() && tags[k].code != 102; ++k)
                    if (tags[k].code == 360) head.xdict = ObjectId(parseHandle(tags[k]));
            i = skipGroup(tags, i) - 1;
            return true;
        }
        default: return false;
        }
    }

    // The passthrough of an object read from `first` on; the span ends where the reader is now.
    ObjectSource& newSource(std::uint64_t handle, const Tag& first) {
        ObjectSource& s = src_->arena.add();
        s.file = src_.get();
        s.handle = handle;
        s.span = {first.offset, tr_.offset()};
        return s;
    }
    // An object the file gave no handle takes the drawing's next one, which the writer writes.
    void noteGivenHandle(ObjectSource& os, std::uint64_t fromFile) {
        if (fromFile != 0) return;
        os.handleInFile = false;
        src_->givenHandlesTo = std::max(src_->givenHandlesTo, os.handle + 1);
        src_->handleless.push_back(&os);
    }
    std::shared_ptr<const Passthrough> share(const ObjectSource& s) const {
        return std::shared_ptr<const Passthrough>(src_, &s);
    }

    // ---- sections ----------------------------------------------------------------------------
    void readHeader(SectionSource& s, std::uint32_t line);
    void settleEncoding();
    void chooseVersion();
    void readTables(SectionSource& s, std::uint32_t line);
    void readTable(const Tag& first);
    void readRecord(TableSource& table, const Tag& first);
    template <class R>
    void readModelledRecord(TableSource& table, const Tag& first, std::unique_ptr<R> record, const RecordSchema<R>& schema);
    void readBlocks(SectionSource& s, std::uint32_t line);
    void readBlock(const Tag& first);
    void readEntities(SectionSource& s, std::uint32_t line);
    void readObjects(SectionSource& s, std::uint32_t line);
    void readRaw(SectionSource& s, std::uint32_t line, bool scanHandles);
    void ensureLayouts();
    void finish();

    // ---- objects -----------------------------------------------------------------------------
    void readEntity(const Tag& first, ObjectId block);
    bool readGeometry(Entity& e, std::string_view type);
    template <class G>
    void readFields(G& g, const FieldIndex<G>& fields, const Tag& t);
    template <class G>
    void readField(G& g, const Field<G>& f, const Tag& t);
    void readLwPolyline(Polyline& p, std::string_view type);
    bool readPolyline2d(Polyline& p);
    void readXData(std::size_t& i, std::vector<XDataEntry>& out);
    std::optional<TypedValue> readValue(const std::vector<Tag>& tags, std::size_t& i, bool xdata);
    void readDictionary(const Tag& first);
    bool readXrecord(const Tag& first);
    void keepRawObject(const Tag& first);

    std::shared_ptr<DrawingSource> src_;
    ReadOptions options_;
    std::vector<std::string> notes_;
    std::string_view data_;
    TagReader tr_{std::string_view()};
    std::unique_ptr<Database> db_;

    std::vector<Tag> tags_;      // the entity or object being read
    std::vector<Tag> subTags_;   // its vertices and attributes
    std::vector<std::size_t> subStarts_;
    std::uint64_t maxHandle_ = 0;
    bool allHandlesReserved_ = false;
    bool layoutsReady_ = false;
    bool rootFound_ = false;
    bool paperSpaceEntity_ = false;
    std::vector<ObjectSource*> completeLater_;  // records and objects fingerprinted at the end
    std::unordered_set<std::uint64_t> blocksSeen_;
    std::unordered_map<std::string_view, SharedName> names_;
    std::size_t released_ = 0;
    std::string codePage_;
    bool headerless_ = false, fileHasHandles_ = false, headerSeen_ = false;
    const std::wstring* lastLayer_ = nullptr;
    const std::wstring* lastLinetype_ = nullptr;
    std::wstring lastApplication_, lastStyle_;
    std::uint32_t acadverLine_ = 0, codePageLine_ = 0;
};

// ---- the file ---------------------------------------------------------------------------------

std::unique_ptr<Database> Reader::run() {
    if (data_.empty()) throw ParseError(0, "the file is empty");
    std::size_t start = 0;
    if (startsWith(data_, "\xEF\xBB\xBF")) start = 3;
    src_->prefix = {0, start};
    const std::size_t firstLineEnd = data_.find('\n', start);
    if (firstLineEnd != std::string_view::npos && firstLineEnd > 0 && data_[firstLineEnd - 1] == '\r') src_->eol = "\r\n";
    tr_ = TagReader(data_, start, 1);

    bool sawEof = false;
    bool headerDone = false;
    std::size_t pieceStart = start;
    Tag t;
    while (tr_.next(t)) {
        if (t.code == 999) continue;  // a comment between sections stays with the section after it
        if (t.is(0, "EOF")) {
            src_->tail = {pieceStart, data_.size()};
            sawEof = true;
            break;
        }
        if (!t.is(0, "SECTION"))
            throw ParseError(t.line, "SECTION or EOF was expected, found " + quoteValue(t.value) + " (group code " +
                                         std::to_string(t.code) + ")");
        const std::uint32_t line = t.line;
        Tag name;
        if (!tr_.next(name) || name.code != 2) throw ParseError(t.line, "a SECTION without its name");
        SectionSource s;
        s.name = upper(trim(name.value));
        s.open = {pieceStart, tr_.offset()};
        for (const SectionSource& earlier : src_->sections)
            if (earlier.name == s.name && earlier.kind != SectionSource::Kind::Raw)
                throw ParseError(t.line, "a second " + s.name + " section");
        if (endsContainer(s.name) || s.name.empty()) throw ParseError(t.line, "a SECTION without its name");
        if (s.name == "HEADER") {
            // The header decides how the sections after it read; after them it comes too late.
            if (headerDone) throw ParseError(t.line, "the HEADER section comes after the sections it decides the reading of");
            s.kind = SectionSource::Kind::Header;
            headerSeen_ = true;
            readHeader(s, line);
            headerDone = true;
        } else {
            const bool modelled = s.name == "TABLES" || s.name == "BLOCKS" || s.name == "ENTITIES" || s.name == "OBJECTS";
            if (!headerDone && modelled) {
                settleEncoding();
                headerDone = true;
            }
            if (s.name == "TABLES") {
                s.kind = SectionSource::Kind::Tables;
                readTables(s, line);
            } else if (s.name == "BLOCKS") {
                s.kind = SectionSource::Kind::Blocks;
                ensureLayouts();
                readBlocks(s, line);
            } else if (s.name == "ENTITIES") {
                s.kind = SectionSource::Kind::Entities;
                ensureLayouts();
                readEntities(s, line);
            } else if (s.name == "OBJECTS") {
                s.kind = SectionSource::Kind::Objects;
                ensureLayouts();
                readObjects(s, line);
            } else {
                readRaw(s, line, s.name != "CLASSES" && s.name != "THUMBNAILIMAGE");
            }
        }
        src_->sections.push_back(std::move(s));
        pieceStart = tr_.offset();
    }
    if (!sawEof) throw ParseError(tr_.line() > 1 ? tr_.line() - 1 : 0, "the file ends without EOF (truncated file?)");
    if (!headerDone) settleEncoding();
    finish();
    return std::move(db_);
}

// ---- HEADER -------------------------------------------------------------------------------------

void Reader::readHeader(SectionSource& s, std::uint32_t line) {
    struct Pending {
        HeaderEntry entry;
        std::vector<Tag> values;
        std::uint32_t line;
    };
    std::vector<Pending> entries;
    Tag t;
    for (;;) {
        t = next("the HEADER section", line);
        if (endsSection(t, s, line)) break;
        if (t.code == 9) {
            Pending p;
            p.entry.name = upper(trim(t.value));
            if (!p.entry.name.empty() && p.entry.name.front() == '$') p.entry.name.erase(0, 1);
            p.entry.span.begin = t.offset;
            p.line = t.line;
            entries.push_back(std::move(p));
        } else if (!entries.empty()) {
            entries.back().values.push_back(t);
        } else if (t.code != 999) {
            throw ParseError(t.line, "a header variable name (group code 9) was expected, found group code " +
                                         std::to_string(t.code));
        }
        if (!entries.empty()) entries.back().entry.span.end = tr_.offset();
    }
    s.close = {t.offset, tr_.offset()};

    // The version and code page decide how every other value is decoded.
    for (const Pending& p : entries) {
        if (p.values.empty()) continue;
        if (p.entry.name == "ACADVER" && src_->acadver.empty()) {
            src_->acadver = std::string(trim(p.values.front().value));
            acadverLine_ = p.values.front().line + 1;
        }
        if (p.entry.name == "DWGCODEPAGE" && codePage_.empty()) {
            codePage_ = std::string(trim(p.values.front().value));
            codePageLine_ = p.values.front().line + 1;
        }
    }
    settleEncoding();

    std::unordered_map<std::string, std::uint32_t> seen;
    for (Pending& p : entries) {
        HeaderEntry& e = p.entry;
        const std::vector<Tag>& v = p.values;
        // A variable given twice: the first counts, the second is kept as read (and the user told).
        if (auto [it, fresh] = seen.emplace(e.name, p.line); !fresh) {
            notes_.push_back("line " + std::to_string(p.line) + ": header variable $" + e.name + " is given a second time (first on line " +
                             std::to_string(it->second) + "); the first value counts");
            src_->header.push_back(std::move(e));
            continue;
        }
        if (v.empty()) {
            src_->header.push_back(std::move(e));
            continue;
        }
        e.code = v.front().code;
        if (e.name == "HANDSEED") {
            src_->handseed = parseHandle(v.front());
            if (src_->handseed >= std::numeric_limits<std::uint64_t>::max() / 2)
                throw ParseError(v.front().line + 1, "$HANDSEED " + handleText(src_->handseed) + " is out of range");
            src_->header.push_back(std::move(e));
            continue;
        }
        std::optional<VariableValue> value;
        const int c = v.front().code;
        if (v.size() == 1) {
            switch (kindOfGroupCode(c)) {
            case ValueKind::Int16: value = parseInt16(v[0]); break;
            case ValueKind::Int32: value = parseInt32(v[0]); break;
            case ValueKind::Real: value = parseReal(v[0]); break;
            case ValueKind::String:
            case ValueKind::Handle: value = decode(v[0]); break;
            default: break;
            }
        } else if (c >= 10 && c <= 18 && v.size() <= 3 && v[1].code == c + 10 && (v.size() == 2 || v[2].code == c + 20)) {
            Point3d pt{parseReal(v[0]), parseReal(v[1]), v.size() == 3 ? parseReal(v[2]) : 0.0};
            value = pt;
            e.twoD = v.size() == 2;
        }
        if (value && db_->variables().set(std::wstring(e.name.begin(), e.name.end()), *value)) e.value = value;
        src_->header.push_back(std::move(e));
    }
    if (src_->r12()) src_->handles = db_->variables().getInt(L"HANDLING") != 0;
    if (src_->handseed) db_->reserveHandle(src_->handseed - 1);
}

void Reader::settleEncoding() {
    if (src_->codec) return;
    if (src_->acadver.empty()) chooseVersion();
    const std::string& v = src_->acadver;
    int number = 0;
    if (v.size() >= 6 && (v[0] == 'A' || v[0] == 'a') && (v[1] == 'C' || v[1] == 'c')) number = std::atoi(v.c_str() + 2);
    if (number < 1001)
        throw ParseError(acadverLine_, "$ACADVER " + quoteValue(v) + " is not a DXF version this program reads (R2.5 to R2018)");
    // Drawings older than R12 hold nothing R12 does not: they are read, and written back, as R12.
    src_->version = std::max(number, 1009);
    const bool declared = !codePage_.empty();
    std::string page = declared ? codePage_ : (options_.codePage.empty() ? defaultCodePage() : options_.codePage);
    if (!isUtf8Version(v)) {
        if (iconvNameOfCodePage(page).empty()) {
            if (declared)
                throw ParseError(codePageLine_, "$DWGCODEPAGE " + quoteValue(codePage_) + " is not a code page this program knows");
            page = "ANSI_1252";
        }
        const std::string actual = actualCodePage(data_, page, declared);
        if (!actual.empty()) {
            const std::string what = actual == "UTF8" ? "UTF-8" : actual == "ANSI_936" ? "GBK (ANSI_936)" : actual;
            notes_.push_back(declared ? "the drawing declares code page " + codePage_ + " but its text is " + what + ": read as " + what
                                      : "the drawing declares no code page and its text is not " + page + ": read as " + what);
            page = actual;
        } else if (!declared && page != "ANSI_1252" && !isAscii(data_)) {
            notes_.push_back("the drawing declares no code page: its text is read as " + page + ", the setting for such drawings");
        }
    }
    src_->codePage = page;
    src_->codec = Codec::forFile(v, page);
    if (!src_->codec)
        throw ParseError(codePageLine_, "$DWGCODEPAGE " + quoteValue(codePage_) + " is not a code page this program knows");
    // An R12 drawing has handles when $HANDLING says so (when the header has no version, when its
    // objects have them); later versions always.
    src_->handles = !src_->r12() || (headerless_ ? fileHasHandles_ : db_->variables().getInt(L"HANDLING") != 0);
}

// A drawing without a HEADER section says nothing of its version: one holding subclass markers or
// objects is of R13 or later (read as R2000), any other is R12. Either way the user hears of it.
void Reader::chooseVersion() {
    headerless_ = true;
    bool modern = false;
    TagReader scan(data_, tr_.offset(), tr_.line());
    try {
        Tag t;
        bool sectionName = false;
        while (scan.next(t)) {
            if (t.code == 100 || (sectionName && t.code == 2 && (trim(t.value) == "OBJECTS" || trim(t.value) == "CLASSES"))) {
                modern = true;
            }
            if (t.code == 5 || t.code == 105) fileHasHandles_ = true;
            sectionName = t.is(0, "SECTION");
            if (modern && fileHasHandles_) break;
        }
    } catch (const ParseError&) {
    }
    src_->acadver = modern ? "AC1015" : "AC1009";
    src_->versionChosen = true;
    notes_.push_back(std::string(headerSeen_ ? "the drawing's header has no $ACADVER: read as " : "the drawing has no HEADER section: read as ") +
                     (modern ? "R2000 (AC1015), as it holds subclass markers or objects" : "R12 (AC1009)"));
}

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
        if (t.code == 2 && table.name.empty()) table.name = upper(trim(t.value));
    if (table.name.empty()) throw ParseError(first.line, "a TABLE without its name");
    for (const TableSource& earlier : src_->tables)
        if (earlier.name == table.name) throw ParseError(first.line, "a second " + table.name + " table");
    for (std::size_t i = 1; i < tags_.size(); ++i)
        if (tags_[i].code == 5 || tags_[i].code == 105) table.handle = handleOf(tags_[i]);
        else if (tags_[i].code == 102 && startsWith(trim(tags_[i].value), "{")) i = skipGroup(tags_, i) - 1;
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
                    src_->styleNames.insert(upperW(decode(t)));
                    break;
                }
        }
    }
    src_->tables.push_back(std::move(table));
}

void Reader::readRecord(TableSource& table, const Tag& first) {
    tags_.clear();
    collect(first, tags_);
    const std::string type = upper(trim(first.value));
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
                if (tags_[i].code == 1001) src_->rawApplications.insert(upperW(decode(tags_[i])));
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
    ObjectSource& os = newSource(handle, first);
    record->passthrough = share(os);
    const ObjectId id = db_->addRecord(std::move(record), handle);
    if (id.isNull()) {
        // A second record of the same name: the drawing cannot hold it, the file keeps it.
        os.file = nullptr;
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
            if (startsWith(trim(t.value), "{")) i = skipGroup(tags_, i) - 1;
            break;
        case 1001: src_->rawApplications.insert(upperW(decode(t))); break;
        default: break;
        }
    }
    if (name.empty()) throw ParseError(first.line, "BLOCK without a name (group code 2)");

    ObjectId record;
    if (owner && db_->get<BlockRecord>(ObjectId(owner))) record = ObjectId(owner);
    if (record.isNull()) {
        // R12 names the layouts with a dollar sign.
        const std::wstring up = upperW(name);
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

// ---- ENTITIES -----------------------------------------------------------------------------------

void Reader::readEntities(SectionSource& s, std::uint32_t line) {
    Tag t;
    for (;;) {
        t = next("the ENTITIES section", line);
        if (endsSection(t, s, line)) break;
        if (t.code == 999) continue;
        if (t.code != 0) throw ParseError(t.line, "an entity was expected, found group code " + std::to_string(t.code));
        if (endsContainer(trim(t.value))) throw ParseError(t.line, "an entity was expected, found " + quoteValue(t.value));
        readEntity(t, {});
    }
    s.close = {t.offset, tr_.offset()};
}

void Reader::readEntity(const Tag& first, ObjectId block) {
    releaseBehind();
    const std::string_view type = trim(first.value);
    tags_.clear();
    collect(first, tags_);
    subTags_.clear();
    subStarts_.clear();
    if (type == "POLYLINE" || type == "INSERT") {
        // Vertices or attributes follow, closed by SEQEND.
        Tag t;
        while (tr_.next(t)) {
            const std::string_view sub = trim(t.value);
            if (sub == "VERTEX" || sub == "ATTRIB") {
                subStarts_.push_back(subTags_.size());
                collect(t, subTags_);
            } else if (sub == "SEQEND") {
                subStarts_.push_back(subTags_.size());
                collect(t, subTags_);
                break;
            } else {
                tr_.unread(t);
                break;
            }
        }
    }

    Entity e;
    ObjectHead head;
    paperSpaceEntity_ = false;
    bool common = true;  // in AcDbEntity, or in an entity without subclass markers
    std::size_t xdataAt = tags_.size();
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 1001) {
            xdataAt = i;
            break;
        }
        if (t.code == 100) {
            common = trim(t.value) == "AcDbEntity";
            continue;
        }
        if (headTag(tags_, i, true, head) || !common) continue;
        switch (t.code) {
        case 8: e.layer = decodeName(t); break;
        case 6: e.linetype = decodeName(t); break;
        case 62: e.color = parseInt16(t); break;
        case 67: paperSpaceEntity_ = parseInt16(t) == 1; break;
        default: break;
        }
    }
    e.extensionDictionary = head.xdict;
    const std::uint64_t handle = head.handle;
    if (!readGeometry(e, type)) e.geometry = OtherEntity{std::wstring(type.begin(), type.end())};
    if (xdataAt < tags_.size()) readXData(xdataAt, e.xdata);
    for (std::size_t k = 0; k < subTags_.size(); ++k) {
        const Tag& t = subTags_[k];
        if (t.code == 5) handleOf(t);
        else if (t.code == 1001) src_->rawApplications.insert(upperW(decode(t)));
    }

    noteNames(e);
    if (block.isNull()) block = paperSpaceEntity_ ? db_->paperSpace() : db_->modelSpace();
    if (handle == 0) reserveAllHandles();
    ObjectSource& os = newSource(handle, first);
    e.passthrough = share(os);
    const ObjectId id = db_->addEntity(std::move(e), block, handle);
    if (id.isNull()) duplicate(handle, first.line);
    os.handle = id.handle();
    noteGivenHandle(os, handle);
}

template <class G>
void Reader::readFields(G& g, const FieldIndex<G>& fields, const Tag& t) {
    if (const Field<G>* f = fields[t.code]) readField(g, *f, t);
}

// The value of one tag into the field of a schema table it fills.
template <class G>
void Reader::readField(G& g, const Field<G>& f, const Tag& t) {
    switch (f.kind) {
    case FieldKind::Point: {
        Point3d& p = g.*f.point;
        const double v = parseReal(t);
        (t.code == f.code ? p.x : t.code == f.code + 10 ? p.y : p.z) = v;
        break;
    }
    case FieldKind::Component: coordinate(g.*f.point, f.component) = parseReal(t); break;
    case FieldKind::Real: g.*f.real = parseReal(t); break;
    case FieldKind::Angle: g.*f.real = parseReal(t) * (kPi / 180); break;
    case FieldKind::Int: g.*f.integer = parseInt16(t); break;
    case FieldKind::Int16: g.*f.int16 = parseInt16(t); break;
    case FieldKind::String: g.*f.text = decode(t); break;
    case FieldKind::RealList: (g.*f.list).push_back(parseReal(t)); break;
    case FieldKind::Kept:
    case FieldKind::Count:
    case FieldKind::Sum: break;  // written from the file's own tag, or worked out
    }
}

bool Reader::readGeometry(Entity& e, std::string_view type) {
    auto walk = [&](auto& g, const auto& fields) {
        bool inEntity = false;  // the AcDbEntity subclass holds none of the geometry
        for (std::size_t i = 1; i < tags_.size(); ++i) {
            const Tag& t = tags_[i];
            if (t.code == 1001) break;
            if (t.code == 100) inEntity = trim(t.value) == "AcDbEntity";
            else if (t.code == 102 && startsWith(trim(t.value), "{")) i = skipGroup(tags_, i) - 1;
            else if (!inEntity) readFields(g, fields, t);
        }
    };
    static const FieldIndex<Line> lineIndex(lineFields());
    static const FieldIndex<Arc> arcIndex(arcFields());
    static const FieldIndex<Circle> circleIndex(circleFields());
    static const FieldIndex<Text> textIndex(textFields());
    static const FieldIndex<BlockReference> insertIndex(insertFields());
    if (type == "LINE") {
        walk(e.geometry.emplace<Line>(), lineIndex);
    } else if (type == "ARC") {
        walk(e.geometry.emplace<Arc>(), arcIndex);
    } else if (type == "CIRCLE") {
        walk(e.geometry.emplace<Circle>(), circleIndex);
    } else if (type == "TEXT") {
        walk(e.geometry.emplace<Text>(), textIndex);
    } else if (type == "INSERT") {
        walk(e.geometry.emplace<BlockReference>(), insertIndex);
    } else if (type == "LWPOLYLINE") {
        Polyline g;
        readLwPolyline(g, type);
        e.geometry = std::move(g);
    } else if (type == "POLYLINE") {
        Polyline g;
        if (!readPolyline2d(g)) return false;
        e.geometry = std::move(g);
    } else {
        return false;
    }
    return true;
}

void Reader::readLwPolyline(Polyline& p, std::string_view type) {
    long long declared = -1;
    std::uint32_t declaredLine = 0;
    bool inEntity = false;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 1001) break;
        if (t.code == 100) {
            inEntity = trim(t.value) == "AcDbEntity";
            continue;
        }
        if (t.code == 102 && startsWith(trim(t.value), "{")) {
            i = skipGroup(tags_, i) - 1;
            continue;
        }
        if (inEntity) continue;
        switch (t.code) {
        case 90:
            declared = parseInt32(t);
            declaredLine = t.line;
            if (declared < 0) throw ParseError(t.line + 1, "a negative vertex count");
            p.vertices.reserve(static_cast<std::size_t>(std::min<long long>(declared, static_cast<long long>(tags_.size()))));
            break;
        case 70: p.closed = (parseInt16(t) & 1) != 0; break;
        case 38: p.elevation = parseReal(t); break;
        case 43: p.constantWidth = parseReal(t); break;
        case 10: p.vertices.push_back({{parseReal(t), 0, 0}, 0, 0, 0}); break;
        case 20:
        case 40:
        case 41:
        case 42: {
            if (p.vertices.empty())
                throw ParseError(t.line, "group code " + std::to_string(t.code) + " before the first vertex of the " +
                                             std::string(type));
            PolylineVertex& v = p.vertices.back();
            const double d = parseReal(t);
            if (t.code == 20) v.point.y = d;
            else if (t.code == 40) v.startWidth = d;
            else if (t.code == 41) v.endWidth = d;
            else v.bulge = d;
            break;
        }
        default: break;
        }
    }
    if (declared >= 0 && static_cast<std::size_t>(declared) != p.vertices.size())
        throw ParseError(declaredLine + 1, std::string(type) + " declares " + std::to_string(declared) +
                                               " vertices but holds " + std::to_string(p.vertices.size()));
}

// The older polyline, modelled when it is a plain two-dimensional one; curve-fitted, spline-fitted,
// 3D polylines and meshes stay whole as they were read.
bool Reader::readPolyline2d(Polyline& p) {
    constexpr int kNot2d = 2 | 4 | 8 | 16 | 64;
    bool inEntity = false;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 1001) break;
        if (t.code == 100) inEntity = trim(t.value) == "AcDbEntity";
        else if (t.code == 102 && startsWith(trim(t.value), "{")) i = skipGroup(tags_, i) - 1;
        else if (inEntity) continue;
        else if (t.code == 70) {
            const int flags = parseInt16(t);
            if (flags & kNot2d) return false;
            p.closed = (flags & 1) != 0;
        } else if (t.code == 30) p.elevation = parseReal(t);
    }
    p.legacy2d = true;
    for (std::size_t s = 0; s < subStarts_.size(); ++s) {
        const std::size_t from = subStarts_[s];
        const std::size_t to = s + 1 < subStarts_.size() ? subStarts_[s + 1] : subTags_.size();
        if (trim(subTags_[from].value) != "VERTEX") continue;
        PolylineVertex v;
        for (std::size_t k = from + 1; k < to; ++k) {
            const Tag& t = subTags_[k];
            if (t.code == 1001) break;
            switch (t.code) {
            case 10: v.point.x = parseReal(t); break;
            case 20: v.point.y = parseReal(t); break;
            case 30: v.point.z = parseReal(t); break;
            case 40: v.startWidth = parseReal(t); break;
            case 41: v.endWidth = parseReal(t); break;
            case 42: v.bulge = parseReal(t); break;
            case 70:
                // Fit and spline vertices and those of 3D shapes: not a plain polyline.
                if (parseInt16(t) & (1 | 8 | 16 | 32 | 64 | 128)) return false;
                break;
            default: break;
            }
        }
        p.vertices.push_back(v);
    }
    return true;
}

// ---- values -------------------------------------------------------------------------------------

std::optional<TypedValue> Reader::readValue(const std::vector<Tag>& tags, std::size_t& i, bool xdata) {
    const Tag& t = tags[i];
    const int c = t.code;
    switch (kindOfGroupCode(c)) {
    case ValueKind::Int16: ++i; return TypedValue(c, parseInt16(t));
    case ValueKind::Int32: ++i; return TypedValue(c, parseInt32(t));
    case ValueKind::Real: ++i; return TypedValue(c, parseReal(t));
    case ValueKind::String: ++i; return TypedValue(c, decode(t));
    case ValueKind::Handle: ++i; return TypedValue(c, ObjectId(parseHandle(t)));
    case ValueKind::Point: {
        const bool first = (c >= 10 && c <= 18) || (c >= 110 && c <= 112) || c == 210 || (c >= 1010 && c <= 1013);
        if (!first) {
            if (xdata) throw ParseError(t.line, "group code " + std::to_string(c) + " without the x value before it");
            return std::nullopt;
        }
        Point3d p{parseReal(t), 0, 0};
        if (i + 1 >= tags.size() || tags[i + 1].code != c + 10)
            throw ParseError(t.line, "group code " + std::to_string(c) + " is not followed by its y value (group code " +
                                         std::to_string(c + 10) + ")");
        p.y = parseReal(tags[i + 1]);
        i += 2;
        if (i < tags.size() && tags[i].code == c + 20) p.z = parseReal(tags[i++]);
        return TypedValue(c, p);
    }
    default:
        if (xdata) throw ParseError(t.line, "group code " + std::to_string(c) + " cannot be part of extended data");
        return std::nullopt;
    }
}

void Reader::readXData(std::size_t& i, std::vector<XDataEntry>& out) {
    while (i < tags_.size()) {
        const Tag& t = tags_[i];
        if (t.code != 1001) throw ParseError(t.line, "group code " + std::to_string(t.code) + " after the extended data");
        XDataEntry x;
        x.application = decode(t);
        if (x.application.empty()) throw ParseError(t.line + 1, "extended data without an application name");
        ++i;
        while (i < tags_.size() && tags_[i].code != 1001) {
            if (tags_[i].code < 1000)
                throw ParseError(tags_[i].line, "group code " + std::to_string(tags_[i].code) + " inside extended data");
            x.values.push_back(*readValue(tags_, i, true));
        }
        out.push_back(std::move(x));
    }
}

// ---- OBJECTS ------------------------------------------------------------------------------------

void Reader::readObjects(SectionSource& s, std::uint32_t line) {
    Tag t;
    for (;;) {
        t = next("the OBJECTS section", line);
        if (endsSection(t, s, line)) break;
        if (t.code == 999) continue;
        if (t.code != 0) throw ParseError(t.line, "an object was expected, found group code " + std::to_string(t.code));
        const std::string_view type = trim(t.value);
        if (type == "DICTIONARY") readDictionary(t);
        else if (type != "XRECORD" || !readXrecord(t)) keepRawObject(t);
    }
    s.close = {t.offset, tr_.offset()};
}

void Reader::keepRawObject(const Tag& first) {
    if (tags_.empty() || tags_.front().offset != first.offset) {
        tags_.clear();
        collect(first, tags_);
    }
    Piece piece;
    piece.raw = {first.offset, tr_.offset()};
    ObjectHead head;
    bool inHead = true;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 100) inHead = false;
        if (headTag(tags_, i, inHead, head)) continue;
        if (t.code == 340 && trim(first.value) == "ACDBDICTIONARYWDFLT") src_->plotStyleNormal = parseHandle(t);
        else if (t.code == 1001) src_->rawApplications.insert(upperW(decode(t)));
        else if (t.code == 5 || t.code == 105) handleOf(t);  // in the group of another application
    }
    piece.handle = head.handle;
    piece.owner = head.owner;
    src_->objects.push_back(piece);
}

void Reader::readDictionary(const Tag& first) {
    tags_.clear();
    collect(first, tags_);
    auto dict = std::make_unique<Dictionary>();
    ObjectHead head;
    bool inHead = true;
    std::wstring name;
    bool named = false;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 100) inHead = false;
        if (headTag(tags_, i, inHead, head)) continue;
        switch (t.code) {
        case 3:
            name = decode(t);
            named = true;
            break;
        case 350:
        case 360:
            if (named) dict->set(name, ObjectId(parseHandle(t)));
            named = false;
            break;
        case 1001: src_->rawApplications.insert(upperW(decode(t))); break;
        default: break;
        }
    }
    dict->extensionDictionary = head.xdict;
    const std::uint64_t handle = head.handle, owner = head.owner;
    if (handle == 0) reserveAllHandles();
    else if (db_->object(ObjectId(handle), true)) duplicate(handle, first.line);
    ObjectSource& os = newSource(handle, first);
    dict->passthrough = share(os);
    const ObjectId id = db_->addObject(std::move(dict), ObjectId(owner), handle);
    if (id.isNull()) duplicate(handle, first.line);
    os.handle = id.handle();
    noteGivenHandle(os, handle);
    completeLater_.push_back(&os);
    // The first dictionary of the section is the root of the named objects.
    if (!rootFound_) {
        rootFound_ = true;
        db_->setNamedObjectsDictionary(id);
    }
    Piece piece;
    piece.modelled = true;
    piece.handle = id.handle();
    src_->objects.push_back(piece);
}

bool Reader::readXrecord(const Tag& first) {
    tags_.clear();
    collect(first, tags_);
    auto xrec = std::make_unique<Xrecord>();
    std::size_t i = 1;
    const bool marked = std::any_of(tags_.begin(), tags_.end(),
                                    [](const Tag& t) { return t.code == 100 && trim(t.value) == "AcDbXrecord"; });
    if (!marked) return false;  // without its subclass marker the data cannot be told from the header
    ObjectHead head;
    for (; i < tags_.size(); ++i) {
        if (tags_[i].code == 100 && trim(tags_[i].value) == "AcDbXrecord") {
            ++i;
            break;
        }
        headTag(tags_, i, true, head);
    }
    xrec->extensionDictionary = head.xdict;
    const std::uint64_t handle = head.handle, owner = head.owner;
    if (i < tags_.size() && tags_[i].code == 280) ++i;  // the cloning flag comes first
    while (i < tags_.size()) {
        std::optional<TypedValue> v;
        try {
            v = readValue(tags_, i, false);
        } catch (const ParseError&) {
            // A value the drawing's types cannot hold (a 64-bit integer, a point cut short): the
            // object stays raw, its handles still counted.
        }
        if (!v) return false;
        xrec->data.push_back(std::move(*v));
    }
    if (handle == 0) reserveAllHandles();
    else if (db_->object(ObjectId(handle), true)) duplicate(handle, first.line);
    ObjectSource& os = newSource(handle, first);
    xrec->passthrough = share(os);
    const ObjectId id = db_->addObject(std::move(xrec), ObjectId(owner), handle);
    if (id.isNull()) duplicate(handle, first.line);
    os.handle = id.handle();
    noteGivenHandle(os, handle);
    completeLater_.push_back(&os);
    Piece piece;
    piece.modelled = true;
    piece.handle = id.handle();
    src_->objects.push_back(piece);
    return true;
}

// ---- other sections -----------------------------------------------------------------------------

void Reader::readRaw(SectionSource& s, std::uint32_t line, bool scanHandles) {
    s.kind = SectionSource::Kind::Raw;
    s.whole.begin = s.open.begin;
    Tag t;
    for (;;) {
        t = next("the " + s.name + " section", line);
        if (endsSection(t, s, line)) break;
        if (!scanHandles) continue;
        if (t.code == 5 || t.code == 105) handleOf(t);
    }
    s.whole.end = tr_.offset();
}

// ---- the second pass ----------------------------------------------------------------------------

void Reader::finish() {
    if (!layoutsReady_) ensureLayouts();
    if (db_->namedObjectsDictionary().handle() == kRootPending) {
        reserveAllHandles();
        db_->setNamedObjectsDictionary({});
        if (src_->addedFrom == src_->addedTo) src_->addedFrom = db_->handseed();
        db_->addStandardObjects();
        src_->addedTo = db_->handseed();
    }
    const std::uint64_t seed = src_->handseed ? src_->handseed - 1 : 0;
    db_->reserveHandle(std::max(maxHandle_, seed));
    src_->noHandleBefore = std::max(maxHandle_ + 1, src_->handseed);
    for (ObjectSource* os : completeLater_) {
        os->fingerprinted = false;  // the sections after it may have completed the object
        if (const DbObject* o = db_->object(ObjectId(os->handle))) os->beforeChange(*o);
    }
    for (BlockSource& b : src_->blocks)
        if (const DbObject* o = db_->object(ObjectId(b.record))) b.fingerprint = fingerprint(*o);
    src_->revision = db_->revision();
    src_->touched.clear();
    src_->modelCount = db_->get<BlockRecord>(db_->modelSpace())->entities.size();
    src_->paperCount = db_->get<BlockRecord>(db_->paperSpace())->entities.size();
    src_->storage.releaseAll();
    db_->passthrough = src_;
}

ReadResult failure(const std::string& where, const ParseError& e) {
    ReadResult r;
    r.line = e.line();
    r.error = where;
    if (e.line() > 0) r.error += (where.empty() ? "" : ": ") + std::string("line ") + std::to_string(e.line());
    r.error += (r.error.empty() ? "" : ": ") + std::string(e.what());
    return r;
}

ReadResult readSource(std::shared_ptr<DrawingSource> src, const std::string& where, const ReadOptions& options) {
    try {
        ReadResult r;
        if (isBinaryDxf(src->storage.view())) {
            // A binary file is read through its text form, kept in memory in its place; the writer
            // turns what it writes back into binary.
            BinaryLayout layout;
            std::string text = binaryToText(src->storage.view(), layout);
            src = std::make_shared<DrawingSource>();
            src->storage.keep(std::move(text));
            src->binary = std::move(layout);
        }
        if (options.recover) {
            std::string repaired = recoverText(src->storage.view(), r.repairs);
            if (!r.repairs.empty()) {
                auto fixed = std::make_shared<DrawingSource>();
                fixed->storage.keep(std::move(repaired));
                fixed->binary = std::move(src->binary);
                src = std::move(fixed);
            }
        }
        Reader reader(std::move(src), options);
        r.database = reader.run();
        r.notes = reader.takeNotes();
        return r;
    } catch (const ParseError& e) {
        return failure(where, e);
    } catch (const std::bad_alloc&) {
        return failure(where, ParseError(0, "not enough memory to read the drawing"));
    }
}

}  // namespace

namespace {
std::string& defaultCodePageSetting() {
    static std::string page = "ANSI_936";
    return page;
}
}  // namespace

void setDefaultCodePage(std::string dwgcodepage) { defaultCodePageSetting() = std::move(dwgcodepage); }
std::string defaultCodePage() { return defaultCodePageSetting(); }

ReadResult readDrawingFromBuffer(std::string&& bytes, const ReadOptions& options) {
    auto src = std::make_shared<DrawingSource>();
    src->storage.keep(std::move(bytes));
    return readSource(std::move(src), {}, options);
}

ReadResult readDrawingFromMemory(std::string_view text, const ReadOptions& options) {
    return readDrawingFromBuffer(std::string(text), options);
}

ReadResult readDrawing(const std::filesystem::path& path, const ReadOptions& options) {
    const std::string where = path.string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure(where, ParseError(0, std::string("cannot open the file: ") + std::strerror(errno)));
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const std::string why = S_ISDIR(st.st_mode) ? "it is a folder" : std::strerror(errno);
        ::close(fd);
        return failure(where, ParseError(0, "cannot read the file: " + why));
    }
    auto src = std::make_shared<DrawingSource>();
    if (src->storage.map(fd, static_cast<std::size_t>(st.st_size))) return readSource(std::move(src), where, options);

    // Not mappable (empty, a pipe, a file system without mapping): read it whole.
    std::string bytes;
    try {
        char buf[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failure(where, ParseError(0, std::string("cannot read the file: ") + std::strerror(errno)));
            if (n == 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        return failure(where, ParseError(0, "the file is too large to be read into memory"));
    }
    src = std::make_shared<DrawingSource>();
    src->storage.keep(std::move(bytes));
    return readSource(std::move(src), where, options);
}

}  // namespace host::dxf
