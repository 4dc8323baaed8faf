#pragma once
// Writing an object's modelled fields from its type's table, with the tags its file kept put back
// under the subclass that held them. For entities and symbol records alike. Internal to host/dxf.

#include "host/dxf/drawing_writer.h"

namespace host::dxf::detail {

template <class G>
void Writer::writeFields(const G& g, std::span<const Field<G>> fields, int section, const Extras* x,
                         const std::vector<std::vector<Tag>>* groups) {
    if (section < -1) return;  // R12 writes every field with the first subclass, none after
    for (const Field<G>& f : fields) {
        if (section >= 0 && f.section != section) continue;
        switch (f.kind) {
        case FieldKind::Point: {
            const Point3d& p = g.*f.point;
            if (f.optional && p.x == f.fallback && p.y == f.fallback && p.z == f.fallback) break;
            out_.point(f.code, p);
            break;
        }
        case FieldKind::Component: {
            const double v = coordinate(g.*f.point, f.component);
            if (!(f.optional && v == f.fallback)) out_.real(f.code, v);
            break;
        }
        case FieldKind::Real: {
            const double v = g.*f.real;
            if (!(f.optional && v == f.fallback)) out_.real(f.code, v);
            break;
        }
        case FieldKind::Angle: {
            const double v = g.*f.real;
            if (!(f.optional && v == f.fallback)) out_.real(f.code, v * (180 / kPi));
            break;
        }
        case FieldKind::Int: {
            const int v = g.*f.integer;
            if (!(f.optional && v == static_cast<int>(f.fallback))) out_.integer(f.code, v);
            break;
        }
        case FieldKind::Int16: out_.integer(f.code, g.*f.int16); break;
        case FieldKind::String:
        case FieldKind::Name: {
            const std::wstring& v = f.kind == FieldKind::Name ? (g.*f.name).str() : g.*f.text;
            if (f.optional && v == f.fallbackText) break;
            if (f.code == 2 || f.code == 6 || f.code == 8) out_.name(f.code, v);  // names keep the file's spelling
            else out_.text(f.code, v);
            break;
        }
        case FieldKind::Kept: {
            const auto original = x ? x->original(f.code) : std::nullopt;
            if (original) out_.tag(f.code, *original);
            else out_.text(f.code, f.fallbackText);
            break;
        }
        case FieldKind::Count:
        case FieldKind::Sum: {
            const std::vector<double>* list = nullptr;
            for (const Field<G>& other : fields)
                if (other.kind == FieldKind::RealList) list = &(g.*other.list);
            if (f.kind == FieldKind::Count) {
                out_.integer(f.code, list ? static_cast<long long>(list->size()) : 0);
            } else {
                double total = 0;
                if (list)
                    for (double d : *list) total += std::abs(d);
                out_.real(f.code, total);
            }
            break;
        }
        case FieldKind::RealList: {
            // Each value with the group it starts as read; a new value's group as a new one is written.
            const std::vector<double>& list = g.*f.list;
            for (std::size_t i = 0; i < list.size(); ++i) {
                out_.real(f.code, list[i]);
                if (groups && i < groups->size()) writeTags(out_, (*groups)[i]);
                else if (!r12_) out_.integer(74, 0);
            }
            break;
        }
        }
    }
}

}  // namespace host::dxf::detail
