#include "host/dxf/source.h"

#include <atomic>

#include "host/dxf/schema.h"

namespace host::dxf::detail {

namespace {

std::uint32_t nextSerial() {
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t serial = ++last;
    while (serial == 0) serial = ++last;  // 0 would make a tag of 0, which is no tag
    return serial;
}

}  // namespace

DrawingSource::DrawingSource() : serial(nextSerial()) {}

void DrawingSource::beforeChange(const DbObject& object) const {
    const ObjectSource* os = sourceOf(object, this);
    if (!os || os->fingerprinted) return;
    fingerprint(*os, object);
    // Entities are fingerprinted only here, so the list holds every entity opened for a change (or
    // erased) since reading: the writer copies the rest of their section around them.
    if (object.type() == ObjectType::Entity) touched.push_back(os);
}

void DrawingSource::fingerprint(const ObjectSource& os, const DbObject& object) const {
    os.fingerprinted = true;
    fingerprints[&os] = detail::fingerprint(object);
}

bool DrawingSource::unchangedSinceRead(const ObjectSource& os, const DbObject& object) const {
    if (!os.fingerprinted) return true;
    const auto it = fingerprints.find(&os);
    return it != fingerprints.end() && detail::fingerprint(object) == it->second;
}

}  // namespace host::dxf::detail
