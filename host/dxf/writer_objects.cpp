// Writing dictionaries and xrecords.

#include "host/dxf/drawing_writer.h"

namespace host::dxf::detail {

// ---- objects ------------------------------------------------------------------------------------

bool Writer::ownerErased(const DbObject& o) const {
    ObjectId owner = o.owner();
    for (int depth = 0; depth < 16 && !owner.isNull(); ++depth) {
        const DbObject* up = db_.object(owner, true);
        if (!up) return false;
        if (up->isErased()) return true;
        owner = up->owner();
    }
    return false;
}

// The header every object shares, written in one place: type, handle, the application groups kept from
// the file, the extension dictionary, the owner. R12 has the handle only (and that when the file has
// handles).
void Writer::writeObjectHead(std::string_view type, std::uint64_t handle, std::uint64_t owner, ObjectId xdict,
                             const std::vector<Tag>* headExtras) {
    out_.tag(0, type);
    if (handles_) out_.handle(5, handle);
    if (r12_) return;
    if (headExtras) writeTags(out_, *headExtras);
    if (xdict) {
        out_.tag(102, "{ACAD_XDICTIONARY");
        out_.handle(360, xdict.handle());
        out_.tag(102, "}");
    }
    out_.handle(330, owner);
}

void Writer::writeDictionary(const Dictionary& d) {
    const ObjectSource* os = sourceOf(d, src_);
    if (os && !changed(d, os)) {
        copyAsRead(*os);
        return;
    }
    out_.setContext("dictionary", d.id().handle());
    std::optional<Extras> x;
    if (os) x = splitExtras(src_->bytes, os->span(), dictionaryClassifier(), false);
    writeObjectHead("DICTIONARY", d.id().handle(), d.owner().handle(), d.extensionDictionary, x ? &x->head : nullptr);
    out_.tag(100, "AcDbDictionary");
    bool hard = false;
    Extras::Section* sec = x ? x->take("AcDbDictionary") : nullptr;
    if (sec) {
        writeTags(out_, sec->tags);
        for (const Tag& t : sec->tags)
            if (t.code == 280 && trim(t.value) == "1") hard = true;
    } else if (!x) {
        out_.integer(281, 1);
    }
    const bool root = d.id() == db_.namedObjectsDictionary();
    if (root && synthObjects_) {
        out_.tag(3, "ACAD_GROUP");
        out_.handle(350, sk_.group);
        out_.tag(3, "ACAD_LAYOUT");
        out_.handle(350, sk_.layoutDict);
        out_.tag(3, "ACAD_MLINESTYLE");
        out_.handle(350, sk_.mlineDict);
        out_.tag(3, "ACAD_PLOTSTYLENAME");
        out_.handle(350, sk_.plotStyles);
    }
    for (const Dictionary::Entry& entry : d.entries()) {
        if (root && synthObjects_ &&
            (equalsNoCase(entry.name, L"ACAD_GROUP") || equalsNoCase(entry.name, L"ACAD_LAYOUT") ||
             equalsNoCase(entry.name, L"ACAD_MLINESTYLE") || equalsNoCase(entry.name, L"ACAD_PLOTSTYLENAME")))
            continue;
        const DbObject* target = db_.object(entry.id, true);
        if (target && target->isErased()) continue;
        out_.text(3, entry.name);
        out_.handle(hard ? 360 : 350, entry.id.handle());
    }
    if (x) {
        writeTags(out_, x->loose.tags);
        for (Extras::Section& s : x->sections)
            if (!s.used) {
                out_.tag(100, s.marker);
                writeTags(out_, s.tags);
            }
        writeTags(out_, x->trailer);
    }
}

void Writer::writeXrecord(const Xrecord& xr) {
    const ObjectSource* os = sourceOf(xr, src_);
    if (os && !changed(xr, os)) {
        copyAsRead(*os);
        return;
    }
    out_.setContext("xrecord", xr.id().handle());
    std::optional<Extras> x;
    if (os) x = splitExtras(src_->bytes, os->span(), xrecordClassifier(), false);
    writeObjectHead("XRECORD", xr.id().handle(), xr.owner().handle(), xr.extensionDictionary, x ? &x->head : nullptr);
    out_.tag(100, "AcDbXrecord");
    // The cloning flag comes first; a file's own flag is kept.
    std::string_view flag = "1";
    if (x)
        for (const Tag& t : x->modelled)
            if (t.code != 5 && t.code != 330) {
                if (t.code == 280) flag = trim(t.value);
                break;
            }
    out_.tag(280, flag);
    for (const TypedValue& v : xr.data) out_.value(v);
    if (x) {
        writeTags(out_, x->loose.tags);
        for (Extras::Section& s : x->sections)
            if (!s.used && !equalsNoCaseAscii(s.marker, "AcDbXrecord")) {
                out_.tag(100, s.marker);
                writeTags(out_, s.tags);
            }
    }
}

void Writer::writeObjects(const SectionSource* s) {
    openSection(s, "OBJECTS");
    const ObjectId root = db_.namedObjectsDictionary();
    std::uint64_t rootHandle = 0;
    if (s) {
        // A root the file did not have (the reader adds one when the section holds no dictionary)
        // goes first, where readers look for it; otherwise every reading would add another.
        if (const auto* d = db_.get<Dictionary>(root); d && !sourceOf(*d, src_)) {
            writeDictionary(*d);
            rootHandle = root.handle();
        }
        for (const Piece& p : src_->objects) {
            if (!p.modelled) {
                if (p.owner) {
                    const DbObject* owner = db_.object(ObjectId(p.owner), true);
                    if (owner && (owner->isErased() || ownerErased(*owner))) continue;
                }
                out_.raw(src_->text(p.raw));
                out_.maybeFlush();
                continue;
            }
            const DbObject* o = db_.object(ObjectId(p.handle));
            if (!o || ownerErased(*o)) continue;
            if (const auto* d = dynamic_cast<const Dictionary*>(o)) writeDictionary(*d);
            else if (const auto* x = dynamic_cast<const Xrecord*>(o)) writeXrecord(*x);
            out_.maybeFlush();
        }
    } else {
        if (const auto* d = db_.get<Dictionary>(root)) {
            writeDictionary(*d);
            rootHandle = root.handle();
        }
        if (synthObjects_) writeStandardObjects(out_, sk_, db_.namedObjectsDictionary(), db_.modelSpace(), db_.paperSpace());
    }
    writeNewObjects(rootHandle);
    closeSection(s);
}

void Writer::writeNewObjects(std::uint64_t except) {
    if (unchanged_) return;  // nothing was added since reading
    db_.forEachObject([&](const DbObject& o) {
        if (o.id().handle() == except) return;
        if (o.type() != ObjectType::Dictionary && o.type() != ObjectType::Xrecord) return;
        if (sourceOf(o, src_) || ownerErased(o)) return;
        if (o.type() == ObjectType::Dictionary) writeDictionary(static_cast<const Dictionary&>(o));
        else writeXrecord(static_cast<const Xrecord&>(o));
        out_.maybeFlush();
    });
}

}  // namespace host::dxf::detail
