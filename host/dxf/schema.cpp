/*
 * Holds the group-code tables for each modelled entity and table record, the subclass markers
 * written for each entity type, the classifiers that decide which of a changed object's group
 * codes the drawing models, and the 64-bit fingerprints of an object's modelled state. The same
 * `Field` tables feed both `fieldClassifier` (through `fieldFor`) and `addFields`. Adding,
 * removing or retyping an entry therefore changes what counts as modelled and what is hashed, both
 * at once. Polylines, other entities, dictionaries and xrecords have no tables. Their classifiers
 * and fingerprints are written out by hand below, so they must be kept in step with the readers
 * and writers by hand.
 */
#include "host/dxf/schema.h"

#include "host/db/overloaded.h"
#include "host/dxf/source.h"
#include "host/dxf/tags.h"

#include <bit>
#include <cstring>

namespace host::dxf::detail {

namespace {

using K = FieldKind;

// Each entry ties a group code to one member of the geometry. `kind` selects which member-pointer
// slot is set, and `addFields` hashes the entries in the order listed here.
constexpr Field<Line> kLine[] = {
    {.code = 10, .section = 1, .kind = K::Point, .point = &Line::start},
    {.code = 11, .section = 1, .kind = K::Point, .point = &Line::end},
};

constexpr Field<Circle> kCircle[] = {
    {.code = 10, .section = 1, .kind = K::Point, .point = &Circle::center},
    {.code = 40, .section = 1, .kind = K::Real, .real = &Circle::radius},
};

// The arc repeats the circle's centre and radius, then adds its two angles as `Angle` fields,
// which are hashed as plain reals.
constexpr Field<Arc> kArc[] = {
    {.code = 10, .section = 1, .kind = K::Point, .point = &Arc::center},
    {.code = 40, .section = 1, .kind = K::Real, .real = &Arc::radius},
    {.code = 50, .section = 2, .kind = K::Angle, .real = &Arc::startAngle},
    {.code = 51, .section = 2, .kind = K::Angle, .real = &Arc::endAngle},
};

// Optional entries carry a `fallback` or `fallbackText`, such as a width factor of 1 and the
// "Standard" style. Without `.fallback` the numeric fallback is the designated initializer's
// default.
constexpr Field<Text> kText[] = {
    {.code = 10, .section = 1, .kind = K::Point, .point = &Text::position},
    {.code = 40, .section = 1, .kind = K::Real, .real = &Text::height},
    {.code = 1, .section = 1, .kind = K::String, .text = &Text::value},
    {.code = 50, .section = 1, .kind = K::Angle, .real = &Text::rotation, .optional = true},
    {.code = 41, .section = 1, .kind = K::Real, .real = &Text::widthFactor, .optional = true, .fallback = 1},
    {.code = 7, .section = 1, .kind = K::Name, .name = &Text::style, .optional = true, .fallbackText = L"Standard"},
    {.code = 72, .section = 1, .kind = K::Int, .integer = &Text::horizontalAlignment, .optional = true},
    {.code = 11, .section = 1, .kind = K::Point, .point = &Text::alignmentPoint, .optional = true},
    {.code = 73, .section = 2, .kind = K::Int, .integer = &Text::verticalAlignment, .optional = true},
};

// Codes 41, 42 and 43 all point at `scale`, and each selects one coordinate through `component`
// (0, 1, 2). `addFields` hashes each one through `coordinate`, so the scale enters the hash
// component by component.
constexpr Field<BlockReference> kInsert[] = {
    {.code = 2, .section = 1, .kind = K::String, .text = &BlockReference::blockName},
    {.code = 10, .section = 1, .kind = K::Point, .point = &BlockReference::position},
    {.code = 41, .section = 1, .kind = K::Component, .point = &BlockReference::scale, .component = 0, .optional = true, .fallback = 1},
    {.code = 42, .section = 1, .kind = K::Component, .point = &BlockReference::scale, .component = 1, .optional = true, .fallback = 1},
    {.code = 43, .section = 1, .kind = K::Component, .point = &BlockReference::scale, .component = 2, .optional = true, .fallback = 1},
    {.code = 50, .section = 1, .kind = K::Angle, .real = &BlockReference::rotation, .optional = true},
};

// The records of the modelled tables. The flags of a linetype and an application, and a linetype's
// alignment, keep the file's bits; a linetype's dash count and length follow from its dashes.
constexpr Field<LayerRecord> kLayer[] = {
    {.code = 2, .section = 1, .kind = K::String, .text = &LayerRecord::name},
    {.code = 70, .section = 1, .kind = K::Int16, .int16 = &LayerRecord::flags},
    {.code = 62, .section = 1, .kind = K::Int16, .int16 = &LayerRecord::color},
    {.code = 6, .section = 1, .kind = K::String, .text = &LayerRecord::linetype},
};
// The `Kept`, `Count` and `Sum` entries give this table its codes 70, 72, 73 and 40 but are
// skipped by `addFields`. Only the name, description and pattern list reach the fingerprint.
constexpr Field<LinetypeRecord> kLinetype[] = {
    {.code = 2, .section = 1, .kind = K::String, .text = &LinetypeRecord::name},
    {.code = 70, .section = 1, .kind = K::Kept, .fallbackText = L"0"},
    {.code = 3, .section = 1, .kind = K::String, .text = &LinetypeRecord::description},
    {.code = 72, .section = 1, .kind = K::Kept, .fallbackText = L"65"},
    {.code = 73, .section = 1, .kind = K::Count},
    {.code = 40, .section = 1, .kind = K::Sum},
    {.code = 49, .section = 1, .kind = K::RealList, .list = &LinetypeRecord::pattern},
};
// Passed only to the linetype schema; the other three schemas are built without such a list.
constexpr int kDashMembers[] = {74, 75, 340, 46, 50, 44, 45, 9};
constexpr Field<RegAppRecord> kRegApp[] = {
    {.code = 2, .section = 1, .kind = K::String, .text = &RegAppRecord::name},
    {.code = 70, .section = 1, .kind = K::Kept, .fallbackText = L"0"},
};
constexpr Field<BlockRecord> kBlockRecord[] = {
    {.code = 2, .section = 1, .kind = K::String, .text = &BlockRecord::name},
};
// Each schema pairs the record's type name and subclass marker with its field table.
// `withRecordSchema` in `fingerprint` hands one of these to `addFields`.
constexpr RecordSchema<LayerRecord> kLayerSchema{"LAYER", "AcDbLayerTableRecord", kLayer};
constexpr RecordSchema<LinetypeRecord> kLinetypeSchema{"LTYPE", "AcDbLinetypeTableRecord", kLinetype, kDashMembers};
constexpr RecordSchema<RegAppRecord> kRegAppSchema{"APPID", "AcDbRegAppTableRecord", kRegApp};
constexpr RecordSchema<BlockRecord> kBlockRecordSchema{"BLOCK_RECORD", "AcDbBlockTableRecord", kBlockRecord};

// Markers are listed in the order the subclasses nest. For example, an arc goes through
// `AcDbCircle` before `AcDbArc`, and every list begins with `AcDbEntity`.
constexpr std::string_view kLineMarkers[] = {"AcDbEntity", "AcDbLine"};
constexpr std::string_view kArcMarkers[] = {"AcDbEntity", "AcDbCircle", "AcDbArc"};
constexpr std::string_view kCircleMarkers[] = {"AcDbEntity", "AcDbCircle"};
constexpr std::string_view kTextMarkers[] = {"AcDbEntity", "AcDbText", "AcDbText"};
constexpr std::string_view kInsertMarkers[] = {"AcDbEntity", "AcDbBlockReference"};
constexpr std::string_view kLwPolylineMarkers[] = {"AcDbEntity", "AcDbPolyline"};
constexpr std::string_view kPolylineMarkers[] = {"AcDbEntity", "AcDb2dPolyline"};
constexpr std::string_view kOtherMarkers[] = {"AcDbEntity"};

// A hash over the words of the modelled fields; 64 bits make a false "unchanged" negligible.
class Hasher {
public:
    // Xor the word in, multiply by an odd 64-bit constant, then fold the high bits down. Because
    // of this, the result depends on the order of the words as well as on the words themselves.
    void add(std::uint64_t w) {
        h_ = (h_ ^ w) * 0x9E3779B97F4A7C15ull;
        h_ ^= h_ >> 29;
    }
    // The raw bits are hashed, so 0.0 and -0.0 give different fingerprints even though they
    // compare equal.
    void add(double d) { add(std::bit_cast<std::uint64_t>(d)); }
    // The int is sign-extended first, so -1 is added as the all-ones word rather than as
    // 0xFFFFFFFF.
    void add(int i) { add(static_cast<std::uint64_t>(static_cast<std::int64_t>(i))); }
    void add(const Point3d& p) {
        add(p.x);
        add(p.y);
        add(p.z);
    }
    // The length goes in before the characters, so the pair "ab" then "c" hashes differently from
    // "a" then "bc".
    void add(std::wstring_view s) {
        add(static_cast<std::uint64_t>(s.size()));
        for (wchar_t c : s) add(static_cast<std::uint64_t>(c));
    }
    void add(ObjectId id) { add(id.handle()); }
    // The code and the variant's index both precede the value, so an int16 5 and an int32 5 under
    // one code differ. A `monostate` adds nothing beyond its index.
    void add(const TypedValue& v) {
        add(v.code());
        add(static_cast<int>(v.value().index()));
        std::visit(
            [this](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::monostate>) return;
                else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>) add(static_cast<int>(x));
                else if constexpr (std::is_same_v<T, std::wstring>) add(std::wstring_view(x));
                else add(x);
            },
            v.value());
    }
    // The chain's size is hashed first, so a shorter chain that is a prefix of a longer one hashes
    // differently.
    void add(const ValueChain& chain) {
        add(static_cast<std::uint64_t>(chain.size()));
        for (const TypedValue& v : chain) add(v);
    }
    std::uint64_t value() const { return h_; }

private:
    // The starting value, changed by every `add`; an object with no words still hashes to this
    // seed after its leading `add` calls.
    std::uint64_t h_ = 0xCBF29CE484222325ull;
};

// Hashes one geometry's modelled members by walking its field table, so what is fingerprinted
// follows the same table that decides what is modelled.
template <class G>
void addFields(Hasher& h, const G& g, std::span<const Field<G>> fields) {
    for (const Field<G>& f : fields) {
        switch (f.kind) {
        case K::Point: h.add(g.*f.point); break;
        case K::Component: h.add(coordinate(g.*f.point, f.component)); break;
        case K::Real:
        case K::Angle: h.add(g.*f.real); break;
        case K::Int: h.add(g.*f.integer); break;
        case K::Int16: h.add(static_cast<int>(g.*f.int16)); break;
        case K::String: h.add(std::wstring_view(g.*f.text)); break;
        case K::Name: h.add(std::wstring_view(g.*f.name)); break;
        case K::RealList:
            // The count precedes the dashes so that patterns of different lengths stay apart.
            h.add(static_cast<std::uint64_t>((g.*f.list).size()));
            for (double d : g.*f.list) h.add(d);
            break;
        case K::Kept:
        case K::Count:
        case K::Sum: break;  // not the drawing's
        }
    }
}

}  // namespace

std::span<const Field<Line>> lineFields() { return kLine; }
const RecordSchema<LayerRecord>& layerSchema() { return kLayerSchema; }
const RecordSchema<LinetypeRecord>& linetypeSchema() { return kLinetypeSchema; }
const RecordSchema<RegAppRecord>& regAppSchema() { return kRegAppSchema; }
const RecordSchema<BlockRecord>& blockRecordSchema() { return kBlockRecordSchema; }
std::span<const Field<Arc>> arcFields() { return kArc; }
std::span<const Field<Circle>> circleFields() { return kCircle; }
std::span<const Field<Text>> textFields() { return kText; }
std::span<const Field<BlockReference>> insertFields() { return kInsert; }

// Matches are exact and case-sensitive. Any other type name, including one in lower case, gets
// `AcDbEntity` alone.
std::span<const std::string_view> entityMarkers(std::string_view dxfType) {
    if (dxfType == "LINE") return kLineMarkers;
    if (dxfType == "ARC") return kArcMarkers;
    if (dxfType == "CIRCLE") return kCircleMarkers;
    if (dxfType == "TEXT") return kTextMarkers;
    if (dxfType == "INSERT") return kInsertMarkers;
    if (dxfType == "LWPOLYLINE") return kLwPolylineMarkers;
    if (dxfType == "POLYLINE") return kPolylineMarkers;
    return kOtherMarkers;
}

// Relies on the order of `Geometry`'s alternatives: Line, Arc, Circle, Polyline, Text,
// BlockReference. Reordering the variant would silently pair the wrong markers here.
std::span<const std::string_view> markersOf(const Geometry& g) {
    switch (g.index()) {
    case 0: return kLineMarkers;
    case 1: return kArcMarkers;
    case 2: return kCircleMarkers;
    case 3: return g.get<Polyline>().legacy2d ? std::span<const std::string_view>(kPolylineMarkers)
                                                  : std::span<const std::string_view>(kLwPolylineMarkers);
    case 4: return kTextMarkers;
    case 5: return kInsertMarkers;
    default: return kOtherMarkers;
    }
}

// ---- classification of a changed object's group codes -------------------------------------------

namespace {

// The entity header's codes the drawing models: layer, linetype, colour, paper space.
bool entityHeaderCode(std::string_view marker, int code) {
    // An empty marker also counts as the header, which covers codes read before any subclass
    // marker. Only codes 8, 6, 62 and 67 qualify.
    return (marker.empty() || equalsNoCaseAscii(marker, "AcDbEntity")) && (code == 8 || code == 6 || code == 62 || code == 67);
}

template <class G>
Classify fieldClassifier(std::span<const Field<G>> fields) {
    // For a line, code 10 under `AcDbLine` is `Modelled` through `fieldFor`. The same code 10
    // under `AcDbEntity` is `Extra`, since field codes belong to the subclass data.
    return [fields](std::string_view marker, int code) {
        if (entityHeaderCode(marker, code)) return Role::Modelled;
        if (!equalsNoCaseAscii(marker, "AcDbEntity") && fieldFor(fields, code)) return Role::Modelled;
        return Role::Extra;
    };
}

// The older polyline holds its vertices as entities of their own: only its own fields are modelled.
Role legacyPolylineRole(std::string_view marker, int code) {
    if (entityHeaderCode(marker, code)) return Role::Modelled;
    // Only the polyline's own point (10, 20, 30) and codes 70 and 66 are modelled. Everything the
    // vertex entities carry falls outside this classifier.
    if (!equalsNoCaseAscii(marker, "AcDbEntity") && (code == 10 || code == 20 || code == 30 || code == 70 || code == 66))
        return Role::Modelled;
    return Role::Extra;
}

// A light polyline: each vertex starts at its 10 and takes its 91 along.
Role lightPolylineRole(std::string_view marker, int code) {
    if (entityHeaderCode(marker, code)) return Role::Modelled;
    // Under the entity marker, any code the header check did not accept is kept as `Extra`.
    if (equalsNoCaseAscii(marker, "AcDbEntity")) return Role::Extra;
    // The codes 10, 20, 91, 10, 20 classify as GroupStart, Modelled, GroupMember, GroupStart,
    // Modelled. A 91 belongs to the vertex that the last 10 started.
    switch (code) {
    case 10: return Role::GroupStart;
    case 90: case 70: case 38: case 43: case 20: case 40: case 41: case 42: return Role::Modelled;
    case 91: return Role::GroupMember;
    default: return Role::Extra;
    }
}

}  // namespace

// Each table-driven type builds its classifier from the same table `fingerprint` hashes. The two
// polyline functions are plain functions converted to `Classify`.
Classify classifierOf(const Geometry& g) {
    return g.visit(Overloaded{
        [](const Line&) { return fieldClassifier(lineFields()); },
        [](const Arc&) { return fieldClassifier(arcFields()); },
        [](const Circle&) { return fieldClassifier(circleFields()); },
        [](const Text&) { return fieldClassifier(textFields()); },
        [](const BlockReference&) { return fieldClassifier(insertFields()); },
        [](const OtherEntity&) -> Classify {
            return [](std::string_view marker, int code) { return entityHeaderCode(marker, code) ? Role::Modelled : Role::Extra; };
        },
        [](const Polyline& p) -> Classify { return p.legacy2d ? legacyPolylineRole : lightPolylineRole; },
    });
}

// The marker is ignored: codes 3, 350 and 360 are modelled wherever they appear.
Classify dictionaryClassifier() {
    return [](std::string_view, int code) { return code == 3 || code == 350 || code == 360 ? Role::Modelled : Role::Extra; };
}

// The code is ignored: every tag under the `AcDbXrecord` marker is modelled, and every other tag
// is extra.
Classify xrecordClassifier() {
    return [](std::string_view marker, int) { return equalsNoCaseAscii(marker, "AcDbXrecord") ? Role::Modelled : Role::Extra; };
}

// ---- fingerprints --------------------------------------------------------------------------------

std::uint64_t fingerprint(const Entity& e) {
    // The variant index goes in first, so two geometries of different types with equal words still
    // differ.
    Hasher h;
    h.add(static_cast<int>(e.geometry.index()));
    e.geometry.visit([&h](const auto& g) {
        using G = std::decay_t<decltype(g)>;
        if constexpr (std::is_same_v<G, Line>) addFields<Line>(h, g, kLine);
        else if constexpr (std::is_same_v<G, Arc>) addFields<Arc>(h, g, kArc);
        else if constexpr (std::is_same_v<G, Circle>) addFields<Circle>(h, g, kCircle);
        else if constexpr (std::is_same_v<G, Text>) addFields<Text>(h, g, kText);
        else if constexpr (std::is_same_v<G, BlockReference>) addFields<BlockReference>(h, g, kInsert);
        else if constexpr (std::is_same_v<G, OtherEntity>) h.add(std::wstring_view(g.dxfType));
        else {
            // `closed` is bit 0 and `legacy2d` is bit 1; a closed legacy polyline adds 3.
            h.add(static_cast<int>(g.closed) | static_cast<int>(g.legacy2d) << 1);
            h.add(g.elevation);
            // The constant width is hashed, then each vertex's own start and end widths from
            // `at(i)`.
            h.add(g.widths.constant());
            h.add(static_cast<std::uint64_t>(g.vertices.size()));
            for (std::size_t i = 0; i < g.vertices.size(); ++i) {
                h.add(g.vertices[i].point);
                h.add(g.vertices[i].bulge);
                h.add(g.widths.at(i).start);
                h.add(g.widths.at(i).end);
            }
        }
    });
    // The properties shared by all entities come after the geometry. Xdata is hashed as a count,
    // then each application's name and its value chain.
    h.add(std::wstring_view(e.layer));
    h.add(static_cast<int>(e.color));
    h.add(std::wstring_view(e.linetype));
    h.add(e.extensionDictionary);
    h.add(static_cast<std::uint64_t>(e.xdata.size()));
    for (const XDataEntry& x : e.xdata) {
        h.add(std::wstring_view(x.application));
        h.add(x.values);
    }
    return h.value();
}

std::uint64_t fingerprint(const DbObject& o) {
    // Entities use the entity overload, which hashes the geometry index instead of `type()`.
    if (const auto* e = dynamic_cast<const Entity*>(&o)) return fingerprint(*e);
    Hasher h;
    // For a non-entity the type and extension dictionary always go in; the branches below add
    // whatever its class models.
    h.add(static_cast<int>(o.type()));
    h.add(o.extensionDictionary);
    if (const auto* r = dynamic_cast<const SymbolRecord*>(&o)) {
        // `withRecordSchema` supplies the schema matching the record's own type, so each record is
        // hashed by the table of its kind.
        withRecordSchema(*r, [&h](const auto& record, const auto& schema) { addFields(h, record, schema.fields); });
        // The base point is the BLOCK's, and fingerprinted with it.
        if (const auto* block = dynamic_cast<const BlockRecord*>(&o)) h.add(block->basePoint);
    } else if (const auto* dict = dynamic_cast<const Dictionary*>(&o)) {
        // Entries are hashed in their stored order, so the same names and ids in another order
        // give a different fingerprint.
        h.add(static_cast<std::uint64_t>(dict->entries().size()));
        for (const Dictionary::Entry& entry : dict->entries()) {
            h.add(std::wstring_view(entry.name));
            h.add(entry.id);
        }
    } else if (const auto* xrec = dynamic_cast<const Xrecord*>(&o)) {
        // All of the xrecord's data chain is hashed, matching `xrecordClassifier`, which models
        // every tag under `AcDbXrecord`.
        h.add(xrec->data);
    }
    return h.value();
}

}  // namespace host::dxf::detail
