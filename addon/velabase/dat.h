#pragma once
// Named-object dictionary records of the current drawing: a chain kept as an xrecord under
// dictionary/key in the named object dictionary, and entity-attached id lists.

#include "host/db/object_id.h"
#include "host/db/resbuf.h"

#include <string>
#include <vector>

namespace vela::dat {

// Non-zero and a new chain owned by the caller (release it with acutRelRb) when the current drawing
// holds dictionary/key as an xrecord; 0 and chain set to null otherwise.
int ReadNamedObjDict(const wchar_t* dictionary, const wchar_t* key, resbuf*& chain);
// Makes the drawing hold exactly `chain` under dictionary/key, creating both when missing. Non-zero
// on success; 0 without a drawing, a name or a chain, or when the name is taken by another kind of
// object (the drawing is then left as it was).
int AddNamedObjDict(const wchar_t* dictionary, const wchar_t* key, const resbuf* chain);
// Removes dictionary/key; non-zero when it was there.
int DeleteNamedObjDict(const wchar_t* dictionary, const wchar_t* key);

// Ids kept with an entity under a key: an xrecord in the entity's extension dictionary holding soft
// pointers (group code 330). Non-zero when the entity holds the key; the ids are those of objects
// still in the drawing, in stored order.
int GetSoftIds(host::ObjectId entity, const wchar_t* key, std::vector<host::ObjectId>& ids);
// Makes the entity hold exactly these ids under the key. Non-zero on success.
int SetSoftIds(host::ObjectId entity, const wchar_t* key, const std::vector<host::ObjectId>& ids);

}  // namespace vela::dat
