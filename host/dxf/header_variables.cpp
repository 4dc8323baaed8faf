/*
 * Chooses the group code that each header variable is written under, and writes the variable.
 * headerCodeOf first looks the name up in a fixed table of known variables. It keeps that entry
 * only when codeFits finds the value's kind matches the table code. Otherwise it falls back to a
 * code picked from the value's alternative: 70, 90, 40, 1 or 10. writeVariable then emits the
 * "$NAME" tag and the value under the chosen code, and leaves out z for variables flagged as
 * two-dimensional.
 */
#include "host/dxf/header_variables.h"

namespace host::dxf::detail {

namespace {

// The optional third field marks a variable whose point is written without z. Only LIMMAX, LIMMIN
// and VIEWCTR set it, and every other entry takes the struct's false.
constexpr HeaderCode kHeaderCodes[] = {
    {L"ACADVER", 1},    {L"ANGBASE", 50},   {L"ANGDIR", 70},       {L"AUNITS", 70},      {L"AUPREC", 70},
    {L"CECOLOR", 62},   {L"CELTYPE", 6},    {L"CLAYER", 8},        {L"DIMASZ", 40},      {L"DIMLFAC", 40},
    {L"DIMSCALE", 40},  {L"DIMTXT", 40},    {L"DWGCODEPAGE", 3},   {L"EXTMAX", 10},      {L"EXTMIN", 10},
    {L"INSBASE", 10},   {L"INSUNITS", 70},  {L"LIMMAX", 10, true}, {L"LIMMIN", 10, true}, {L"LTSCALE", 40},
    {L"LUNITS", 70},    {L"LUPREC", 70},    {L"MEASUREMENT", 70},  {L"ORTHOMODE", 70},   {L"PDMODE", 70},
    {L"PDSIZE", 40},    {L"TEXTSIZE", 40},  {L"TEXTSTYLE", 7},     {L"UCSORG", 10},      {L"UCSXDIR", 10},
    {L"UCSYDIR", 10},   {L"OSMODE", 70},    {L"VIEWCTR", 10, true}, {L"VIEWSIZE", 40},   {L"HANDLING", 70},
};

// Whether a group code carries a value of this kind: a variable the host does not know may hold
// anything, and its table code fits only a value of the kind it was made for.
bool codeFits(int code, const VariableValue& v) {
    const ValueKind kind = kindOfGroupCode(code);
    // A string fits both the String and the Handle kinds, so a handle-coded variable holding text
    // keeps its code.
    return std::visit(Overloaded{
                          [&](std::int16_t) { return kind == ValueKind::Int16; },
                          [&](std::int32_t) { return kind == ValueKind::Int32; },
                          [&](double) { return kind == ValueKind::Real; },
                          [&](const std::wstring&) { return kind == ValueKind::String || kind == ValueKind::Handle; },
                          [&](const Point3d&) { return kind == ValueKind::Point; },
                      },
                      v);
}

}  // namespace

HeaderCode headerCodeOf(std::wstring_view name, const VariableValue& v) {
    // A known name whose value is of the wrong kind does not match here and falls through to the
    // fallback. For example, ACADVER holding a double is written under 40 rather than 1.
    for (const HeaderCode& h : kHeaderCodes)
        if (h.name == name && codeFits(h.code, v)) return h;
    const int code = std::visit(Overloaded{
                                    [](std::int16_t) { return 70; },
                                    [](std::int32_t) { return 90; },
                                    [](double) { return 40; },
                                    [](const std::wstring&) { return 1; },
                                    [](const Point3d&) { return 10; },
                                },
                                v);
    // The fallback entry leaves twoD false, so a point written under code 10 always keeps its z.
    return {name, code};
}

void writeVariable(Out& out, std::wstring_view name, const VariableValue& v, int code, bool twoD) {
    // The variable's name goes out under group code 9 with a leading '$', encoded by the output's
    // codec.
    out.text(9, L"$" + std::wstring(name));
    std::visit(Overloaded{
                   [&](std::int16_t i) { out.integer(code, i); },
                   [&](std::int32_t i) { out.integer(code, i); },
                   [&](double d) { out.real(code, d); },
                   [&](const std::wstring& s) { out.text(code, s); },
                   [&](const Point3d& p) { out.point(code, p, !twoD); },
               },
               v);
}

}  // namespace host::dxf::detail
