#include "addon/velabase/dat.h"

#include "host/db/documents.h"

namespace vela::dat {

namespace {

bool named(const wchar_t* text) { return text && *text; }

}  // namespace

int ReadNamedObjDict(const wchar_t* dictionary, const wchar_t* key, resbuf*& chain) {
    chain = nullptr;
    const host::Database* db = host::workingDatabase();
    if (!db || !named(dictionary) || !named(key)) return 0;
    const host::ObjectId dict = db->dictionaryEntry(db->namedObjectsDictionary(), dictionary);
    const host::ValueChain* data = db->xrecordData(dict, key);
    if (!data) return 0;
    chain = acutNewRb(*data);
    return 1;
}

int AddNamedObjDict(const wchar_t* dictionary, const wchar_t* key, const resbuf* chain) {
    host::Database* db = host::workingDatabase();
    if (!db || !named(dictionary) || !named(key) || !chain) return 0;
    const host::ObjectId nod = db->namedObjectsDictionary();
    const host::ObjectId existing = db->dictionaryEntry(nod, dictionary);
    if (!existing.isNull() && !db->get<host::Dictionary>(existing)) return 0;
    const host::ObjectId dict = existing.isNull() ? db->ensureDictionary(nod, dictionary) : existing;
    const host::ObjectId entry = db->dictionaryEntry(dict, key);
    if (!entry.isNull() && !db->get<host::Xrecord>(entry)) return 0;
    return db->setXrecord(dict, key, *chain).isNull() ? 0 : 1;
}

int DeleteNamedObjDict(const wchar_t* dictionary, const wchar_t* key) {
    host::Database* db = host::workingDatabase();
    if (!db || !named(dictionary) || !named(key)) return 0;
    const host::ObjectId dict = db->dictionaryEntry(db->namedObjectsDictionary(), dictionary);
    return db->removeEntry(dict, key) ? 1 : 0;
}

int GetSoftIds(host::ObjectId entity, const wchar_t* key, std::vector<host::ObjectId>& ids) {
    ids.clear();
    const host::Database* db = host::workingDatabase();
    const host::DbObject* object = db && named(key) ? db->object(entity) : nullptr;
    if (!object || object->extensionDictionary.isNull()) return 0;
    const host::ValueChain* data = db->xrecordData(object->extensionDictionary, key);
    if (!data) return 0;
    for (const host::TypedValue& v : *data)
        if (v.code() == 330 && db->object(v.handle())) ids.push_back(v.handle());
    return 1;
}

int SetSoftIds(host::ObjectId entity, const wchar_t* key, const std::vector<host::ObjectId>& ids) {
    host::Database* db = host::workingDatabase();
    if (!db || !named(key) || !db->object(entity)) return 0;
    const host::ObjectId dict = db->ensureExtensionDictionary(entity);
    if (dict.isNull()) return 0;
    const host::ObjectId existing = db->dictionaryEntry(dict, key);
    if (!existing.isNull() && !db->get<host::Xrecord>(existing)) return 0;
    host::ValueChain chain;
    for (host::ObjectId id : ids) chain.emplace_back(330, id);
    return db->setXrecord(dict, key, std::move(chain)).isNull() ? 0 : 1;
}

}  // namespace vela::dat
