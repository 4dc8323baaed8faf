#include "addon/velabase/helpers.h"

#include <cmath>
#include <cwchar>

#include "host/db/documents.h"
#include "host/editor/aced.h"

namespace vela::ent {

int SelectEnt(host::ObjectId& id, const wchar_t* prompt, host::Point3d& pickPoint) {
    ads_name entity{};
    ads_point at{};
    if (acedEntSel(prompt, entity, at) != RTNORM) return 0;
    host::ObjectId picked;
    if (acdbGetObjectId(picked, entity) != RTNORM) return 0;
    id = picked;
    pickPoint = {at[0], at[1], at[2]};
    return 1;
}

int SelectEnt(host::ObjectId& id, const wchar_t* prompt) {
    host::Point3d ignored;
    return SelectEnt(id, prompt, ignored);
}

}  // namespace vela::ent

namespace vela::geo {

namespace {

host::Point3d variablePoint(const host::Database& db, const wchar_t* name, host::Point3d fallback) {
    const auto value = db.variables().get(name);
    if (value && std::holds_alternative<host::Point3d>(*value)) return std::get<host::Point3d>(*value);
    return fallback;
}

host::Point3d unit(host::Point3d v, host::Point3d fallback) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (length < 1e-12) return fallback;
    return {v.x / length, v.y / length, v.z / length};
}

struct Ucs {
    host::Point3d origin, x, y, z;
};

Ucs currentUcs() {
    Ucs u{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const host::Database* db = host::workingDatabase();
    if (!db) return u;
    u.origin = variablePoint(*db, L"UCSORG", u.origin);
    u.x = unit(variablePoint(*db, L"UCSXDIR", u.x), {1, 0, 0});
    u.y = unit(variablePoint(*db, L"UCSYDIR", u.y), {0, 1, 0});
    u.z = unit({u.x.y * u.y.z - u.x.z * u.y.y, u.x.z * u.y.x - u.x.x * u.y.z, u.x.x * u.y.y - u.x.y * u.y.x}, {0, 0, 1});
    return u;
}

double dot(const host::Point3d& a, const host::Point3d& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void copyText(wchar_t* out, std::size_t capacity, const std::wstring& text) {
    const std::size_t n = std::min(text.size(), capacity - 1);
    std::wmemcpy(out, text.data(), n);
    out[n] = L'\0';
}

}  // namespace

int GetClosestPt(host::ObjectId id, const host::Point3d& from, host::Point3d& closest) {
    const host::Database* db = host::workingDatabase();
    const host::Entity* e = db ? db->entity(id) : nullptr;
    if (!e) return 0;
    const auto p = e->closestPointTo(from);
    if (!p) return 0;
    closest = *p;
    return 1;
}

void InitTextParam(TEXTPARAM& param) {
    param = TEXTPARAM{};
    const host::Database* db = host::workingDatabase();
    if (!db) return;
    const double size = db->variables().getReal(L"TEXTSIZE");
    if (size > 0) param.dHeight = size;
    const std::wstring style = db->variables().getString(L"TEXTSTYLE");
    if (!style.empty()) copyText(param.szStyle, std::size(param.szStyle), style);
    copyText(param.szLayer, std::size(param.szLayer), db->variables().getString(L"CLAYER"));
}

host::Point3d Ucs2wcs(const host::Point3d& p) {
    const Ucs u = currentUcs();
    return {u.origin.x + p.x * u.x.x + p.y * u.y.x + p.z * u.z.x, u.origin.y + p.x * u.x.y + p.y * u.y.y + p.z * u.z.y,
            u.origin.z + p.x * u.x.z + p.y * u.y.z + p.z * u.z.z};
}

host::Point3d Wcs2ucs(const host::Point3d& p) {
    const Ucs u = currentUcs();
    const host::Point3d d{p.x - u.origin.x, p.y - u.origin.y, p.z - u.origin.z};
    return {dot(d, u.x), dot(d, u.y), dot(d, u.z)};
}

}  // namespace vela::geo

namespace vela::cad {

int ScrlbrtPt(host::Point3d& lowerLeft, host::Point3d& upperRight) {
    const host::Database* db = host::workingDatabase();
    if (!db) return 0;
    const host::Point3d centre = geo::Ucs2wcs(geo::variablePoint(*db, L"VIEWCTR", {0, 0, 0}));
    const double height = db->variables().getReal(L"VIEWSIZE");
    if (!(height > 0)) return 0;
    double aspect = 1.6;
    const host::Point3d screen = geo::variablePoint(*db, L"SCREENSIZE", {0, 0, 0});
    if (screen.x > 0 && screen.y > 0) aspect = screen.x / screen.y;
    const double halfW = height * aspect / 2, halfH = height / 2;
    lowerLeft = {centre.x - halfW, centre.y - halfH, 0};
    upperRight = {centre.x + halfW, centre.y + halfH, 0};
    return 1;
}

}  // namespace vela::cad
