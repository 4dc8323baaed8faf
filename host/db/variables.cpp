#include "host/db/variables.h"

#include "host/db/entity.h"

namespace host {

namespace {

using I16 = std::int16_t;

const VariableInfo kVariables[] = {
    {L"ACADVER", std::wstring(L"AC1024"), true},
    {L"ANGBASE", 0.0, true},
    {L"ANGDIR", I16{0}, true},
    {L"AUNITS", I16{0}, true},
    {L"AUPREC", I16{0}, true},
    {L"CECOLOR", I16{256}, true},
    {L"CELTYPE", std::wstring(L"ByLayer"), true},
    {L"CLAYER", std::wstring(L"0"), true},
    {L"CMDECHO", I16{1}, false},
    {L"DIMASZ", 2.5, true},
    {L"DIMLFAC", 1.0, true},
    {L"DIMSCALE", 1.0, true},
    {L"DIMTXT", 2.5, true},
    {L"DWGCODEPAGE", std::wstring(L"ANSI_1252"), true},
    {L"EXTMAX", Point3d{0, 0, 0}, true},
    {L"EXTMIN", Point3d{0, 0, 0}, true},
    {L"FILEDIA", I16{1}, false},
    {L"INSBASE", Point3d{0, 0, 0}, true},
    {L"INSUNITS", I16{6}, true},  // metres: road plans are drawn in metres unless DIMLFAC says otherwise
    {L"LIMMAX", Point3d{420, 297, 0}, true},
    {L"LIMMIN", Point3d{0, 0, 0}, true},
    {L"LTSCALE", 1.0, true},
    {L"LUNITS", I16{2}, true},
    {L"LUPREC", I16{4}, true},
    {L"MEASUREMENT", I16{1}, true},
    {L"ORTHOMODE", I16{0}, true},
    {L"OSMODE", I16{4133}, false},  // endpoint, centre, intersection, extension
    {L"PDMODE", I16{0}, true},
    {L"PDSIZE", 0.0, true},
    {L"PICKBOX", I16{3}, false},
    {L"TEXTSIZE", 2.5, true},
    {L"TEXTSTYLE", std::wstring(L"Standard"), true},
    {L"UCSORG", Point3d{0, 0, 0}, true},
    {L"UCSXDIR", Point3d{1, 0, 0}, true},
    {L"UCSYDIR", Point3d{0, 1, 0}, true},
    {L"VIEWCTR", Point3d{0, 0, 0}, false},
    {L"VIEWSIZE", 100.0, false},
};

}  // namespace

std::span<const VariableInfo> knownVariables() { return kVariables; }

const VariableInfo* findVariable(std::wstring_view name) {
    for (const VariableInfo& v : kVariables)
        if (equalsNoCase(v.name, name)) return &v;
    return nullptr;
}

std::optional<VariableValue> Variables::get(std::wstring_view name) const {
    if (auto it = values_.find(toUpper(name)); it != values_.end()) return it->second;
    if (const VariableInfo* info = findVariable(name)) return info->defaultValue;
    return std::nullopt;
}

double Variables::getReal(std::wstring_view name) const {
    const auto v = get(name);
    if (!v) return 0;
    if (auto d = std::get_if<double>(&*v)) return *d;
    if (auto i = std::get_if<std::int16_t>(&*v)) return *i;
    if (auto l = std::get_if<std::int32_t>(&*v)) return *l;
    return 0;
}

int Variables::getInt(std::wstring_view name) const {
    const auto v = get(name);
    if (!v) return 0;
    if (auto i = std::get_if<std::int16_t>(&*v)) return *i;
    if (auto l = std::get_if<std::int32_t>(&*v)) return *l;
    return 0;
}

std::wstring Variables::getString(std::wstring_view name) const {
    const auto v = get(name);
    if (auto s = v ? std::get_if<std::wstring>(&*v) : nullptr) return *s;
    return {};
}

bool Variables::set(std::wstring_view name, VariableValue value) {
    if (name.empty()) return false;
    if (const VariableInfo* info = findVariable(name)) {
        const bool widenToReal = std::holds_alternative<double>(info->defaultValue) &&
                                 (std::holds_alternative<std::int16_t>(value) || std::holds_alternative<std::int32_t>(value));
        if (widenToReal)
            value = std::holds_alternative<std::int16_t>(value) ? double(std::get<std::int16_t>(value))
                                                                : double(std::get<std::int32_t>(value));
        const bool narrowToShort = std::holds_alternative<std::int16_t>(info->defaultValue) &&
                                   std::holds_alternative<std::int32_t>(value);
        if (narrowToShort) {
            const std::int32_t l = std::get<std::int32_t>(value);
            if (l < -32768 || l > 32767) return false;
            value = static_cast<std::int16_t>(l);
        }
        if (value.index() != info->defaultValue.index()) return false;
    }
    values_.insert_or_assign(toUpper(name), std::move(value));
    return true;
}

bool Variables::isSet(std::wstring_view name) const { return values_.contains(toUpper(name)); }

}  // namespace host
