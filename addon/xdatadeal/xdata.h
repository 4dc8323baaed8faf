#pragma once
// Extended data of the current drawing's entities as texts: one application's data read as the text
// it carries, written as one text, and the entities that carry an application found through the
// drawing's index.

#include <string>
#include <vector>

#include "host/db/object_id.h"
#include "host/db/typed_value.h"

namespace ARX_DATA {

class CVGisXData {
public:
    // Non-zero and the first text value (group code 1000) of the entity's data for the application.
    static int GetFrom(host::ObjectId id, const std::wstring& application, std::wstring& value);
    // Makes the entity's data for the application exactly one text value, registering the application.
    static int SetTo(host::ObjectId id, const std::wstring& application, const std::wstring& value);
    // The whole value list (without the 1001 name) and its writer.
    static int GetChain(host::ObjectId id, const std::wstring& application, host::ValueChain& values);
    static int SetChain(host::ObjectId id, const std::wstring& application, const host::ValueChain& values);
    static int Remove(host::ObjectId id, const std::wstring& application);
    // Non-zero and the model-space entities carrying the application's data, in handle order.
    static int FindEnts(const std::wstring& application, std::vector<host::ObjectId>& ids);
};

}  // namespace ARX_DATA
