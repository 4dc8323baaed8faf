#include "addon/xdatadeal/xdata.h"

#include "host/db/documents.h"

namespace ARX_DATA {

int CVGisXData::GetChain(host::ObjectId id, const std::wstring& application, host::ValueChain& values) {
    values.clear();
    const host::Database* db = host::workingDatabase();
    const host::Entity* entity = db && !application.empty() ? db->entity(id) : nullptr;
    const host::ValueChain* data = entity ? entity->xdataOf(application) : nullptr;
    if (!data) return 0;
    values = *data;
    return 1;
}

int CVGisXData::GetFrom(host::ObjectId id, const std::wstring& application, std::wstring& value) {
    host::ValueChain values;
    if (!GetChain(id, application, values)) return 0;
    for (const host::TypedValue& v : values) {
        if (v.code() == 1000 && v.holdsString()) {
            value = v.string();
            return 1;
        }
    }
    return 0;
}

int CVGisXData::SetChain(host::ObjectId id, const std::wstring& application, const host::ValueChain& values) {
    host::Database* db = host::workingDatabase();
    if (!db || application.empty() || !db->entity(id)) return 0;
    for (const host::TypedValue& v : values)
        if (v.code() < 1000 || v.code() > 1071 || v.code() == 1001) return 0;  // extended-data codes only
    db->registerApplication(application);
    host::EntityWriter writer = db->openEntity(id);
    if (!writer) return 0;
    writer->setXData(application, values);
    return 1;
}

int CVGisXData::SetTo(host::ObjectId id, const std::wstring& application, const std::wstring& value) {
    return SetChain(id, application, {host::TypedValue(1000, value)});
}

int CVGisXData::Remove(host::ObjectId id, const std::wstring& application) {
    host::Database* db = host::workingDatabase();
    if (!db || !db->entity(id)) return 0;
    host::EntityWriter writer = db->openEntity(id);
    return writer && writer->removeXData(application) ? 1 : 0;
}

int CVGisXData::FindEnts(const std::wstring& application, std::vector<host::ObjectId>& ids) {
    ids.clear();
    const host::Database* db = host::workingDatabase();
    if (!db || application.empty()) return 0;
    ids = db->entitiesWithXData(application);
    return ids.empty() ? 0 : 1;
}

}  // namespace ARX_DATA
