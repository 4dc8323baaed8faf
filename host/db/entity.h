#pragma once
// Drawing objects: the common object header, entities with their geometry and extended data,
// dictionaries and xrecords.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <type_traits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/db/box.h"
#include "host/db/geometry.h"
#include "host/db/object_id.h"
#include "host/db/shared_name.h"
#include "host/db/typed_value.h"

namespace host {

class DbObject;

// Data that a file format carried for a drawing and the drawing does not model, kept so that writing
// it back loses nothing. The database never looks inside; objects carry the format's tag for what it
// keeps of each (`DbObject::passthroughTag`).
struct Passthrough {
    virtual ~Passthrough() = default;
    // Called whenever an object of the drawing is opened for a change, erased or unerased, before the
    // change: the first call still sees the object as it was read.
    virtual void beforeChange(const DbObject& object) const { (void)object; }
};

enum class ObjectType : std::uint8_t { Entity, Dictionary, Xrecord, Layer, Linetype, RegApp, BlockRecord };

class DbObject {
public:
    explicit DbObject(ObjectType type) : type_(type) {}
    virtual ~DbObject() = default;
    DbObject(const DbObject&) = default;
    DbObject& operator=(const DbObject&) = default;

    ObjectType type() const { return type_; }
    ObjectId id() const { return id_; }
    ObjectId owner() const { return owner_; }
    bool isErased() const { return erased_; }

    ObjectId extensionDictionary;
    // The drawing's passthrough's mark on the object (0: none), copied with it; the database never
    // reads it. One number rather than a pointer: a drawing holds a million objects, and a copy may
    // outlive the drawing it came from.
    std::uint64_t passthroughTag = 0;

private:
    friend class Database;
    ObjectId id_;
    ObjectId owner_;
    // Last, so that a derived object's small members fill the padding after them.
    ObjectType type_;
    bool erased_ = false;
};

// ---- entity geometry -------------------------------------------------------------------------

struct Line {
    Point3d start, end;
};

struct Arc {
    Point3d center;
    double radius = 0;
    double startAngle = 0;  // radians, counter-clockwise
    double endAngle = 0;
};

struct Circle {
    Point3d center;
    double radius = 0;
};

struct PolylineVertex {
    Point3d point;
    double bulge = 0;  // of the segment that starts here
};

// The start and end width of a polyline's segment.
struct SegmentWidths {
    double start = 0, end = 0;

    bool operator==(const SegmentWidths&) const = default;
};

// A polyline's widths: one for every segment, and a start and an end width for the segment at each
// vertex. Nearly every polyline has none at all, and its widths then take one null pointer; the
// vertices, a million polylines' worth, hold only their points and bulges.
class PolylineWidths {
public:
    double constant() const { return values_ ? values_->constant : 0; }
    void setConstant(double width) {
        if (width != 0 || values_) values_.make().constant = width;
    }
    // The widths of the segment that starts at a vertex; 0 and 0 where none was set.
    SegmentWidths at(std::size_t vertex) const {
        return values_ && vertex < values_->atVertex.size() ? values_->atVertex[vertex] : SegmentWidths{};
    }
    void set(std::size_t vertex, SegmentWidths widths) {
        if (widths == SegmentWidths{} && at(vertex) == SegmentWidths{}) return;
        std::vector<SegmentWidths>& atVertex = values_.make().atVertex;
        if (vertex >= atVertex.size()) atVertex.resize(vertex + 1);
        atVertex[vertex] = widths;
    }

private:
    struct Values {
        double constant = 0;
        std::vector<SegmentWidths> atVertex;  // up to the last vertex that has widths
    };
    OptionalBox<Values> values_;
};

struct Polyline {
    std::vector<PolylineVertex> vertices;
    PolylineWidths widths;
    double elevation = 0;
    bool closed = false;
    bool legacy2d = false;  // the older two-dimensional polyline with separate vertex entities

    int segmentCount() const;
};

struct Text {
    Point3d position;
    Point3d alignmentPoint;
    double height = 2.5;
    double rotation = 0;  // radians
    double widthFactor = 1;
    std::wstring value;
    SharedName style = defaultStyle();
    int horizontalAlignment = 0;
    int verticalAlignment = 0;

    static const SharedName& defaultStyle();  // "Standard"
};

struct BlockReference {
    std::wstring blockName;
    Point3d position;
    Point3d scale{1, 1, 1};
    double rotation = 0;  // radians
};

// An entity of a kind the host does not model (kept whole in its passthrough); its bounds are unknown.
struct OtherEntity {
    std::wstring dxfType;
};

// The shape of an entity. Ask for a kind by its own type (`is<Text>()`, `getIf<Text>()`, `visit`):
// how a kind is stored is the geometry's business.
class Geometry : public std::variant<Line, Arc, Circle, Polyline, Boxed<Text>, Boxed<BlockReference>, OtherEntity> {
public:
    using variant::variant;
    using variant::operator=;

private:
    template <class T>
    using Stored = std::conditional_t<std::is_same_v<T, Text> || std::is_same_v<T, BlockReference>, Boxed<T>, T>;
    template <class T>
    static T& unboxed(T& value) {
        return value;
    }
    template <class T>
    static T& unboxed(Boxed<T>& value) {
        return *value;
    }
    template <class T>
    static const T& unboxed(const Boxed<T>& value) {
        return *value;
    }

public:
    template <class T>
    bool is() const {
        return std::holds_alternative<Stored<T>>(*this);
    }
    template <class T>
    const T* getIf() const {
        const auto* stored = std::get_if<Stored<T>>(this);
        return stored ? &unboxed(*stored) : nullptr;
    }
    template <class T>
    T* getIf() {
        auto* stored = std::get_if<Stored<T>>(this);
        return stored ? &unboxed(*stored) : nullptr;
    }
    template <class T>
    const T& get() const {
        return unboxed(std::get<Stored<T>>(*this));
    }
    template <class T>
    T& get() {
        return unboxed(std::get<Stored<T>>(*this));
    }
    // Makes the geometry a new T and returns it.
    template <class T>
    T& emplace() {
        return unboxed(variant::template emplace<Stored<T>>());
    }
    // Calls f with the geometry as its own kind (a Text, never its box).
    template <class F>
    decltype(auto) visit(F&& f) const {
        return std::visit([&](const auto& stored) -> decltype(auto) { return f(unboxed(stored)); },
                          static_cast<const variant&>(*this));
    }
    template <class F>
    decltype(auto) visit(F&& f) {
        return std::visit([&](auto& stored) -> decltype(auto) { return f(unboxed(stored)); }, static_cast<variant&>(*this));
    }
};

// Extended data of one registered application: the values after its 1001 name, in order.
struct XDataEntry {
    SharedName application;
    ValueChain values;
};

// The extended data of an entity, by application. Most entities carry none: the list takes one
// pointer until they do.
class XDataList {
public:
    XDataList() = default;
    XDataList(std::initializer_list<XDataEntry> entries) {
        if (entries.size()) entries_.make() = entries;
    }

    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }
    const XDataEntry* begin() const { return entries_ ? entries_->data() : nullptr; }
    const XDataEntry* end() const { return begin() + size(); }
    XDataEntry* begin() { return entries_ ? entries_->data() : nullptr; }
    XDataEntry* end() { return begin() + size(); }
    const XDataEntry& operator[](std::size_t i) const { return (*entries_)[i]; }
    XDataEntry& operator[](std::size_t i) { return (*entries_)[i]; }

    void push_back(XDataEntry entry) { entries_.make().push_back(std::move(entry)); }
    // Removes the entries pred holds for; how many.
    template <class Pred>
    std::size_t eraseIf(Pred pred) {
        if (!entries_) return 0;
        const std::size_t removed = std::erase_if(*entries_, pred);
        if (entries_->empty()) entries_.reset();
        return removed;
    }
    void clear() { entries_.reset(); }

private:
    OptionalBox<std::vector<XDataEntry>> entries_;
};

// Case-insensitive comparison for the names the host treats so: applications, layers, keys.
bool equalsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring toUpper(std::wstring_view text);

class Entity : public DbObject {
public:
    Entity() : DbObject(ObjectType::Entity) {}
    explicit Entity(Geometry g) : DbObject(ObjectType::Entity), geometry(std::move(g)) {}

    std::int16_t color = 256;  // colour index; 256 by layer, 0 by block
    SharedName layer = defaultLayer();
    SharedName linetype = defaultLinetype();
    XDataList xdata;
    Geometry geometry;

    static const SharedName& defaultLayer();     // "0"
    static const SharedName& defaultLinetype();  // "ByLayer"

    // The host's class name ("AcDbLine", "AcDbPolyline", "AcDb2dPolyline", ...) and drawing-file type.
    std::wstring className() const;
    std::wstring dxfType() const;

    const ValueChain* xdataOf(std::wstring_view application) const;
    void setXData(std::wstring_view application, ValueChain values);
    bool removeXData(std::wstring_view application);

    // Extents in the XY plane; empty for entities of unknown shape.
    Box2d bounds() const;
    // The point of the entity nearest p (lines, arcs, circles, polylines with bulges; the insertion
    // point of texts and block references); nothing for entities of unknown shape.
    std::optional<Point3d> closestPointTo(const Point3d& p) const;
    // Whether the entity passes through or lies inside the window.
    bool crossesWindow(const Box2d& window) const;
};

class Xrecord : public DbObject {
public:
    Xrecord() : DbObject(ObjectType::Xrecord) {}
    ValueChain data;
};

class Dictionary : public DbObject {
public:
    struct Entry {
        std::wstring name;
        ObjectId id;
    };

    Dictionary() : DbObject(ObjectType::Dictionary) {}

    ObjectId find(std::wstring_view name) const;  // case-insensitive
    const std::vector<Entry>& entries() const { return entries_; }
    // Sets name to id (replacing an entry of the same name); the caller owns what the old id named.
    void set(std::wstring_view name, ObjectId id);
    ObjectId remove(std::wstring_view name);  // the id the entry named, or null

    bool hardOwner = true;  // entries are owned (erasing the dictionary erases them)

private:
    std::vector<Entry> entries_;
};

}  // namespace host
