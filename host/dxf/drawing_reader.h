#pragma once
// The reader of one drawing: one pass over the tag stream builds the drawing and records where every
// object's tags lie in the retained file; a second pass resolves what could only be known at the end
// (the named object dictionary, fingerprints of objects that later sections completed, the handle
// seed). Internal to host/dxf; its parts are defined by what they read: reader.cpp (the file, the
// sections kept raw, the second pass), reader_header.cpp, reader_tables.cpp (symbol tables and
// blocks), reader_entities.cpp, reader_objects.cpp.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/dxf/dxf.h"
#include "host/dxf/schema.h"
#include "host/dxf/source.h"
#include "host/dxf/tags.h"

namespace host::dxf::detail {

// The named object dictionary's handle before the OBJECTS section has named it.
inline constexpr std::uint64_t kRootPending = std::numeric_limits<std::uint64_t>::max();

inline bool isAscii(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Index of the tag after the "102 }" that closes the group opened at tags[i].
inline std::size_t skipGroup(const std::vector<Tag>& tags, std::size_t i) {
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
        if (const auto* t = e.geometry.getIf<Text>(); t && t->style != lastStyle_) src_->used.styles.insert(lastStyle_ = t->style);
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
            else if (t.code == 1001) src_->rawApplications.insert(toUpper(decode(t)));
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
            if (!v.starts_with("{")) return false;
            if (v == "{ACAD_XDICTIONARY")
                for (std::size_t k = i + 1; k < tags.size() && tags[k].code != 102; ++k)
                    if (tags[k].code == 360) head.xdict = ObjectId(parseHandle(tags[k]));
            i = skipGroup(tags, i) - 1;
            return true;
        }
        default: return false;
        }
    }

    // The source of an object read from `first` on, which the object is tagged with; the span ends
    // where the reader is now.
    ObjectSource& newSource(DbObject& object, std::uint64_t handle, const Tag& first) {
        if (src_->arena.size() == ObjectSourceArena::kMost)
            throw ParseError(first.line, "more than " + std::to_string(ObjectSourceArena::kMost) + " objects");
        ObjectSource& s = src_->arena.add();
        object.passthroughTag = src_->tagOfNewest();
        s.handle = handle;
        if (tr_.offset() - first.offset > ObjectSource::kLongest)
            throw ParseError(first.line, "an object of more than " + std::to_string(ObjectSource::kLongest) + " bytes");
        s.setSpan({first.offset, tr_.offset()});
        return s;
    }
    // An object the file gave no handle takes the drawing's next one, which the writer writes.
    void noteGivenHandle(ObjectSource& os, std::uint64_t fromFile) {
        if (fromFile != 0) return;
        os.handleInFile = false;
        src_->givenHandlesTo = std::max(src_->givenHandlesTo, os.handle + 1);
        src_->handleless.push_back(&os);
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
    void readXData(std::size_t& i, XDataList& out);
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
    case FieldKind::Name: g.*f.name = decodeName(t); break;
    case FieldKind::RealList: (g.*f.list).push_back(parseReal(t)); break;
    case FieldKind::Kept:
    case FieldKind::Count:
    case FieldKind::Sum: break;  // written from the file's own tag, or worked out
    }
}

}  // namespace host::dxf::detail
