#pragma once
// Object ids: the drawing's stable 64-bit handles. A handle is given once and never reused, so an id
// held by a dialog or stored in a file keeps naming the same object; 0 is the null id.

#include <cstdint>
#include <functional>

namespace host {

class ObjectId {
public:
    constexpr ObjectId() = default;
    constexpr explicit ObjectId(std::uint64_t handle) : handle_(handle) {}

    constexpr std::uint64_t handle() const { return handle_; }
    constexpr bool isNull() const { return handle_ == 0; }
    constexpr explicit operator bool() const { return handle_ != 0; }

    friend constexpr auto operator<=>(ObjectId, ObjectId) = default;

private:
    std::uint64_t handle_ = 0;
};

// The hash of a handle in the drawing's flat object table, which places an entry by the hash's high
// bits and tells entries apart by its low seven. Handles are given in sequence and mostly visited so:
// placing by the handle itself keeps neighbours in neighbouring slots, and the walk in the cache.
struct HandleHash {
    std::size_t operator()(std::uint64_t handle) const noexcept {
        return static_cast<std::size_t>(handle << 7 | (handle * 0x9E3779B97F4A7C15ull) >> 57);
    }
};

}  // namespace host

template <>
struct std::hash<host::ObjectId> {
    std::size_t operator()(host::ObjectId id) const noexcept { return std::hash<std::uint64_t>{}(id.handle()); }
};
