#pragma once
// One field of a record type, as its table describes it: the member it is, its name, where and how
// it is stored in the drawing, how it is scaled there, its default and what it reads as when a
// shorter stored form leaves it out. Every walker (the drawing's xrecord, the road entity's data, the
// road data text, the stored-records report, a dialog's data exchange) sees a field's value as a
// FieldValue, so that one piece of code serves every member type.

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "host/db/geometry.h"

namespace records {

using TextList = std::vector<std::wstring>;

// Integers of every width as long long; texts, whether a string or a fixed array, as std::wstring.
using FieldValue = std::variant<long long, double, std::wstring, TextList, host::Point3d>;

enum class FieldKind { Integer, Real, Text, TextList, Point };

// How a stored value relates to the record in memory: lengths are drawing units in memory and
// metres in the drawing (× DIMLFAC when stored, ÷ DIMLFAC when read).
enum class Scaling {
    Never,                // counts, codes, texts; and lengths a record keeps as they stand
    ByDimlfac,            // a length
    ByDimlfacExceptNone,  // a length whose -1 (within 0.001) stands for "none" and is kept as it is
    ByDimlfacWhen,        // a length only while the record's mode says so (Field::scaledWhen)
};

template <class R>
struct Field {
    const wchar_t* name = L"";
    FieldKind kind = FieldKind::Integer;
    long long minimum = 0;     // Integer: the member type's range
    long long maximum = 0;
    std::size_t capacity = 0;  // Text kept in a fixed array: at most capacity - 1 characters; 0 unbounded
    FieldValue (*get)(const R&) = nullptr;
    // Puts a value of the field's kind into the member: integers are converted as the member's type
    // converts them, texts are cut to the capacity.
    void (*set)(R&, const FieldValue&) = nullptr;

    int position = 0;  // number of the value in the stored record, from 1; 0: not stored
    int code = 0;      // its group code
    Scaling scaling = Scaling::Never;
    bool (*scaledWhen)(const R&) = nullptr;
    const wchar_t* noneMeans = L"";       // ByDimlfacExceptNone: what the -1 stands for
    std::optional<FieldValue> initial;    // the default: metres for a length, else as it stands
    std::optional<FieldValue> ifMissing;  // when a shorter stored form ends before it; none: kept

    // Builders, so that a table reads one line per field.
    Field& stored(int valuePosition, int groupCode) { return position = valuePosition, code = groupCode, *this; }
    Field& length() { return scaling = Scaling::ByDimlfac, *this; }
    Field& lengthOrNone(const wchar_t* meaning) { return scaling = Scaling::ByDimlfacExceptNone, noneMeans = meaning, *this; }
    Field& lengthWhen(bool (*when)(const R&)) { return scaling = Scaling::ByDimlfacWhen, scaledWhen = when, *this; }
    Field& byDefault(FieldValue value) { return initial = std::move(value), *this; }
    Field& missingAs(FieldValue value) { return ifMissing = std::move(value), *this; }

    bool isStored() const { return position > 0; }
    // Whether this value of the record is converted by DIMLFAC (a real that the field scales).
    bool scales(const R& record, double value) const {
        switch (scaling) {
        case Scaling::Never: return false;
        case Scaling::ByDimlfac: return true;
        case Scaling::ByDimlfacExceptNone: return !standsForNone(value);
        case Scaling::ByDimlfacWhen: return scaledWhen && scaledWhen(record);
        }
        return false;
    }
    static bool standsForNone(double value) { return value > -1.001 && value < -0.999; }
};

namespace detail {

template <class T>
struct MemberOf;
template <class R, class T>
struct MemberOf<T R::*> {
    using Record = R;
    using Type = T;
};

template <auto Member>
using RecordOf = typename MemberOf<decltype(Member)>::Record;
template <auto Member>
using TypeOf = typename MemberOf<decltype(Member)>::Type;

template <class T>
inline constexpr bool isWideArray = std::is_array_v<T> && std::is_same_v<std::remove_extent_t<T>, wchar_t>;

template <auto Member>
FieldValue get(const RecordOf<Member>& record) {
    using T = TypeOf<Member>;
    const T& v = record.*Member;
    if constexpr (std::is_integral_v<T>) return static_cast<long long>(v);
    else if constexpr (isWideArray<T>) return std::wstring(v, wcsnlen(v, std::extent_v<T>));
    else return v;
}

template <auto Member>
void set(RecordOf<Member>& record, const FieldValue& value) {
    using T = TypeOf<Member>;
    T& out = record.*Member;
    if constexpr (std::is_integral_v<T>) {
        out = static_cast<T>(std::get<long long>(value));
    } else if constexpr (isWideArray<T>) {
        const std::wstring& text = std::get<std::wstring>(value);
        const std::size_t n = std::min(text.size(), std::extent_v<T> - 1);
        text.copy(out, n);
        out[n] = L'\0';
    } else {
        out = std::get<T>(value);
    }
}

}  // namespace detail

// The table entry of a member: field<&PARKPARAM::dParkDist>(L"dParkDist").stored(4, 40).length().
template <auto Member>
Field<detail::RecordOf<Member>> field(const wchar_t* name) {
    using T = detail::TypeOf<Member>;
    Field<detail::RecordOf<Member>> f;
    f.name = name;
    f.get = &detail::get<Member>;
    f.set = &detail::set<Member>;
    if constexpr (std::is_integral_v<T>) {
        static_assert(sizeof(T) < sizeof(long long), "integers are carried as long long");
        f.kind = FieldKind::Integer;
        f.minimum = std::numeric_limits<T>::min();
        f.maximum = std::numeric_limits<T>::max();
    } else if constexpr (std::is_same_v<T, double>) {
        f.kind = FieldKind::Real;
    } else if constexpr (detail::isWideArray<T>) {
        f.kind = FieldKind::Text;
        f.capacity = std::extent_v<T>;
    } else if constexpr (std::is_same_v<T, std::wstring>) {
        f.kind = FieldKind::Text;
    } else if constexpr (std::is_same_v<T, TextList>) {
        f.kind = FieldKind::TextList;
    } else {
        static_assert(std::is_same_v<T, host::Point3d>, "a record field is an integer, a real, a text, a list of texts or a point");
        f.kind = FieldKind::Point;
    }
    return f;
}

}  // namespace records
