#include "host/db/typed_value.h"

#include <array>

namespace host {

namespace {

ValueKind scanGroupCodeRanges(int code) {
    struct Range {
        int first, last;
        ValueKind kind;
    };
    static constexpr Range kRanges[] = {
        {-5, -5, ValueKind::Handle},  // persistent reactor chain
        {-4, -4, ValueKind::String},  // selection filter operator
        {-3, -3, ValueKind::None},    // extended-data marker
        {-2, -1, ValueKind::Handle},  // entity names
        {0, 9, ValueKind::String},
        {10, 37, ValueKind::Point},
        {38, 59, ValueKind::Real},
        {60, 79, ValueKind::Int16},
        {90, 99, ValueKind::Int32},
        {100, 102, ValueKind::String},
        {105, 105, ValueKind::Handle},
        {110, 112, ValueKind::Point},
        {140, 149, ValueKind::Real},
        {160, 169, ValueKind::Int32},
        {170, 179, ValueKind::Int16},
        {210, 210, ValueKind::Point},
        {211, 239, ValueKind::Real},
        {270, 289, ValueKind::Int16},
        {290, 299, ValueKind::Int16},
        {300, 319, ValueKind::String},
        {320, 369, ValueKind::Handle},
        {370, 389, ValueKind::Int16},
        {390, 399, ValueKind::Handle},
        {400, 409, ValueKind::Int16},
        {410, 419, ValueKind::String},
        {420, 429, ValueKind::Int32},
        {430, 439, ValueKind::String},
        {440, 449, ValueKind::Int32},
        {450, 459, ValueKind::Int32},
        {460, 469, ValueKind::Real},
        {470, 479, ValueKind::String},
        {480, 481, ValueKind::Handle},
        {999, 1004, ValueKind::String},
        {1005, 1005, ValueKind::Handle},
        {1006, 1009, ValueKind::String},
        {1010, 1013, ValueKind::Point},
        {1014, 1059, ValueKind::Real},
        {1060, 1070, ValueKind::Int16},
        {1071, 1071, ValueKind::Int32},
        {rt::Real, rt::Real, ValueKind::Real},
        {rt::Point2d, rt::Point2d, ValueKind::Point},
        {rt::Short, rt::Short, ValueKind::Int16},
        {rt::Angle, rt::Angle, ValueKind::Real},
        {rt::String, rt::String, ValueKind::String},
        {rt::EntityName, rt::EntityName, ValueKind::Handle},
        {rt::Point3d, rt::Point3d, ValueKind::Point},
        {rt::Long, rt::Long, ValueKind::Int32},
    };
    for (const Range& r : kRanges)
        if (code >= r.first && code <= r.last) return r.kind;
    return ValueKind::None;
}

}  // namespace

ValueKind kindOfGroupCode(int code) {
    // Every value read or built asks this: the file's codes from a table, the host's result codes by
    // the ranges.
    constexpr int kFirst = -5, kLast = 1071;
    static const auto kTable = [] {
        std::array<ValueKind, kLast - kFirst + 1> table{};
        for (int c = kFirst; c <= kLast; ++c) table[static_cast<std::size_t>(c - kFirst)] = scanGroupCodeRanges(c);
        return table;
    }();
    if (code >= kFirst && code <= kLast) return kTable[static_cast<std::size_t>(code - kFirst)];
    return scanGroupCodeRanges(code);
}

namespace {

ValueKind kindOfValue(const TypedValue::Value& v) {
    static constexpr ValueKind kByIndex[] = {ValueKind::None,   ValueKind::Int16, ValueKind::Int32, ValueKind::Real,
                                             ValueKind::String, ValueKind::Point, ValueKind::Handle};
    return kByIndex[v.index()];
}

}  // namespace

TypedValue::TypedValue(int code, Value value) : code_(static_cast<std::int16_t>(code)), value_(std::move(value)) {
    if (code < -32768 || code > 32767) throw std::invalid_argument("group code out of range: " + std::to_string(code));
    if (kindOfValue(value_) != kindOfGroupCode(code))
        throw std::invalid_argument("value does not suit group code " + std::to_string(code));
}

}  // namespace host
