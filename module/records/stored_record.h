#pragma once
// Records kept in the drawing: each record type is one table of (group code, field, scaled or not)
// in its stored order, and one writer and one reader walk any such table. Lengths are stored in
// metres (multiplied by DIMLFAC) and read back in drawing units; a real within 0.001 of -1 stands
// for "absent" and is kept as it is.

#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>

#include "host/db/typed_value.h"

namespace records {

inline constexpr wchar_t kRecordDictionary[] = L"KESTA_ROADDESIGN_2008";

// The key of each record type in that dictionary.
namespace keys {
inline constexpr wchar_t kRoadParam[] = L"ROADPARAM";
inline constexpr wchar_t kBellMouth[] = L"BELLMOUTHEDPARAMXREC";
inline constexpr wchar_t kHarbor[] = L"HARBORPARAMXREC";
inline constexpr wchar_t kPark[] = L"PARKPARAMXREC";
inline constexpr wchar_t kRoundabout[] = L"ROADAROUNDPARAMXREC";
inline constexpr wchar_t kTurnaround[] = L"TURNAROUNDPARAMXREC";
inline constexpr wchar_t kTransect[] = L"ROADTRANSECTPARAMXREC";
}  // namespace keys

enum class Scale { None, Length };

template <class Record>
struct StoredField {
    int code;
    Scale scale;
    host::TypedValue (*write)(const Record&, int code, double factor);
    bool (*read)(Record&, const host::TypedValue&, double factor);  // false when the value does not suit
};

namespace detail {

template <class T>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

inline bool standsForAbsent(double v) { return std::abs(v + 1.0) < 0.001; }

template <auto Member>
host::TypedValue writeField(const typename MemberOf<decltype(Member)>::Record& r, int code, double factor) {
    using T = typename MemberOf<decltype(Member)>::Type;
    const auto& v = r.*Member;
    if constexpr (std::is_integral_v<T>) {
        if (host::kindOfGroupCode(code) == host::ValueKind::Int32) return {code, static_cast<std::int32_t>(v)};
        return {code, static_cast<std::int16_t>(v)};  // 32-bit flags are kept as 16-bit values
    } else if constexpr (std::is_same_v<T, double>) {
        return {code, standsForAbsent(v) ? v : v * factor};
    } else if constexpr (std::is_array_v<T>) {
        return {code, std::wstring(v)};
    } else {
        return {code, std::wstring(v)};
    }
}

template <auto Member>
bool readField(typename MemberOf<decltype(Member)>::Record& r, const host::TypedValue& value, double factor) {
    using T = typename MemberOf<decltype(Member)>::Type;
    auto& out = r.*Member;
    if constexpr (std::is_integral_v<T>) {
        if (value.holdsInt16()) return out = static_cast<T>(value.int16()), true;  // widened for 32-bit fields
        if (value.holdsInt32()) return out = static_cast<T>(value.int32()), true;
        return false;
    } else if constexpr (std::is_same_v<T, double>) {
        if (!value.holdsReal()) return false;
        out = standsForAbsent(value.real()) ? value.real() : value.real() / factor;
        return true;
    } else if constexpr (std::is_array_v<T>) {
        if (!value.holdsString()) return false;
        constexpr std::size_t capacity = std::extent_v<T>;
        const std::wstring& s = value.string();
        const std::size_t n = std::min(s.size(), capacity - 1);
        s.copy(out, n);
        out[n] = L'\0';
        return true;
    } else {
        if (!value.holdsString()) return false;
        out = value.string();
        return true;
    }
}

}  // namespace detail

// One entry of a record's table: field<&ROADPARAM::dLeftMotor>(40, Scale::Length).
template <auto Member>
constexpr StoredField<typename detail::MemberOf<decltype(Member)>::Record> field(int code, Scale scale = Scale::None) {
    return {code, scale, &detail::writeField<Member>, &detail::readField<Member>};
}

// The chain of the record in the table's order; lengths × dimlfac.
template <class Record>
host::ValueChain writeRecord(std::span<const StoredField<Record>> fields, const Record& record, double dimlfac) {
    host::ValueChain chain;
    chain.reserve(fields.size());
    for (const StoredField<Record>& f : fields)
        chain.push_back(f.write(record, f.code, f.scale == Scale::Length ? dimlfac : 1.0));
    return chain;
}

// Reads the fields from the start of the chain (lengths ÷ dimlfac). A chain shorter than the table
// or a value of another kind makes it no record: false, and the record is left untouched.
template <class Record>
bool readRecord(std::span<const StoredField<Record>> fields, std::span<const host::TypedValue> chain, Record& record,
                double dimlfac) {
    if (chain.size() < fields.size()) return false;
    Record copy = record;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const StoredField<Record>& f = fields[i];
        if (chain[i].kind() != host::kindOfGroupCode(f.code)) return false;
        if (!f.read(copy, chain[i], f.scale == Scale::Length ? dimlfac : 1.0)) return false;
    }
    record = std::move(copy);
    return true;
}

}  // namespace records
