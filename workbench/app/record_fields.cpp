/*
 * Turns one field value into the text a handed record carries, choosing the form by which
 * alternative the variant holds.
 */
#include "record_fields.h"

#include "addon/strutil/strutil.h"

namespace roadui {

std::wstring FieldText(const records::FieldValue& value) {
    if (const auto* i = std::get_if<long long>(&value)) return std::to_wstring(*i);
    if (const auto* d = std::get_if<double>(&value)) return strutil::FormatExact(*d);
    if (const auto* s = std::get_if<std::wstring>(&value)) return *s;
    if (const auto* list = std::get_if<records::TextList>(&value)) {
        std::wstring text;
        for (const std::wstring& item : *list) text += (text.empty() ? L"" : L", ") + item;
        return text;
    }
    // Any other alternative is read as a point, its three coordinates joined by commas without
    // spaces: (1, 2.5, 0) gives "1,2.5,0".
    const host::Point3d& p = std::get<host::Point3d>(value);
    return strutil::FormatExact(p.x) + L"," + strutil::FormatExact(p.y) + L"," + strutil::FormatExact(p.z);
}

}  // namespace roadui
