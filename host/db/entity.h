#pragma once
// Drawing objects: the common object header, entities with their geometry and extended data,
// dictionaries and xrecords.

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/db/geometry.h"
#include "host/db/object_id.h"
#include "host/db/shared_name.h"
#include "host/db/typed_value.h"

namespace host {

class DbObject;

// Data that a file format carried for an object and the drawing does not model, kept so that writing
// the drawing back loses nothing. The database never looks inside.
struct Passthrough {
    virtual ~Passthrough() = default;
    // Called whenever the object carrying it is opened for a change, before the change: the first call
    // still sees the object as it was read.
    virtual void beforeChange(const DbObject& object) const { (void)object; }
};

enum class ObjectType { Entity, Dictionary, Xrecord, Layer, Linetype, RegApp, BlockRecord };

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
    std::shared_ptr<const Passthrough> passthrough;

private:
    friend class Database;
    ObjectType type_;
    ObjectId id_;
    ObjectId owner_;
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
    double startWidth = 0, endWidth = 0;
};

struct Polyline {
    std::vector<PolylineVertex> vertices;
    bool closed = false;
    bool legacy2d = false;  // the older two-dimensional polyline with separate vertex entities
    double elevation = 0;
    double constantWidth = 0;

    int segmentCount() const;
};

struct Text {
    Point3d position;
    Point3d alignmentPoint;
    double height = 2.5;
    double rotation = 0;  // radians
    double widthFactor = 1;
    std::wstring value;
    std::wstring style = L"Standard";
    int horizontalAlignment = 0;
    int verticalAlignment = 0;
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

using Geometry = std::variant<Line, Arc, Circle, Polyline, Text, BlockReference, OtherEntity>;

// Extended data of one registered application: the values after its 1001 name, in order.
struct XDataEntry {
    std::wstring application;
    ValueChain values;
};

// Case-insensitive comparison for the names the host treats so: applications, layers, keys.
bool equalsNoCase(std::wstring_view a, std::wstring_view b);
std::wstring toUpper(std::wstring_view text);

class Entity : public DbObject {
public:
    Entity() : DbObject(ObjectType::Entity) {}
    explicit Entity(Geometry g) : DbObject(ObjectType::Entity), geometry(std::move(g)) {}

    Geometry geometry;
    SharedName layer = defaultLayer();
    std::int16_t color = 256;  // colour index; 256 by layer, 0 by block
    SharedName linetype = defaultLinetype();
    std::vector<XDataEntry> xdata;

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
