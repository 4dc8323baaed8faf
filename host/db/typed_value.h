#pragma once
// Typed values: a group code and a value whose type the code decides, as in the drawing's files
// and the host's result-buffer chains. A chain is an ordinary vector of them.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "host/db/geometry.h"
#include "host/db/object_id.h"

namespace host {

enum class ValueKind { None, Int16, Int32, Real, String, Point, Handle };

// The kind a group code carries: the drawing-file ranges (1 string, 10 point, 40 real, 70 16-bit,
// 90 32-bit, 330 handle, 1000-1071 extended data, ...) and the result-type codes of the host's
// calls (5001 real, 5003 short, 5005 string, 5009 point, 5010 long, 5006 entity).
ValueKind kindOfGroupCode(int code);

// Result-type codes used where a value is not a drawing property (system variables, input).
namespace rt {
inline constexpr int Real = 5001;
inline constexpr int Point2d = 5002;
inline constexpr int Short = 5003;
inline constexpr int Angle = 5004;
inline constexpr int String = 5005;
inline constexpr int EntityName = 5006;
inline constexpr int Point3d = 5009;
inline constexpr int Long = 5010;
}  // namespace rt

class TypedValue {
public:
    using Value = std::variant<std::monostate, std::int16_t, std::int32_t, double, std::wstring, Point3d, ObjectId>;

    TypedValue() = default;
    // Throws std::invalid_argument when the value does not suit the code (code is programmer input).
    TypedValue(int code, Value value);

    int code() const { return code_; }
    ValueKind kind() const { return kindOfGroupCode(code_); }
    const Value& value() const { return value_; }

    // Typed access; each throws std::bad_variant_access when the value is of another kind.
    std::int16_t int16() const { return std::get<std::int16_t>(value_); }
    std::int32_t int32() const { return std::get<std::int32_t>(value_); }
    double real() const { return std::get<double>(value_); }
    const std::wstring& string() const { return std::get<std::wstring>(value_); }
    const Point3d& point() const { return std::get<Point3d>(value_); }
    ObjectId handle() const { return std::get<ObjectId>(value_); }

    bool holdsInt16() const { return std::holds_alternative<std::int16_t>(value_); }
    bool holdsInt32() const { return std::holds_alternative<std::int32_t>(value_); }
    bool holdsReal() const { return std::holds_alternative<double>(value_); }
    bool holdsString() const { return std::holds_alternative<std::wstring>(value_); }

    friend bool operator==(const TypedValue&, const TypedValue&) = default;

private:
    std::int16_t code_ = 0;
    Value value_;
};

using ValueChain = std::vector<TypedValue>;

}  // namespace host
