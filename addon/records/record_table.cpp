#include "addon/records/record_table.h"

namespace records {

const wchar_t* KindName(host::ValueKind kind) {
    switch (kind) {
    case host::ValueKind::Int16: return L"a 16-bit integer";
    case host::ValueKind::Int32: return L"a 32-bit integer";
    case host::ValueKind::Real: return L"a real";
    case host::ValueKind::String: return L"a text";
    case host::ValueKind::Point: return L"a point";
    case host::ValueKind::Handle: return L"a handle";
    default: return L"nothing";
    }
}

}  // namespace records
