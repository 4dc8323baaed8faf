#pragma once
// The host's chain calls under their own names, as thin adapters over ValueChain: the add-on and
// the module build a chain from (code, value) pairs and release it when done. Unlike the variadic
// original, the list is type-checked: a value that does not suit its code yields no chain.

#include <concepts>
#include <string>
#include <type_traits>

#include "host/db/result_codes.h"
#include "host/db/typed_value.h"

using resbuf = host::ValueChain;

namespace host {
// The value of a code that carries none, such as the -3 that opens the extended-data part of a
// selection filter: acutBuildList(-3, host::kNoValue, 1001, L"APP").
struct NoValue {};
inline constexpr NoValue kNoValue{};
}  // namespace host

namespace host::detail {

template <class T>
bool appendTyped(ValueChain& chain, int code, T&& value) {
    using V = std::decay_t<T>;
    switch (kindOfGroupCode(code)) {
    case ValueKind::Int16:
        if constexpr (std::integral<V>) return chain.emplace_back(code, static_cast<std::int16_t>(value)), true;
        break;
    case ValueKind::Int32:
        if constexpr (std::integral<V>) return chain.emplace_back(code, static_cast<std::int32_t>(value)), true;
        break;
    case ValueKind::Real:
        if constexpr (std::floating_point<V>) return chain.emplace_back(code, static_cast<double>(value)), true;
        break;
    case ValueKind::String:
        if constexpr (std::is_convertible_v<T, std::wstring>) return chain.emplace_back(code, std::wstring(value)), true;
        break;
    case ValueKind::Point:
        if constexpr (std::same_as<V, Point3d>) return chain.emplace_back(code, value), true;
        break;
    case ValueKind::Handle:
        if constexpr (std::same_as<V, ObjectId>) return chain.emplace_back(code, value), true;
        break;
    case ValueKind::None:
        if constexpr (std::same_as<V, NoValue>) return chain.emplace_back(code, std::monostate{}), true;
        break;
    }
    return false;
}

inline bool appendPairs(ValueChain&) { return true; }

template <class T, class... Rest>
bool appendPairs(ValueChain& chain, int code, T&& value, Rest&&... rest) {
    return appendTyped(chain, code, std::forward<T>(value)) && appendPairs(chain, std::forward<Rest>(rest)...);
}

}  // namespace host::detail

// acutBuildList(70, 1, 40, 2.5, 1, L"name"): a new chain owned by the caller, or null when a value
// does not suit its code.
template <class... Args>
resbuf* acutBuildList(Args&&... pairs) {
    static_assert(sizeof...(Args) % 2 == 0, "acutBuildList takes (code, value) pairs");
    auto* chain = new host::ValueChain;
    chain->reserve(sizeof...(Args) / 2);
    if (!host::detail::appendPairs(*chain, std::forward<Args>(pairs)...)) {
        delete chain;
        return nullptr;
    }
    return chain;
}

// A copy of a chain, owned by the caller (for code that builds a chain from a vector).
inline resbuf* acutNewRb(host::ValueChain values) { return new host::ValueChain(std::move(values)); }

// Releases a chain built by acutBuildList or handed out by a host call.
inline int acutRelRb(resbuf* chain) {
    delete chain;
    return RTNORM;
}
