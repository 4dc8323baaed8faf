// Writing blocks and entities, changed ones from their fields and the tags their file kept.

#include "host/dxf/drawing_writer.h"
#include "host/dxf/writer_fields.h"

#include <cmath>

namespace host::dxf::detail {

namespace {

std::string narrow(std::wstring_view s) {
    std::string out;
    for (wchar_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace

// ---- blocks and entities ------------------------------------------------------------------------

void Writer::writeBlockBegin(const BlockRecord& r, const BlockSource* b) {
    const bool paper = toUpper(r.name).starts_with(L"*PAPER_SPACE");
    if (b) {
        if (unchanged_ || fingerprint(r) == b->fingerprint) {
            out_.raw(src_->text(b->begin));
            return;
        }
        // The BLOCK as read, with the name and base point of the drawing's record.
        TagReader rd(src_->bytes, b->begin.begin);
        Tag t;
        bool nameDone = false;
        while (rd.offset() < b->begin.end && rd.next(t)) {
            switch (t.code) {
            case 2:
            case 3:
                out_.text(t.code, r.name);
                nameDone = true;
                break;
            case 10: out_.real(10, r.basePoint.x); break;
            case 20: out_.real(20, r.basePoint.y); break;
            case 30: out_.real(30, r.basePoint.z); break;
            default: out_.tag(t);
            }
        }
        if (!nameDone) out_.text(2, r.name);
        return;
    }
    const auto [begin, end] = blockEnds_.at(r.id().handle());
    out_.tag(0, "BLOCK");
    if (handles_) out_.handle(5, begin);
    if (!r12_) {
        out_.handle(330, r.id().handle());
        out_.tag(100, "AcDbEntity");
    }
    if (paper) out_.integer(67, 1);
    out_.tag(8, "0");
    if (!r12_) out_.tag(100, "AcDbBlockBegin");
    out_.text(2, r.name);
    out_.integer(70, 0);
    out_.point(10, r.basePoint);
    out_.text(3, r.name);
    out_.tag(1, "");
}

void Writer::writeBlockEnd(const BlockRecord& r, const BlockSource* b) {
    if (b) {
        out_.raw(src_->text(b->end));
        return;
    }
    const std::uint64_t end = blockEnds_.at(r.id().handle()).second;
    out_.tag(0, "ENDBLK");
    if (handles_) out_.handle(5, end);
    if (!r12_) {
        out_.handle(330, r.id().handle());
        out_.tag(100, "AcDbEntity");
    }
    if (toUpper(r.name).starts_with(L"*PAPER_SPACE")) out_.integer(67, 1);
    out_.tag(8, "0");
    if (!r12_) out_.tag(100, "AcDbBlockEnd");
}

void Writer::writeBlocks(const SectionSource* s) {
    openSection(s, "BLOCKS");
    std::unordered_set<std::uint64_t> written;
    auto writeBlock = [&](const BlockRecord& r, const BlockSource* b) {
        written.insert(r.id().handle());
        writeBlockBegin(r, b);
        const bool layout = r.id() == db_.modelSpace() || r.id() == db_.paperSpace();
        if (!layout) db_.forEachEntity([&](const Entity& e) { writeEntity(e); }, r.id());
        else if (src_ && !src_->inLayoutBlock.empty())
            db_.forEachEntity([&](const Entity& e) { if (src_->inLayoutBlock.contains(e.id().handle())) writeEntity(e); }, r.id());
        writeBlockEnd(r, b);
        out_.maybeFlush();
    };
    if (s)
        for (const BlockSource& b : src_->blocks)
            if (const auto* r = db_.get<BlockRecord>(ObjectId(b.record))) writeBlock(*r, &b);
    for (ObjectId id : db_.records(SymbolTable::BlockRecord))
        if (const auto* r = db_.get<BlockRecord>(id); r && !written.contains(id.handle()) && blockEnds_.contains(id.handle()))
            writeBlock(*r, nullptr);
    closeSection(s);
}

void Writer::writeEntities(const SectionSource* s) {
    if (s && layoutsAsRead()) {
        // The layouts hold the entities read and no more: the section as read, with the entities opened
        // for a change since written in their place (erased ones left out).
        std::vector<const ObjectSource*> changedHere;
        auto inSection = [&](const ObjectSource* t) {
            if (t->span().begin >= s->open.end && t->span().end <= s->close.begin) changedHere.push_back(t);
        };
        std::for_each(src_->touched.begin(), src_->touched.end(), inSection);
        std::for_each(src_->handleless.begin(), src_->handleless.end(), inSection);
        std::sort(changedHere.begin(), changedHere.end(), [](const ObjectSource* a, const ObjectSource* b) { return a->span().begin < b->span().begin; });
        changedHere.erase(std::unique(changedHere.begin(), changedHere.end()), changedHere.end());
        openSection(s, "ENTITIES");
        std::size_t at = s->open.end;
        for (const ObjectSource* t : changedHere) {
            out_.raw(src_->bytes.substr(at, t->span().begin - at));
            if (const Entity* e = db_.entity(ObjectId(t->handle))) writeEntity(*e);
            at = t->span().end;
        }
        out_.raw(src_->bytes.substr(at, s->close.begin - at));
        closeSection(s);
        return;
    }
    openSection(s, "ENTITIES");
    auto inEntities = [&](const Entity& e) {
        if (!src_ || src_->inLayoutBlock.empty() || !src_->inLayoutBlock.contains(e.id().handle())) writeEntity(e);
    };
    db_.forEachEntity(inEntities, db_.modelSpace());
    db_.forEachEntity(inEntities, db_.paperSpace());
    closeSection(s);
}

void Writer::writeEntity(const Entity& e) {
    if (const auto* other = e.geometry.getIf<OtherEntity>(); other && endsContainer(narrow(other->dxfType)))
        throw WriteError("entity " + handleText(e.id().handle()) + ": \"" + narrow(other->dxfType) +
                         "\" is no entity type; written, it would end the block or section that holds it");
    const ObjectSource* os = sourceOf(e, src_);
    if (os && !changed(e, os)) {
        copyAsRead(*os);
        out_.maybeFlush();
        return;
    }
    const ObjectSource* copyOf = nullptr;
    if (!os && e.geometry.is<OtherEntity>()) {
        // An entity the drawing does not model can only be written from the tags it was read with.
        const ObjectSource* any = src_ ? src_->recordOf(e) : nullptr;
        if (!any) return;
        copyOf = any;
    }
    out_.setContext("entity", e.id().handle());
    writeEntityFields(e, os, copyOf);
    out_.maybeFlush();
}

void Writer::writeGeometry(const Entity& e, int section, Extras* x) {
    e.geometry.visit(Overloaded{
        [&](const Line& g) { writeFields<Line>(g, lineFields(), section); },
        [&](const Arc& g) { writeFields<Arc>(g, arcFields(), section); },
        [&](const Circle& g) { writeFields<Circle>(g, circleFields(), section); },
        [&](const Text& g) { writeFields<Text>(g, textFields(), section); },
        [&](const BlockReference& g) { writeFields<BlockReference>(g, insertFields(), section); },
        [](const OtherEntity&) {},
        [&](const Polyline& p) {
            if (section != 1 && section != -1) return;
            auto originalFlags = [&]() -> int {
                if (x)
                    if (auto v = x->original(70)) {
                        Tag t;
                        t.code = 70;
                        t.value = *v;
                        try {
                            return parseInt16(t) & ~1;
                        } catch (const ParseError&) {
                        }
                    }
                return 0;
            };
            const int flags = originalFlags() | (p.closed ? 1 : 0);
            if (p.legacy2d || r12_) {
                out_.integer(66, 1);
                out_.point(10, {0, 0, p.elevation});
                out_.integer(70, flags);
                return;
            }
            out_.integer(90, static_cast<long long>(p.vertices.size()));
            out_.integer(70, flags);
            if (p.widths.constant() != 0) out_.real(43, p.widths.constant());
            if (p.elevation != 0) out_.real(38, p.elevation);
            const std::vector<std::vector<Tag>>* groups = nullptr;
            if (x)
                for (const Extras::Section& s : x->sections)
                    if (equalsNoCaseAscii(s.marker, "AcDbPolyline")) groups = &s.groups;
            for (std::size_t i = 0; i < p.vertices.size(); ++i) {
                const PolylineVertex& v = p.vertices[i];
                out_.real(10, v.point.x);
                out_.real(20, v.point.y);
                writeWidths(p.widths.at(i));
                if (v.bulge != 0) out_.real(42, v.bulge);
                if (groups && i < groups->size()) writeTags(out_, (*groups)[i]);
            }
        },
    });
}

void Writer::writeEntityFields(const Entity& e, const ObjectSource* os, const ObjectSource* copyOf) {
    const ObjectSource* from = os ? os : copyOf;
    std::optional<Extras> x;
    if (from) x = splitExtras(src_->bytes, from->span(), classifierOf(e.geometry), true);
    // A copy of an entity with vertices or attributes of its own would need new handles inside
    // tags the drawing does not model: such a copy is not written.
    if (copyOf && !x->subs.empty()) return;
    const auto* poly = e.geometry.getIf<Polyline>();
    const bool asLegacy = poly && (poly->legacy2d || r12_);
    // The type of a modelled entity is one of a few names: no string is made for it.
    static constexpr std::string_view kTypes[] = {"LINE", "ARC", "CIRCLE", "LWPOLYLINE", "TEXT", "INSERT"};
    std::string otherType;
    std::string_view type = poly ? (asLegacy ? "POLYLINE" : "LWPOLYLINE") : std::string_view();
    if (const auto* other = e.geometry.getIf<OtherEntity>()) type = otherType = narrow(other->dxfType);
    else if (!poly) type = kTypes[e.geometry.index()];
    const bool paper = inPaperSpace(e.owner());

    writeObjectHead(type, e.id().handle(), e.owner().handle(), e.extensionDictionary, x && os ? &x->head : nullptr);

    const std::span<const std::string_view> markers = markersOf(e.geometry);
    for (std::size_t i = 0; i < markers.size(); ++i) {
        Extras::Section* sec = nullptr;
        if (!r12_) {
            out_.tag(100, markers[i]);
            if (x) sec = x->take(markers[i]);
        }
        if (i == 0) {
            if (paper) out_.integer(67, 1);
            out_.name(8, e.layer);
            if (e.linetype != L"ByLayer") out_.name(6, e.linetype);
            if (e.color != 256) out_.integer(62, e.color);
        }
        writeGeometry(e, r12_ ? (i == 0 ? -1 : -2) : static_cast<int>(i), x ? &*x : nullptr);
        if (sec) writeTags(out_, sec->tags);
    }
    if (x) {
        for (Extras::Section& s : x->sections)
            if (!s.used) {
                if (!r12_) out_.tag(100, s.marker);
                writeTags(out_, s.tags);
            }
        writeTags(out_, x->loose.tags);
    }
    for (const XDataEntry& xd : e.xdata) {
        out_.name(1001, xd.application);
        for (const TypedValue& v : xd.values) out_.value(v);
    }

    if (asLegacy) {
        writePolylineTail(e, *poly, x ? &*x : nullptr, !os);
    } else if (x && os && !x->subs.empty()) {
        out_.raw(src_->text(x->subs));  // the attributes of a block reference, as read
    }
}

// The vertices and SEQEND of a polyline written the older way; the handles of the vertices it had
// are kept, new ones come from the plan.
void Writer::writePolylineTail(const Entity& e, const Polyline& p, const Extras* x, bool copy) {
    std::vector<std::uint64_t> vertexHandles;
    std::vector<std::vector<Tag>> vertexExtras;
    std::uint64_t seqend = 0;
    std::vector<Tag> seqendExtras;
    if (x && !copy && !x->subs.empty()) {
        TagReader r(src_->bytes, x->subs.begin);
        Tag t;
        bool inVertex = false, inSeqend = false, inEntity = false;
        while (r.offset() < x->subs.end && r.next(t)) {
            if (t.code == 0) {
                inVertex = trim(t.value) == "VERTEX";
                inSeqend = trim(t.value) == "SEQEND";
                inEntity = false;
                if (inVertex) vertexHandles.push_back(0), vertexExtras.emplace_back();
                continue;
            }
            if (t.code == 5) {
                if (inVertex) vertexHandles.back() = parseHandle(t);
                if (inSeqend) seqend = parseHandle(t);
                continue;
            }
            if (t.code == 100) {
                inEntity = trim(t.value) == "AcDbEntity";
                continue;
            }
            if (t.code == 330 || t.code == 8 || (inEntity && (t.code == 6 || t.code == 62 || t.code == 67))) continue;
            if (inVertex && (t.code == 10 || t.code == 20 || t.code == 30 || t.code == 40 || t.code == 41 || t.code == 42 || t.code == 70))
                continue;
            if (inVertex) vertexExtras.back().push_back(t);
            else if (inSeqend) seqendExtras.push_back(t);
        }
    }
    std::uint64_t fresh = 0;
    if (auto it = subHandles_.find(e.id().handle()); it != subHandles_.end()) fresh = it->second;
    auto nextFresh = [&]() { return fresh++; };
    const bool paper = inPaperSpace(e.owner());
    auto common = [&](const char* type, std::uint64_t h, const char* marker2, const char* marker3) {
        out_.tag(0, type);
        if (handles_) out_.handle(5, h);
        if (!r12_) {
            out_.handle(330, e.id().handle());
            out_.tag(100, "AcDbEntity");
        }
        if (paper) out_.integer(67, 1);
        out_.name(8, e.layer);
        if (!r12_ && marker2) out_.tag(100, marker2);
        if (!r12_ && marker3) out_.tag(100, marker3);
    };
    for (std::size_t i = 0; i < p.vertices.size(); ++i) {
        const PolylineVertex& v = p.vertices[i];
        const std::uint64_t h = i < vertexHandles.size() && vertexHandles[i] ? vertexHandles[i] : nextFresh();
        common("VERTEX", h, "AcDbVertex", "AcDb2dVertex");
        out_.point(10, v.point);
        writeWidths(p.widths.at(i));
        if (v.bulge != 0) out_.real(42, v.bulge);
        out_.integer(70, 0);
        if (i < vertexExtras.size()) writeTags(out_, vertexExtras[i]);
    }
    common("SEQEND", seqend ? seqend : nextFresh(), nullptr, nullptr);
    writeTags(out_, seqendExtras);
}

}  // namespace host::dxf::detail
