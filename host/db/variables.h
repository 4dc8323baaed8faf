#pragma once
// Header and system variables: named values with the host's defaults and types. A variable the
// drawing never set answers its default; setting one with a value of the wrong type is refused.

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "host/db/geometry.h"

namespace host {

using VariableValue = std::variant<std::int16_t, std::int32_t, double, std::wstring, Point3d>;

struct VariableInfo {
    std::wstring_view name;  // without the "$" of the drawing file
    VariableValue defaultValue;
    bool savedInDrawing;  // false: a setting of the session, not written to the file
};

// The variables the host knows, with their defaults.
const VariableInfo* findVariable(std::wstring_view name);
std::span<const VariableInfo> knownVariables();

class Variables {
public:
    // The value of a known variable (its default when unset), or of an unknown one the drawing carried.
    std::optional<VariableValue> get(std::wstring_view name) const;
    double getReal(std::wstring_view name) const;       // 0 when missing or not numeric
    std::wstring getString(std::wstring_view name) const;
    int getInt(std::wstring_view name) const;

    // Known variables take only their own type (an integer is widened to a real variable);
    // unknown ones are kept as given, for the drawing file to write back.
    bool set(std::wstring_view name, VariableValue value);
    bool isSet(std::wstring_view name) const;

    // Variables set in this drawing, in name order (known and unknown alike).
    const std::map<std::wstring, VariableValue, std::less<>>& explicitValues() const { return values_; }

private:
    std::map<std::wstring, VariableValue, std::less<>> values_;  // keys upper case
};

}  // namespace host
