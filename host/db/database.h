#pragma once
// The drawing database: every object by its handle, the symbol tables, the named object
// dictionary, the header variables, and the indexes that interactive queries go through.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "host/db/entity.h"
#include "host/db/entity_pool.h"
#include "host/db/handle_table.h"
#include "host/db/large_blocks.h"
#include "host/db/spatial_index.h"
#include "host/db/tables.h"
#include "host/db/variables.h"

namespace host {

class Database;

// Write access to one entity, in the host's open-for-write manner: the entity leaves the indexes when
// opened and re-enters them, with its new extents and extended data, when the writer closes.
class EntityWriter {
public:
    EntityWriter() = default;
    EntityWriter(EntityWriter&& other) noexcept;
    EntityWriter& operator=(EntityWriter&& other) noexcept;
    ~EntityWriter() { close(); }

    explicit operator bool() const { return entity_ != nullptr; }
    Entity* operator->() const { return entity_; }
    Entity& operator*() const { return *entity_; }
    void close();

private:
    friend class Database;
    EntityWriter(Database* db, Entity* entity) : db_(db), entity_(entity) {}
    Database* db_ = nullptr;
    Entity* entity_ = nullptr;
};

struct NearestEntity {
    ObjectId id;
    Point3d point;    // closest point on the entity
    double distance;  // in the XY plane
};

enum class SymbolTable { Layer, Linetype, RegApp, BlockRecord };

class Database {
public:
    // A new drawing with what every drawing holds: layer "0", the linetypes ByBlock, ByLayer and
    // Continuous, the application "ACAD", model and paper space and the named object dictionary.
    Database();
    struct Bare {};
    // Nothing at all, for a file reader that brings its own objects and then calls addStandardObjects.
    explicit Database(Bare);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void addStandardObjects();  // adds whatever of the standard set is missing

    // ---- objects -----------------------------------------------------------------------------
    const DbObject* object(ObjectId id, bool includeErased = false) const;
    template <class T>
    const T* get(ObjectId id) const {
        return dynamic_cast<const T*>(object(id));
    }
    // Write access to objects that no index covers (dictionaries, xrecords, table records).
    template <class T>
    T* getForWrite(ObjectId id) {
        static_assert(!std::is_base_of_v<Entity, T>, "entities are written through openEntity");
        touch();
        return dynamic_cast<T*>(mutableObject(id));
    }

    // Adds an object under its owner and gives it the next handle (or `handle` when not 0, for a file
    // reader; null when that handle is taken). Entities go through addEntity.
    ObjectId addObject(std::unique_ptr<DbObject> object, ObjectId owner, std::uint64_t handle = 0);
    // Erasing keeps the object and its handle, so that it can be unerased; readers skip it.
    bool erase(ObjectId id);
    bool unerase(ObjectId id);
    // Every live object, in handle order.
    void forEachObject(const std::function<void(const DbObject&)>& visit) const;

    // ---- entities ----------------------------------------------------------------------------
    // Adds the entity to the block (model space by default), moved or copied into the drawing's pool.
    ObjectId addEntity(Entity&& entity, ObjectId block = {}, std::uint64_t handle = 0);
    ObjectId addEntity(const Entity& entity, ObjectId block = {}, std::uint64_t handle = 0);
    const Entity* entity(ObjectId id) const {
        const DbObject* o = object(id);  // every entity of a drawing is read through here: no dynamic_cast
        return o && o->type() == ObjectType::Entity ? static_cast<const Entity*>(o) : nullptr;
    }
    EntityWriter openEntity(ObjectId id);
    ObjectId modelSpace() const { return modelSpace_; }
    ObjectId paperSpace() const { return paperSpace_; }
    // The live entities of a block (model space by default), in drawing order.
    void forEachEntity(const std::function<void(const Entity&)>& visit, ObjectId block = {}) const;
    std::size_t modelSpaceEntityCount() const;

    // ---- indexed queries over the model space ------------------------------------------------
    std::vector<ObjectId> entitiesWithXData(std::wstring_view application) const;  // in handle order
    std::vector<ObjectId> entitiesCrossingWindow(const Box2d& window) const;       // in handle order
    // Every entity whose extents meet the window, by id with its extents, in no particular order and
    // with no exact test: what a view of the window must consider drawing, told before the entity is
    // looked up so that a view can pass over what is too small to show.
    void forEachExtentsMeeting(const Box2d& window, const std::function<void(ObjectId, const Box2d&)>& visit) const;
    // The entity whose closest point is nearest p, among those `accept` takes (all when empty);
    // ties keep the entity found first.
    std::optional<NearestEntity> nearestEntity(const Point3d& p,
                                               const std::function<bool(const Entity&)>& accept = {}) const;

    // ---- named objects -----------------------------------------------------------------------
    ObjectId namedObjectsDictionary() const { return namedObjects_; }
    void setNamedObjectsDictionary(ObjectId id) { namedObjects_ = id; }
    ObjectId dictionaryEntry(ObjectId dictionary, std::wstring_view name) const;
    // The dictionary under `name` in `parent`, created when missing; null when the name holds
    // something else.
    ObjectId ensureDictionary(ObjectId parent, std::wstring_view name);
    // Puts an xrecord holding exactly `data` under `name`, replacing what was there.
    ObjectId setXrecord(ObjectId dictionary, std::wstring_view name, ValueChain data);
    const ValueChain* xrecordData(ObjectId dictionary, std::wstring_view name) const;
    // Removes the entry and erases the object it owned (recursively for dictionaries).
    bool removeEntry(ObjectId dictionary, std::wstring_view name);
    // The entity's extension dictionary, created when missing.
    ObjectId ensureExtensionDictionary(ObjectId object);

    // ---- symbol tables -----------------------------------------------------------------------
    ObjectId findRecord(SymbolTable table, std::wstring_view name) const;
    const std::vector<ObjectId>& records(SymbolTable table) const;
    // Adds the record to its table (by its type); null when the name exists already.
    ObjectId addRecord(std::unique_ptr<SymbolRecord> record, std::uint64_t handle = 0);
    ObjectId registerApplication(std::wstring_view name);  // the existing record, or a new one
    ObjectId addLayer(std::wstring_view name, std::int16_t color = 7);
    ObjectId addBlock(std::wstring_view name, Point3d basePoint = {});

    // ---- variables and handles ---------------------------------------------------------------
    Variables& variables() { return variables_; }
    const Variables& variables() const { return variables_; }
    std::uint64_t handseed() const { return nextHandle_; }
    // Makes sure no new object takes `handle` or anything below it (handles the file used elsewhere).
    void reserveHandle(std::uint64_t handle);
    // Room for about this many objects, so that a file reader adding them does not rehash on the way.
    void reserve(std::size_t objects);

    // Counts every change; a file layer compares it to know whether a drawing was changed.
    std::uint64_t revision() const { return revision_; }

    // What a file format carried for the drawing and the host does not model; it hears of every change
    // to an object before it happens.
    std::shared_ptr<const Passthrough> passthrough;

private:
    friend class EntityWriter;
    DbObject* mutableObject(ObjectId id);
    // The handle a new object takes (`handle`, or the next one when 0); 0 when it is taken.
    std::uint64_t freeHandle(std::uint64_t handle) const;
    ObjectId insertObject(std::unique_ptr<DbObject> object, ObjectId owner, std::uint64_t handle);
    ObjectId list(DbObject& object, ObjectId owner, std::uint64_t handle);
    void indexEntity(const Entity& e);
    void unindexEntity(const Entity& e);
    bool isIndexed(const Entity& e) const { return e.owner() == modelSpace_ && !modelSpace_.isNull(); }
    void eraseOwned(ObjectId id);
    void touch() { ++revision_; }

    // Entities live in the pool, other objects each on its own. Every object, erased ones too, is
    // found by handle, and listed in handle order by the same table.
    EntityPool entities_;
    std::vector<std::unique_ptr<DbObject>> others_;
    HandleTable byHandle_;
    std::vector<ObjectId> tables_[4];
    std::uint64_t nextHandle_ = 1;
    std::uint64_t revision_ = 0;
    ObjectId modelSpace_, paperSpace_, namedObjects_;
    Variables variables_;

    Box2d indexedExtents(std::uint64_t handle) const;
    SpatialIndex spatial_{[this](std::uint64_t handle) { return indexedExtents(handle); }};
    // Per upper-case application name, the handles carrying its extended data, kept sorted.
    std::map<std::wstring, std::vector<std::uint64_t>, std::less<>> byApplication_;
};

}  // namespace host
