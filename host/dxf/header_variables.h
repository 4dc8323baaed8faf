#pragma once
// The group codes of header variables: each known variable's code, and for one the host does not
// know, a code chosen from the kind of value it holds. Internal to host/dxf.

#include <string_view>

#include "host/db/variables.h"
#include "host/dxf/output.h"

namespace host::dxf::detail {

struct HeaderCode {
    std::wstring_view name;
    int code;
    bool twoD = false;
};

// The code a variable is written with: its own when its value fits it, else one for the value's kind.
HeaderCode headerCodeOf(std::wstring_view name, const VariableValue& v);
void writeVariable(Out& out, std::wstring_view name, const VariableValue& v, int code, bool twoD);

}  // namespace host::dxf::detail
