#pragma once
// What a drawing read from a DXF file keeps of that file, so that writing it back loses nothing:
// the file's bytes, where each object's tags lie in them, and the parts the drawing does not model.
// Internal to host/dxf.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/db/database.h"
#include "host/dxf/binary.h"
#include "host/dxf/codec.h"
#include "host/dxf/storage.h"

namespace host::dxf::detail {

struct Span {
    std::size_t begin = 0, end = 0;
    bool empty() const { return end <= begin; }
    std::string_view in(std::string_view bytes) const { return bytes.substr(begin, end - begin); }
};

struct DrawingSource;

// A modelled object as it was in the file, found from the object by the passthrough tag the reader
// gave it (DrawingSource::recordOf). The writer copies the span unchanged while the object was never
// opened for a change, or its modelled fields still hash to the fingerprint the file keeps for it.
// An entity is fingerprinted when first opened for a change, not when read: most never are, and a
// drawing holds one of these for every object, so it is kept to 24 bytes.
struct ObjectSource {
    static constexpr std::size_t kLongest = UINT32_MAX;  // bytes of one object's tags

    std::uint64_t handle = 0;  // a copy of the object under another handle is a new object

    // Its tags, with the vertices, attributes and SEQEND that follow it; at most kLongest bytes.
    Span span() const { return {begin_, begin_ + length_}; }
    void setSpan(Span s) {
        begin_ = s.begin;
        length_ = static_cast<std::uint32_t>(s.end - s.begin);
    }

private:
    std::size_t begin_ = 0;
    std::uint32_t length_ = 0;

public:
    mutable bool fingerprinted = false;  // false: the object is as it was read
    bool handleInFile = true;            // false: the drawing gave it the handle (a damaged file)
};
static_assert(sizeof(ObjectSource) <= 24);

// A piece of a section in file order: a drawing object by handle, or tags kept as read.
struct Piece {
    Span raw;
    std::uint64_t handle = 0;  // the object's handle (0: none)
    std::uint64_t owner = 0;   // for raw objects: the owner their 330 names
    bool modelled = false;     // true: the drawing holds the object and `raw` is unused
};

struct HeaderEntry {
    std::string name;  // upper case, without "$"
    Span span;
    int code = 0;                          // of its first value
    bool twoD = false;                     // a point given without z
    std::optional<VariableValue> value;    // what it set in the drawing (none: kept raw only)
};

struct TableSource {
    std::string name;  // "LAYER", ...
    Span head;         // from "0 TABLE" to the first record
    Span tail;         // "0 ENDTAB"
    std::uint64_t handle = 0;
    std::vector<Piece> records;
};

struct BlockSource {
    std::uint64_t record = 0;  // the block record in the drawing
    Span begin;                // the BLOCK entity
    Span end;                  // the ENDBLK entity
    std::uint64_t fingerprint = 0;  // of the block record (name, base point) as read
};

struct SectionSource {
    enum class Kind { Raw, Header, Tables, Blocks, Entities, Objects };
    Kind kind = Kind::Raw;
    std::string name;
    Span open;   // any comments before it, "0 SECTION", "2 NAME"
    Span close;  // "0 ENDSEC"
    Span whole;  // raw sections: everything
};

// Stable storage for the per-object sources, numbered in the order added: the reader's lists point
// into it, so it never moves an element, and objects name theirs by number.
class ObjectSourceArena {
public:
    static constexpr std::size_t kMost = UINT32_MAX;  // objects of one file

    ObjectSource& add() {
        if (size_ % kChunk == 0) chunks_.push_back(std::make_unique<ObjectSource[]>(kChunk));
        return chunks_.back()[size_++ % kChunk];
    }
    std::size_t size() const { return size_; }
    const ObjectSource& operator[](std::size_t i) const { return chunks_[i / kChunk][i % kChunk]; }

private:
    static constexpr std::size_t kChunk = 4096;
    std::vector<std::unique_ptr<ObjectSource[]>> chunks_;
    std::size_t size_ = 0;
};

struct DrawingSource final : Passthrough {
    DrawingSource();

    // The tag of the object whose source was added last: this file's number and the source's. A copy
    // of the object, in this drawing or another, carries the tag along; the number tells a tag of
    // this file from any other's, even after that drawing is gone.
    std::uint64_t tagOfNewest() const { return std::uint64_t{serial} << 32 | (arena.size() - 1); }
    // The source of an object read from this file, under whatever handle it has now; null for any other.
    const ObjectSource* recordOf(const DbObject& object) const {
        const std::uint64_t tag = object.passthroughTag;
        if (tag >> 32 != serial || (tag & UINT32_MAX) >= arena.size()) return nullptr;
        return &arena[tag & UINT32_MAX];
    }
    // Fingerprints an object as it was read, before its first change.
    void beforeChange(const DbObject& object) const override;
    void fingerprint(const ObjectSource& os, const DbObject& object) const;
    bool unchangedSinceRead(const ObjectSource& os, const DbObject& object) const;

    const std::uint32_t serial;             // tells this file's tags from others'
    SourceStorage storage;                  // the file as read
    std::string_view bytes;                 // its bytes
    const Database* database = nullptr;     // the drawing read from it
    std::uint64_t revision = 0;             // the drawing's revision when reading ended
    std::string acadver;                    // "AC1015", as the file gave it
    int version = 1009;                     // the number in $ACADVER
    bool versionChosen = false;             // the file gave none: the reader chose it, the writer writes it
    std::optional<Codec> codec;
    std::string codePage;                   // the $DWGCODEPAGE name the text is read and written in
    std::optional<BinaryLayout> binary;     // read from a binary DXF file, and written back as one
    std::string eol = "\n";
    bool handles = true;                    // objects carry handles (R12 files may not)
    std::uint64_t handseed = 0;             // $HANDSEED as read
    std::uint64_t noHandleBefore = 0;       // every handle in the file is below this
    std::uint64_t givenHandlesTo = 0;       // above the handles given to objects the file gave none
    std::uint64_t plotStyleNormal = 0;      // the default plot style new layers point to
    // Handles of the standard objects the reader added because the file lacked them; an R12 file does
    // not need them and is written back without.
    std::uint64_t addedFrom = 0, addedTo = 0;

    Span prefix;                            // a byte-order mark before the first tag
    Span tail;                              // "0 EOF" and whatever follows
    std::vector<SectionSource> sections;
    std::vector<HeaderEntry> header;
    std::vector<TableSource> tables;
    std::vector<BlockSource> blocks;
    std::vector<Piece> objects;

    mutable std::vector<const ObjectSource*> touched;  // entities opened for a change since reading
    // The modelled fields of the objects fingerprinted, as read: every object that is no entity, and
    // the entities opened for a change.
    mutable std::unordered_map<const ObjectSource*, std::uint64_t> fingerprints;
    std::vector<const ObjectSource*> handleless;       // objects the file gave no handle
    std::size_t modelCount = 0, paperCount = 0;        // entities of the layouts as read, erased ones too
    std::unordered_set<std::uint64_t> inLayoutBlock;
    // The names the entities read name, so that a writer need not look at every entity for them.
    struct UsedNames {
        std::unordered_set<std::wstring> layers, linetypes, applications, styles;
    } used;  // entities read inside a layout's BLOCK definition
    std::unordered_map<std::wstring, std::string> nameBytes;  // names the file spells its own way
    std::set<std::wstring> rawApplications;  // upper case: named by extended data kept raw
    std::set<std::wstring> styleNames;       // upper case: the text styles of the STYLE table
    ObjectSourceArena arena;

    bool r12() const { return version < 1012; }
    std::string_view text(const Span& s) const { return s.in(bytes); }
};

// The source of a drawing when it was read from a file into this very drawing.
inline const DrawingSource* sourceOf(const Database& db) {
    const auto* src = dynamic_cast<const DrawingSource*>(db.passthrough.get());
    return src && src->database == &db ? src : nullptr;
}

// The object's source when it came from `file` under its present handle.
inline const ObjectSource* sourceOf(const DbObject& object, const DrawingSource* file) {
    const ObjectSource* src = file ? file->recordOf(object) : nullptr;
    return src && src->handle == object.id().handle() ? src : nullptr;
}

}  // namespace host::dxf::detail
