#pragma once
// A drawing described as text, one object a line, to compare drawings in tests and in dxftool.

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/database.h"
#include "host/db/utf8.h"

namespace host::dxf::testing {

// Everything the drawing models, as text to compare: objects in handle order with their fields.
inline std::string describe(const Database& db) {
    std::string s;
    auto num = [](double d) {
        char buf[40];
        std::snprintf(buf, sizeof buf, "%.17g", d);
        return std::string(buf);
    };
    auto pt = [&](const Point3d& p) { return "(" + num(p.x) + "," + num(p.y) + "," + num(p.z) + ")"; };
    auto str = [](std::wstring_view w) { return "\"" + toUtf8(w) + "\""; };
    auto chain = [&](const ValueChain& c) {
        std::string out;
        for (const TypedValue& v : c) {
            out += " " + std::to_string(v.code()) + "=";
            std::visit(
                [&](const auto& x) {
                    using T = std::decay_t<decltype(x)>;
                    if constexpr (std::is_same_v<T, std::monostate>) out += "-";
                    else if constexpr (std::is_same_v<T, std::int16_t> || std::is_same_v<T, std::int32_t>) out += std::to_string(x);
                    else if constexpr (std::is_same_v<T, double>) out += num(x);
                    else if constexpr (std::is_same_v<T, std::wstring>) out += str(x);
                    else if constexpr (std::is_same_v<T, Point3d>) out += pt(x);
                    else out += "#" + std::to_string(x.handle());
                },
                v.value());
        }
        return out;
    };
    // Objects owned by an erased object are not written, as if erased with it.
    auto ownerErased = [&](const DbObject& o) {
        ObjectId owner = o.owner();
        for (int depth = 0; depth < 16 && !owner.isNull(); ++depth) {
            const DbObject* up = db.object(owner, true);
            if (!up) return false;
            if (up->isErased()) return true;
            owner = up->owner();
        }
        return false;
    };
    db.forEachObject([&](const DbObject& o) {
        if (ownerErased(o)) return;
        s += std::to_string(o.id().handle()) + " type " + std::to_string(static_cast<int>(o.type())) + " owner " +
             std::to_string(o.owner().handle()) + " xdict " + std::to_string(o.extensionDictionary.handle());
        if (const auto* e = dynamic_cast<const Entity*>(&o)) {
            // A light polyline of an R12 drawing is written as the older kind: the same shape.
            const std::wstring type = e->geometry.is<Polyline>() ? L"POLYLINE" : e->dxfType();
            s += " " + toUtf8(type) + " layer " + str(e->layer) + " color " + std::to_string(e->color) + " lt " + str(e->linetype);
            e->geometry.visit([&](const auto& g) {
                using G = std::decay_t<decltype(g)>;
                if constexpr (std::is_same_v<G, Line>) s += pt(g.start) + pt(g.end);
                else if constexpr (std::is_same_v<G, Arc>) s += pt(g.center) + num(g.radius) + " " + num(g.startAngle) + " " + num(g.endAngle);
                else if constexpr (std::is_same_v<G, Circle>) s += pt(g.center) + num(g.radius);
                else if constexpr (std::is_same_v<G, Text>)
                    s += pt(g.position) + pt(g.alignmentPoint) + num(g.height) + " " + num(g.rotation) + " " + num(g.widthFactor) +
                         str(g.value) + str(g.style) + std::to_string(g.horizontalAlignment) + std::to_string(g.verticalAlignment);
                else if constexpr (std::is_same_v<G, BlockReference>) s += str(g.blockName) + pt(g.position) + pt(g.scale) + num(g.rotation);
                else if constexpr (std::is_same_v<G, OtherEntity>) s += str(g.dxfType);
                else {
                    s += (g.closed ? " closed" : " open") + num(g.elevation) + " " + num(g.widths.constant());
                    for (std::size_t i = 0; i < g.vertices.size(); ++i)
                        s += pt(g.vertices[i].point) + num(g.vertices[i].bulge) + "/" + num(g.widths.at(i).start) + "/" +
                             num(g.widths.at(i).end);
                }
            });
            for (const XDataEntry& x : e->xdata) s += " xdata " + str(x.application) + chain(x.values);
        } else if (const auto* r = dynamic_cast<const SymbolRecord*>(&o)) {
            s += " name " + str(r->name);
            if (const auto* l = dynamic_cast<const LayerRecord*>(r))
                s += " " + std::to_string(l->color) + " " + str(l->linetype) + " " + std::to_string(l->flags);
            if (const auto* l = dynamic_cast<const LinetypeRecord*>(r)) {
                s += " " + str(l->description);
                for (double d : l->pattern) s += " " + num(d);
            }
            if (const auto* b = dynamic_cast<const BlockRecord*>(r)) {
                s += " base " + pt(b->basePoint) + " entities";
                for (ObjectId id : b->entities)
                    if (db.entity(id)) s += " " + std::to_string(id.handle());
            }
        } else if (const auto* d = dynamic_cast<const Dictionary*>(&o)) {
            // An entry a line of its own: the writer completes a root dictionary with the standard ones.
            for (const Dictionary::Entry& entry : d->entries())
                if (db.object(entry.id))
                    s += "\n" + std::to_string(o.id().handle()) + " holds " + str(entry.name) + "=" + std::to_string(entry.id.handle());
        } else if (const auto* x = dynamic_cast<const Xrecord*>(&o)) {
            s += chain(x->data);
        }
        s += "\n";
    });
    for (const auto& [name, value] : db.variables().explicitValues()) {
        s += "$" + toUtf8(name) + "=";
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::wstring>) s += str(x);
                else if constexpr (std::is_same_v<T, Point3d>) s += pt(x);
                else if constexpr (std::is_same_v<T, double>) s += num(x);
                else s += std::to_string(x);
            },
            value);
        s += "\n";
    }
    s += "model " + std::to_string(db.modelSpace().handle()) + " paper " + std::to_string(db.paperSpace().handle()) + " root " +
         std::to_string(db.namedObjectsDictionary().handle()) + "\n";
    return s;
}

inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find('\n', pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// What of `before` is not in `after`, line by line: what a round trip lost or changed.
inline std::vector<std::string> missingLines(const std::string& before, const std::string& after) {
    std::vector<std::string> kept = linesOf(after), missing;
    std::sort(kept.begin(), kept.end());
    for (const std::string& line : linesOf(before)) {
        if (line.rfind("model ", 0) == 0) continue;  // the layouts and root are compared as a whole
        if (!std::binary_search(kept.begin(), kept.end(), line)) missing.push_back(line);
    }
    return missing;
}

}  // namespace host::dxf::testing
