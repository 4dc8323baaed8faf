/*
 * Keeps a drawing's objects by handle, with the live entities also in a spatial index and in a
 * per-application index of their extended data. Objects enter through insertObject or addEntity,
 * which take a free handle and list it, keeping nextHandle_ above every handle in use. Changes go
 * through mutableObject, erase and unerase, which notify passthrough before anything changes.
 * openEntity takes an entity out of both indexes and its EntityWriter puts it back on close, so an
 * edit can move or retag the entity without the indexes holding old data. Symbol tables are lists
 * of record ids searched by name, ignoring case.
 */
#include "host/db/database.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace host {

// ---- EntityWriter ---------------------------------------------------------------------------

EntityWriter::EntityWriter(EntityWriter&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), entity_(std::exchange(other.entity_, nullptr)) {}

// The writer's own entity is closed, and so reindexed, before it takes the other's; the other is
// left empty so that its close does nothing.
EntityWriter& EntityWriter::operator=(EntityWriter&& other) noexcept {
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        entity_ = std::exchange(other.entity_, nullptr);
    }
    return *this;
}

// An entity erased while open stays out of the indexes. Clearing both pointers makes a second
// close, or the destructor after one, a no-op.
void EntityWriter::close() {
    if (!entity_) return;
    if (!entity_->isErased()) db_->indexEntity(*entity_);
    entity_ = nullptr;
    db_ = nullptr;
}

// ---- construction ---------------------------------------------------------------------------

Database::Database(Bare) {}

// The Bare constructor skips this, leaving every table and the named-object dictionary empty.
Database::Database() { addStandardObjects(); }

// A handle that is missing or erased gives an empty box.
Box2d Database::indexedExtents(std::uint64_t handle) const {
    const Entity* e = entity(ObjectId(handle));
    return e ? e->bounds() : Box2d{};
}

Database::~Database() = default;

// Each step first looks for what it would add, so a database that already holds some of these
// objects gains only the missing ones; model and paper space are found by name before they are
// made.
void Database::addStandardObjects() {
    if (findRecord(SymbolTable::Layer, L"0").isNull()) addLayer(L"0", 7);
    for (const wchar_t* name : {L"ByBlock", L"ByLayer", L"Continuous"}) {
        if (!findRecord(SymbolTable::Linetype, name).isNull()) continue;
        auto lt = std::make_unique<LinetypeRecord>();
        lt->name = name;
        if (std::wstring_view(name) == L"Continuous") lt->description = L"Solid line";
        addRecord(std::move(lt));
    }
    registerApplication(L"ACAD");
    if (modelSpace_.isNull()) modelSpace_ = findRecord(SymbolTable::BlockRecord, kModelSpace);
    if (modelSpace_.isNull()) modelSpace_ = addBlock(kModelSpace);
    if (paperSpace_.isNull()) paperSpace_ = findRecord(SymbolTable::BlockRecord, kPaperSpace);
    if (paperSpace_.isNull()) paperSpace_ = addBlock(kPaperSpace);
    if (namedObjects_.isNull()) namedObjects_ = addObject(std::make_unique<Dictionary>(), {});
}

// ---- objects --------------------------------------------------------------------------------

const DbObject* Database::object(ObjectId id, bool includeErased) const {
    // Erased objects stay listed by handle, so object(id, true) still reaches them.
    DbObject* o = byHandle_.find(id.handle());
    return o && (!o->erased_ || includeErased) ? o : nullptr;
}

// The one way to an object that may change: whatever kept the object as it was read hears of it first.
DbObject* Database::mutableObject(ObjectId id) {
    // Lookup goes through object(), so an erased object yields null and passthrough hears nothing.
    auto* o = const_cast<DbObject*>(object(id));
    if (o && passthrough) passthrough->beforeChange(*o);
    return o;
}

// Zero asks for the next handle. For example, with nextHandle_ at 0x20, freeHandle(0) gives 0x20,
// and freeHandle(0x10) gives 0 when 0x10 is taken, which makes the add fail.
std::uint64_t Database::freeHandle(std::uint64_t handle) const {
    if (handle == 0) handle = nextHandle_;
    return byHandle_.contains(handle) ? 0 : handle;
}

ObjectId Database::insertObject(std::unique_ptr<DbObject> object, ObjectId owner, std::uint64_t handle) {
    handle = freeHandle(handle);
    if (handle == 0) return {};
    // Non-entity objects are owned by others_; entities are owned by entities_ instead.
    DbObject& o = *others_.emplace_back(std::move(object));
    return list(o, owner, handle);
}

ObjectId Database::list(DbObject& object, ObjectId owner, std::uint64_t handle) {
    byHandle_.insert(handle, &object);
    // If nextHandle_ is 0x20 and 0x50 is listed, nextHandle_ becomes 0x51, so a later
    // freeHandle(0) cannot pick a handle in use.
    nextHandle_ = std::max(nextHandle_, handle + 1);
    object.id_ = ObjectId(handle);
    object.owner_ = owner;
    touch();
    return ObjectId(handle);
}

ObjectId Database::addObject(std::unique_ptr<DbObject> object, ObjectId owner, std::uint64_t handle) {
    // Entities are refused here because only addEntity puts them into a block and the indexes.
    if (!object || object->type() == ObjectType::Entity) return {};
    return insertObject(std::move(object), owner, handle);
}

bool Database::erase(ObjectId id) {
    DbObject* o = byHandle_.find(id.handle());
    if (!o || o->erased_) return false;
    // Erasing is a change: whatever kept the object as it was read hears of it first.
    if (passthrough) passthrough->beforeChange(*o);
    // The object is only marked erased, not freed: unerase can bring it back with the same handle.
    if (auto* e = dynamic_cast<Entity*>(o)) unindexEntity(*e);
    o->erased_ = true;
    touch();
    return true;
}

bool Database::unerase(ObjectId id) {
    DbObject* o = byHandle_.find(id.handle());
    if (!o || !o->erased_) return false;
    if (passthrough) passthrough->beforeChange(*o);
    o->erased_ = false;
    if (auto* e = dynamic_cast<Entity*>(o)) indexEntity(*e);
    touch();
    return true;
}

void Database::forEachObject(const std::function<void(const DbObject&)>& visit) const {
    // A visitor may add objects, which come after the ones being visited.
    byHandle_.forEachInOrder([&](const DbObject& o) {
        // Objects are visited in handle order.
        if (!o.erased_) visit(o);
    });
}

void Database::reserveHandle(std::uint64_t handle) {
    // At the largest handle, adding one would wrap to zero, so that handle leaves nextHandle_ as
    // it is.
    if (handle != std::numeric_limits<std::uint64_t>::max()) nextHandle_ = std::max(nextHandle_, handle + 1);
}

void Database::reserve(std::size_t objects) {
    byHandle_.reserve(objects);
}

// ---- entities -------------------------------------------------------------------------------

ObjectId Database::addEntity(const Entity& entity, ObjectId block, std::uint64_t handle) {
    return addEntity(Entity(entity), block, handle);
}

ObjectId Database::addEntity(Entity&& entity, ObjectId block, std::uint64_t handle) {
    // A null block means model space. The block is reached through mutableObject, so passthrough
    // hears of the block's entity list changing.
    if (block.isNull()) block = modelSpace_;
    auto* owner = dynamic_cast<BlockRecord*>(mutableObject(block));
    handle = freeHandle(handle);
    if (!owner || handle == 0) return {};
    Entity& e = *entities_.add(std::move(entity));
    const ObjectId id = list(e, block, handle);
    owner->entities.push_back(id);
    indexEntity(e);
    return id;
}

EntityWriter Database::openEntity(ObjectId id) {
    auto* e = dynamic_cast<Entity*>(mutableObject(id));
    if (!e) return {};
    // The entity leaves the indexes before the caller can change its bounds or extended data;
    // EntityWriter::close puts it back.
    unindexEntity(*e);
    touch();
    return EntityWriter(this, e);
}

void Database::forEachEntity(const std::function<void(const Entity&)>& visit, ObjectId block) const {
    const auto* owner = get<BlockRecord>(block.isNull() ? modelSpace_ : block);
    if (!owner) return;
    for (ObjectId id : owner->entities)
        if (const Entity* e = entity(id)) visit(*e);
}

std::size_t Database::modelSpaceEntityCount() const {
    std::size_t n = 0;
    // Only live model-space entities count, because entity() skips erased ones.
    forEachEntity([&](const Entity&) { ++n; });
    return n;
}

void Database::indexEntity(const Entity& e) {
    // Application names are uppercased so lookups ignore case. Each list stays sorted and free of
    // duplicates: with handles {5, 9}, adding 12 appends, 7 is inserted between them, and 9 again
    // changes nothing.
    if (!isIndexed(e)) return;
    spatial_.insert(e.id().handle());
    for (const XDataEntry& x : e.xdata) {
        const std::wstring key = toUpper(x.application);
        auto it = byApplication_.find(key);
        if (it == byApplication_.end()) it = byApplication_.emplace(key, std::vector<std::uint64_t>{}).first;
        std::vector<std::uint64_t>& handles = it->second;
        const std::uint64_t h = e.id().handle();
        if (handles.empty() || handles.back() < h) handles.push_back(h);  // the common case: a new entity
        else if (auto at = std::lower_bound(handles.begin(), handles.end(), h); at == handles.end() || *at != h)
            handles.insert(at, h);
    }
}

void Database::unindexEntity(const Entity& e) {
    if (!isIndexed(e)) return;
    // The box passed is the one the entity had when indexed, since openEntity unindexes it before
    // any change.
    spatial_.remove(e.id().handle(), e.bounds());
    for (const XDataEntry& x : e.xdata)
        if (auto it = byApplication_.find(toUpper(x.application)); it != byApplication_.end()) {
            auto at = std::lower_bound(it->second.begin(), it->second.end(), e.id().handle());
            if (at != it->second.end() && *at == e.id().handle()) it->second.erase(at);
        }
}

std::vector<ObjectId> Database::entitiesWithXData(std::wstring_view application) const {
    std::vector<ObjectId> ids;
    if (auto it = byApplication_.find(toUpper(application)); it != byApplication_.end()) {
        ids.reserve(it->second.size());
        for (std::uint64_t h : it->second) ids.emplace_back(h);
    }
    return ids;
}

// The spatial index gives candidates by box; crossesWindow keeps only true crossings, and sorting
// by id makes the result independent of the index's order.
std::vector<ObjectId> Database::entitiesCrossingWindow(const Box2d& window) const {
    std::vector<ObjectId> ids;
    spatial_.query(window, [&](std::uint64_t h) {
        if (const Entity* e = entity(ObjectId(h)); e && e->crossesWindow(window)) ids.emplace_back(h);
    });
    std::sort(ids.begin(), ids.end());
    return ids;
}

void Database::forEachExtentsMeeting(const Box2d& window, const std::function<void(ObjectId, const Box2d&)>& visit) const {
    spatial_.query(window, [&](std::uint64_t h, const Box2d& box) { visit(ObjectId(h), box); });
}

std::optional<NearestEntity> Database::nearestEntity(const Point3d& p,
                                                     const std::function<bool(const Entity&)>& accept) const {
    std::optional<NearestEntity> best;
    // Candidates come in the order of their box's distance; no entity can be nearer than its box, so
    // the search ends at the first box farther than the best exact distance found.
    spatial_.nearest(p, [&](std::uint64_t h, double boxDistance) {
        // Returning false ends the search: no later candidate can beat the best distance.
        if (best && boxDistance > best->distance) return false;
        const Entity* e = entity(ObjectId(h));
        if (!e || (accept && !accept(*e))) return true;
        const auto q = e->closestPointTo(p);
        if (!q) return true;
        const double d = distance2d(*q, p);
        // An equal distance goes to the smaller id, so the result is the same whatever the order
        // of candidates.
        const bool better = !best || d < best->distance || (d == best->distance && e->id() < best->id);
        if (better) best = NearestEntity{e->id(), *q, d};
        return true;
    });
    return best;
}

// ---- named objects --------------------------------------------------------------------------

ObjectId Database::dictionaryEntry(ObjectId dictionary, std::wstring_view name) const {
    const auto* dict = get<Dictionary>(dictionary);
    if (!dict) return {};
    const ObjectId id = dict->find(name);
    return object(id) ? id : ObjectId{};
}

ObjectId Database::ensureDictionary(ObjectId parent, std::wstring_view name) {
    auto* dict = dynamic_cast<Dictionary*>(mutableObject(parent));
    if (!dict) return {};
    // An existing entry that is not a dictionary gives a null id and stays as it is.
    if (const ObjectId existing = dictionaryEntry(parent, name); !existing.isNull())
        return get<Dictionary>(existing) ? existing : ObjectId{};
    const ObjectId id = insertObject(std::make_unique<Dictionary>(), parent, 0);
    dict->set(name, id);
    return id;
}

ObjectId Database::setXrecord(ObjectId dictionary, std::wstring_view name, ValueChain data) {
    auto* dict = dynamic_cast<Dictionary*>(mutableObject(dictionary));
    if (!dict) return {};
    const ObjectId existing = dictionaryEntry(dictionary, name);
    // An existing xrecord keeps its handle and just takes the new data; any other entry of that
    // name is erased with what it owns and replaced.
    if (auto* xrec = dynamic_cast<Xrecord*>(mutableObject(existing))) {
        xrec->data = std::move(data);
        touch();
        return existing;
    }
    if (!existing.isNull()) eraseOwned(existing);
    auto xrec = std::make_unique<Xrecord>();
    xrec->data = std::move(data);
    const ObjectId id = insertObject(std::move(xrec), dictionary, 0);
    dict->set(name, id);
    return id;
}

const ValueChain* Database::xrecordData(ObjectId dictionary, std::wstring_view name) const {
    const auto* xrec = get<Xrecord>(dictionaryEntry(dictionary, name));
    return xrec ? &xrec->data : nullptr;
}

bool Database::removeEntry(ObjectId dictionary, std::wstring_view name) {
    auto* dict = dynamic_cast<Dictionary*>(mutableObject(dictionary));
    if (!dict) return false;
    const ObjectId id = dict->remove(name);
    if (id.isNull()) return false;
    // Only a hard-owning dictionary erases the entry it drops; otherwise the object just loses its
    // name there.
    if (dict->hardOwner) eraseOwned(id);
    touch();
    return true;
}

void Database::eraseOwned(ObjectId id) {
    // Entries of hard-owning dictionaries are erased depth-first, before the dictionary itself.
    if (const auto* dict = get<Dictionary>(id); dict && dict->hardOwner)
        for (const Dictionary::Entry& e : dict->entries()) eraseOwned(e.id);
    erase(id);
}

ObjectId Database::ensureExtensionDictionary(ObjectId objectId) {
    DbObject* owner = mutableObject(objectId);
    if (!owner) return {};
    // An existing extension dictionary is reused; an id that is null or names no dictionary is
    // replaced with a new one.
    if (get<Dictionary>(owner->extensionDictionary)) return owner->extensionDictionary;
    const ObjectId id = insertObject(std::make_unique<Dictionary>(), objectId, 0);
    owner->extensionDictionary = id;
    return id;
}

// ---- symbol tables --------------------------------------------------------------------------

namespace {

std::optional<SymbolTable> tableOf(ObjectType type) {
    switch (type) {
    case ObjectType::Layer: return SymbolTable::Layer;
    case ObjectType::Linetype: return SymbolTable::Linetype;
    case ObjectType::RegApp: return SymbolTable::RegApp;
    case ObjectType::BlockRecord: return SymbolTable::BlockRecord;
    default: return std::nullopt;
    }
}

}  // namespace

const std::vector<ObjectId>& Database::records(SymbolTable table) const { return tables_[static_cast<int>(table)]; }

ObjectId Database::findRecord(SymbolTable table, std::wstring_view name) const {
    for (ObjectId id : records(table))
        if (const auto* r = get<SymbolRecord>(id); r && equalsNoCase(r->name, name)) return id;
    return {};
}

ObjectId Database::addRecord(std::unique_ptr<SymbolRecord> record, std::uint64_t handle) {
    if (!record) return {};
    const auto table = tableOf(record->type());
    // Records of other types, with an empty name, or with a name already in the table regardless
    // of case, are refused. Records are added with no owner.
    if (!table || record->name.empty() || !findRecord(*table, record->name).isNull()) return {};
    const ObjectId id = insertObject(std::move(record), {}, handle);
    if (!id.isNull()) tables_[static_cast<int>(*table)].push_back(id);
    return id;
}

ObjectId Database::registerApplication(std::wstring_view name) {
    // An application already registered keeps its record.
    if (const ObjectId id = findRecord(SymbolTable::RegApp, name); !id.isNull()) return id;
    auto app = std::make_unique<RegAppRecord>();
    app->name = name;
    return addRecord(std::move(app));
}

ObjectId Database::addLayer(std::wstring_view name, std::int16_t color) {
    auto layer = std::make_unique<LayerRecord>();
    layer->name = name;
    layer->color = color;
    return addRecord(std::move(layer));
}

ObjectId Database::addBlock(std::wstring_view name, Point3d basePoint) {
    auto block = std::make_unique<BlockRecord>();
    block->name = name;
    block->basePoint = basePoint;
    return addRecord(std::move(block));
}

bool BlockRecord::isLayout() const {
    // substr(0, 12) keeps the whole name when it is shorter, so a name counts as a layout when its
    // first 12 characters match kModelSpace or kPaperSpace, ignoring case.
    return equalsNoCase(name.substr(0, 12), kModelSpace) || equalsNoCase(name.substr(0, 12), kPaperSpace);
}

}  // namespace host
