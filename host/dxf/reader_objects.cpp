// Reading the OBJECTS section: dictionaries and xrecords modelled, every other object kept as read.

#include "host/dxf/drawing_reader.h"

namespace host::dxf::detail {

// ---- OBJECTS ------------------------------------------------------------------------------------

void Reader::readObjects(SectionSource& s, std::uint32_t line) {
    // Comments are skipped; each object must start with a code 0. DICTIONARY is always modelled,
    // XRECORD when readXrecord succeeds, and any other type is kept raw.
    Tag t;
    for (;;) {
        t = next("the OBJECTS section", line);
        if (endsSection(t, s, line)) break;
        if (t.code == 999) continue;
        if (t.code != 0) throw ParseError(t.line, "an object was expected, found group code " + std::to_string(t.code));
        const std::string_view type = trim(t.value);
        if (type == "DICTIONARY") readDictionary(t);
        else if (type != "XRECORD" || !readXrecord(t)) keepRawObject(t);
    }
    s.close = {t.offset, tr_.offset()};
}

void Reader::keepRawObject(const Tag& first) {
    // When readXrecord has already collected this object and given up, its tags are reused; the
    // first tag's offset tells whether `tags_` holds this object.
    if (tags_.empty() || tags_.front().offset != first.offset) {
        tags_.clear();
        collect(first, tags_);
    }
    Piece piece;
    // The raw span runs from the object's first tag to the reader's position after collect.
    piece.raw = {first.offset, tr_.offset()};
    ObjectHead head;
    bool inHead = true;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        // The head ends at the first subclass marker; headTag consumes the handle, owner and
        // similar tags.
        if (t.code == 100) inHead = false;
        if (headTag(tags_, i, inHead, head)) continue;
        // A 340 in ACDBDICTIONARYWDFLT is recorded as the default plot style.
        if (t.code == 340 && trim(first.value) == "ACDBDICTIONARYWDFLT") src_->plotStyleNormal = parseHandle(t);
        else if (t.code == 1001) src_->rawApplications.insert(toUpper(decode(t)));
        else if (t.code == 5 || t.code == 105) handleOf(t);  // in the group of another application
    }
    piece.handle = head.handle;
    piece.owner = head.owner;
    src_->objects.push_back(piece);
}

void Reader::readDictionary(const Tag& first) {
    tags_.clear();
    collect(first, tags_);
    auto dict = std::make_unique<Dictionary>();
    ObjectHead head;
    bool inHead = true;
    std::wstring name;
    bool named = false;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 100) inHead = false;
        if (headTag(tags_, i, inHead, head)) continue;
        // Entries come as a name (3) followed by a handle (350 or 360); a handle without a
        // preceding name is ignored, and `named` is reset so each name is used once.
        switch (t.code) {
        case 3:
            name = decode(t);
            named = true;
            break;
        case 350:
        case 360:
            if (named) dict->set(name, ObjectId(parseHandle(t)));
            named = false;
            break;
        case 1001: src_->rawApplications.insert(toUpper(decode(t))); break;
        default: break;
        }
    }
    dict->extensionDictionary = head.xdict;
    const std::uint64_t handle = head.handle, owner = head.owner;
    // An object without a handle reserves all handles; a handle already in the database is
    // reported as a duplicate.
    if (handle == 0) reserveAllHandles();
    else if (db_->object(ObjectId(handle), true)) duplicate(handle, first.line);
    ObjectSource& os = newSource(*dict, handle, first);
    const ObjectId id = db_->addObject(std::move(dict), ObjectId(owner), handle);
    // A null id from addObject is also treated as a duplicate handle.
    if (id.isNull()) duplicate(handle, first.line);
    os.handle = id.handle();
    noteGivenHandle(os, handle);
    // Kept for completing after the whole file is read.
    completeLater_.push_back(&os);
    // The first dictionary of the section is the root of the named objects.
    if (!rootFound_) {
        rootFound_ = true;
        db_->setNamedObjectsDictionary(id);
    }
    Piece piece;
    piece.modelled = true;
    piece.handle = id.handle();
    src_->objects.push_back(piece);
}

bool Reader::readXrecord(const Tag& first) {
    tags_.clear();
    collect(first, tags_);
    auto xrec = std::make_unique<Xrecord>();
    std::size_t i = 1;
    // Searches all collected tags for the AcDbXrecord marker before anything is parsed.
    const bool marked = std::any_of(tags_.begin(), tags_.end(),
                                    [](const Tag& t) { return t.code == 100 && trim(t.value) == "AcDbXrecord"; });
    if (!marked) return false;  // without its subclass marker the data cannot be told from the header
    ObjectHead head;
    // Head tags are read up to the marker; `i` is left just after it.
    for (; i < tags_.size(); ++i) {
        if (tags_[i].code == 100 && trim(tags_[i].value) == "AcDbXrecord") {
            ++i;
            break;
        }
        headTag(tags_, i, true, head);
    }
    xrec->extensionDictionary = head.xdict;
    const std::uint64_t handle = head.handle, owner = head.owner;
    if (i < tags_.size() && tags_[i].code == 280) ++i;  // the cloning flag comes first
    while (i < tags_.size()) {
        std::optional<TypedValue> v;
        try {
            // readValue advances `i` past the tags of one value.
            v = readValue(tags_, i, false);
        } catch (const ParseError&) {
            // A value the drawing's types cannot hold (a 64-bit integer, a point cut short): the
            // object stays raw, its handles still counted.
        }
        // False makes the caller keep the object raw; `tags_` still holds its tags, so
        // keepRawObject reuses them.
        if (!v) return false;
        xrec->data.push_back(std::move(*v));
    }
    if (handle == 0) reserveAllHandles();
    else if (db_->object(ObjectId(handle), true)) duplicate(handle, first.line);
    ObjectSource& os = newSource(*xrec, handle, first);
    const ObjectId id = db_->addObject(std::move(xrec), ObjectId(owner), handle);
    if (id.isNull()) duplicate(handle, first.line);
    os.handle = id.handle();
    noteGivenHandle(os, handle);
    completeLater_.push_back(&os);
    Piece piece;
    piece.modelled = true;
    piece.handle = id.handle();
    src_->objects.push_back(piece);
    return true;
}

}  // namespace host::dxf::detail
