#pragma once
// What the drawing models of each DXF object type, as tables: which subclass holds which group code
// and which field it fills. The reader and the writer walk the same tables. Internal to host/dxf.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "host/db/database.h"

namespace host::dxf::detail {

enum class FieldKind {
    Point,      // code, code+10, code+20 into a Point3d
    Component,  // one coordinate of a Point3d (the scale factors of a block reference)
    Real,
    Angle,      // degrees in the file, radians in the drawing
    Int,
    Int16,
    String,
    Name,       // a string that many objects share (a text's style)
    RealList,   // a repeated code, each a value of a list (a linetype's dashes), each starting a group
    // Codes the writer writes and the drawing does not hold:
    Kept,       // written as the file had it (flag bits the drawing does not model), else `fallbackText`
    Count,      // the number of values of the table's RealList
    Sum,        // the sum of their magnitudes
};

inline double& coordinate(Point3d& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }
inline double coordinate(const Point3d& p, int i) { return i == 0 ? p.x : i == 1 ? p.y : p.z; }

template <class G>
struct Field {
    int code;
    int section;  // index of the subclass that holds it; 0 is AcDbEntity
    FieldKind kind;
    Point3d G::*point = nullptr;  // Point, Component
    int component = 0;           // Component: 0 x, 1 y, 2 z
    double G::*real = nullptr;   // Real, Angle
    int G::*integer = nullptr;   // Int
    std::wstring G::*text = nullptr;  // String
    SharedName G::*name = nullptr;    // Name
    std::int16_t G::*int16 = nullptr;      // Int16
    std::vector<double> G::*list = nullptr;  // RealList
    bool optional = false;       // left out when it holds `fallback` / `fallbackText`
    double fallback = 0;
    const wchar_t* fallbackText = L"";
};

std::span<const Field<Line>> lineFields();
std::span<const Field<Arc>> arcFields();
std::span<const Field<Circle>> circleFields();
std::span<const Field<Text>> textFields();
std::span<const Field<BlockReference>> insertFields();

// The group code of an object's handle: 5, but 105 in a dimension style, whose 5 is the name of the
// arrow block in R12.
inline int handleCodeOf(std::string_view dxfType) { return dxfType == "DIMSTYLE" ? 105 : 5; }

// A record of the four tables the drawing models: its type (also its table's name), its subclass
// marker, its fields in the order they are written, and the codes of the group each value of a
// RealList starts (a dash's shape or text). The reader, the writer, the writer's classification of a
// changed record's codes and the fingerprint all take a record's codes from here.
template <class R>
struct RecordSchema {
    std::string_view dxfType;
    std::string_view marker;
    std::span<const Field<R>> fields;
    std::span<const int> groupMembers = {};
};

const RecordSchema<LayerRecord>& layerSchema();
const RecordSchema<LinetypeRecord>& linetypeSchema();
const RecordSchema<RegAppRecord>& regAppSchema();
const RecordSchema<BlockRecord>& blockRecordSchema();

// Calls f(record, schema) with the record as its own type; false for no modelled record.
template <class F>
bool withRecordSchema(const SymbolRecord& r, F&& f) {
    if (const auto* x = dynamic_cast<const LayerRecord*>(&r)) return f(*x, layerSchema()), true;
    if (const auto* x = dynamic_cast<const LinetypeRecord*>(&r)) return f(*x, linetypeSchema()), true;
    if (const auto* x = dynamic_cast<const RegAppRecord*>(&r)) return f(*x, regAppSchema()), true;
    if (const auto* x = dynamic_cast<const BlockRecord*>(&r)) return f(*x, blockRecordSchema()), true;
    return false;
}
// The same for a record about to be read: a new record of the type, when the type is modelled.
template <class F>
bool withNewRecord(std::string_view dxfType, F&& f) {
    if (dxfType == layerSchema().dxfType) return f(std::make_unique<LayerRecord>(), layerSchema()), true;
    if (dxfType == linetypeSchema().dxfType) return f(std::make_unique<LinetypeRecord>(), linetypeSchema()), true;
    if (dxfType == regAppSchema().dxfType) return f(std::make_unique<RegAppRecord>(), regAppSchema()), true;
    if (dxfType == blockRecordSchema().dxfType) return f(std::make_unique<BlockRecord>(), blockRecordSchema()), true;
    return false;
}

// What a group code of a record is to the writer of a changed record.
enum class Role { Modelled, Extra, GroupStart, GroupMember };
template <class R>
Role roleOf(const RecordSchema<R>& schema, int code) {
    for (const Field<R>& f : schema.fields)
        if (f.code == code) return f.kind == FieldKind::RealList ? Role::GroupStart : Role::Modelled;
    for (int member : schema.groupMembers)
        if (member == code) return Role::GroupMember;
    return Role::Extra;
}

// How the writer of a changed object sorts its group codes, by the subclass marker they stand under:
// those the drawing models it writes from the object's fields, the rest it keeps as the file had them.
using Classify = std::function<Role(std::string_view marker, int code)>;
Classify classifierOf(const Geometry& g);
Classify dictionaryClassifier();
Classify xrecordClassifier();

// Subclass markers of an entity type, AcDbEntity first; empty for types the drawing does not model.
std::span<const std::string_view> entityMarkers(std::string_view dxfType);
std::span<const std::string_view> markersOf(const Geometry& g);

// The field of a table that a group code fills (a point's field also takes its y and z codes), or null.
template <class G>
const Field<G>* fieldFor(std::span<const Field<G>> fields, int code) {
    for (const Field<G>& f : fields) {
        if (f.code == code) return &f;
        if (f.kind == FieldKind::Point && (code == f.code + 10 || code == f.code + 20)) return &f;
    }
    return nullptr;
}

// The same as a look-up table over the small group codes, which every entity read goes through.
template <class G>
class FieldIndex {
public:
    explicit FieldIndex(std::span<const Field<G>> fields) : fields_(fields) {
        for (int code = 0; code < kCodes; ++code) {
            const Field<G>* f = fieldFor(fields, code);
            index_[code] = f ? static_cast<signed char>(f - fields.data()) : -1;
        }
    }
    const Field<G>* operator[](int code) const {
        if (code < 0 || code >= kCodes) return nullptr;
        return index_[code] < 0 ? nullptr : &fields_[static_cast<std::size_t>(index_[code])];
    }

private:
    static constexpr int kCodes = 100;
    std::span<const Field<G>> fields_;
    signed char index_[kCodes];
};

// Fingerprints of the modelled fields, to tell an object changed since reading from one that is not.
std::uint64_t fingerprint(const Entity& e);
std::uint64_t fingerprint(const DbObject& o);  // any object, entities by the overload above

}  // namespace host::dxf::detail
