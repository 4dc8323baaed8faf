// Reading entities (of the ENTITIES section and of blocks): their fields, vertices and extended data.

#include "host/dxf/drawing_reader.h"

namespace host::dxf::detail {

// ---- ENTITIES -----------------------------------------------------------------------------------

void Reader::readEntities(SectionSource& s, std::uint32_t line) {
    Tag t;
    for (;;) {
        t = next("the ENTITIES section", line);
        if (endsSection(t, s, line)) break;
        // Comment tags between entities are skipped; every other tag must open an entity with
        // group code 0.
        if (t.code == 999) continue;
        if (t.code != 0) throw ParseError(t.line, "an entity was expected, found group code " + std::to_string(t.code));
        // A closing word such as the end of a block, met here, is refused rather than read as an
        // entity type.
        if (endsContainer(trim(t.value))) throw ParseError(t.line, "an entity was expected, found " + quoteValue(t.value));
        // A null block means the entity belongs to a layout, which readEntity picks from its paper
        // space flag.
        readEntity(t, {});
    }
    // The close range covers the section's last tag, from its offset to where the reader stopped.
    s.close = {t.offset, tr_.offset()};
}

void Reader::readEntity(const Tag& first, ObjectId block) {
    releaseBehind();
    const std::string_view type = trim(first.value);
    tags_.clear();
    collect(first, tags_);
    subTags_.clear();
    subStarts_.clear();
    // For POLYLINE and INSERT, the following VERTEX, ATTRIB and SEQEND entities are gathered into
    // subTags_, and subStarts_ records where each one starts. A POLYLINE with three vertices ends
    // up with four starts. Any other tag is unread, so an INSERT without attributes hands the next
    // entity back to the section loop.
    if (type == "POLYLINE" || type == "INSERT") {
        // Vertices or attributes follow, closed by SEQEND.
        Tag t;
        while (tr_.next(t)) {
            const std::string_view sub = trim(t.value);
            if (sub == "VERTEX" || sub == "ATTRIB") {
                subStarts_.push_back(subTags_.size());
                collect(t, subTags_);
            } else if (sub == "SEQEND") {
                subStarts_.push_back(subTags_.size());
                collect(t, subTags_);
                break;
            } else {
                tr_.unread(t);
                break;
            }
        }
    }

    Entity e;
    ObjectHead head;
    paperSpaceEntity_ = false;
    bool common = true;  // in AcDbEntity, or in an entity without subclass markers
    std::size_t xdataAt = tags_.size();
    // The type tag at index 0 is skipped, and reading stops at the first 1001, where extended data
    // begins. headTag sees every tag before the subclass check, so the handle and extension
    // dictionary are taken from any subclass.
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 1001) {
            xdataAt = i;
            break;
        }
        if (t.code == 100) {
            common = trim(t.value) == "AcDbEntity";
            continue;
        }
        // common is true until the first subclass marker, so an entity without markers still has
        // its layer, linetype and color read.
        if (headTag(tags_, i, true, head) || !common) continue;
        switch (t.code) {
        case 8: e.layer = decodeName(t); break;
        case 6: e.linetype = decodeName(t); break;
        case 62: e.color = parseInt16(t); break;
        case 67: paperSpaceEntity_ = parseInt16(t) == 1; break;
        default: break;
        }
    }
    e.extensionDictionary = head.xdict;
    const std::uint64_t handle = head.handle;
    // An entity that readGeometry does not model keeps its type name. The name is widened byte by
    // byte into OtherEntity.
    if (!readGeometry(e, type)) e.geometry = OtherEntity{std::wstring(type.begin(), type.end())};
    if (xdataAt < tags_.size()) readXData(xdataAt, e.xdata);
    // Of the vertices and attributes, only handle tags and extended data application names are
    // taken here.
    for (std::size_t k = 0; k < subTags_.size(); ++k) {
        const Tag& t = subTags_[k];
        if (t.code == 5) handleOf(t);
        else if (t.code == 1001) src_->rawApplications.insert(toUpper(decode(t)));
    }

    noteNames(e);
    if (block.isNull()) block = paperSpaceEntity_ ? db_->paperSpace() : db_->modelSpace();
    // A handle of 0 means no handle was read; reserveAllHandles runs before the database assigns
    // one.
    if (handle == 0) reserveAllHandles();
    ObjectSource& os = newSource(e, handle, first);
    const ObjectId id = db_->addEntity(std::move(e), block, handle);
    // A null id means the database refused the entity under that handle. os.handle then takes
    // whatever handle the id carries.
    if (id.isNull()) duplicate(handle, first.line);
    os.handle = id.handle();
    noteGivenHandle(os, handle);
}

bool Reader::readGeometry(Entity& e, std::string_view type) {
    // walk ignores tags inside the AcDbEntity subclass and skips whole "{...}" groups. skipGroup
    // returns the index past the group, and the loop's ++i lands there.
    auto walk = [&](auto& g, const auto& fields) {
        bool inEntity = false;  // the AcDbEntity subclass holds none of the geometry
        for (std::size_t i = 1; i < tags_.size(); ++i) {
            const Tag& t = tags_[i];
            if (t.code == 1001) break;
            if (t.code == 100) inEntity = trim(t.value) == "AcDbEntity";
            else if (t.code == 102 && trim(t.value).starts_with("{")) i = skipGroup(tags_, i) - 1;
            else if (!inEntity) readFields(g, fields, t);
        }
    };
    // Each field index is built once, on first use, and is shared by every later entity of its
    // type.
    static const FieldIndex<Line> lineIndex(lineFields());
    static const FieldIndex<Arc> arcIndex(arcFields());
    static const FieldIndex<Circle> circleIndex(circleFields());
    static const FieldIndex<Text> textIndex(textFields());
    static const FieldIndex<BlockReference> insertIndex(insertFields());
    if (type == "LINE") {
        walk(e.geometry.emplace<Line>(), lineIndex);
    } else if (type == "ARC") {
        walk(e.geometry.emplace<Arc>(), arcIndex);
    } else if (type == "CIRCLE") {
        walk(e.geometry.emplace<Circle>(), circleIndex);
    } else if (type == "TEXT") {
        walk(e.geometry.emplace<Text>(), textIndex);
    } else if (type == "INSERT") {
        walk(e.geometry.emplace<BlockReference>(), insertIndex);
    } else if (type == "LWPOLYLINE") {
        Polyline g;
        readLwPolyline(g, type);
        e.geometry = std::move(g);
    } else if (type == "POLYLINE") {
        Polyline g;
        // A POLYLINE that is not plain 2D returns false, so the caller keeps it as an OtherEntity.
        if (!readPolyline2d(g)) return false;
        e.geometry = std::move(g);
    } else {
        return false;
    }
    return true;
}

void Reader::readLwPolyline(Polyline& p, std::string_view type) {
    long long declared = -1;
    std::uint32_t declaredLine = 0;
    bool inEntity = false;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 1001) break;
        if (t.code == 100) {
            inEntity = trim(t.value) == "AcDbEntity";
            continue;
        }
        if (t.code == 102 && trim(t.value).starts_with("{")) {
            i = skipGroup(tags_, i) - 1;
            continue;
        }
        if (inEntity) continue;
        switch (t.code) {
        // A negative count is reported one line past the tag's line.
        case 90:
            declared = parseInt32(t);
            declaredLine = t.line;
            if (declared < 0) throw ParseError(t.line + 1, "a negative vertex count");
            // The reservation is capped at the number of tags, so a huge declared count cannot
            // reserve more vertices than the entity could hold.
            p.vertices.reserve(static_cast<std::size_t>(std::min<long long>(declared, static_cast<long long>(tags_.size()))));
            break;
        case 70: p.closed = (parseInt16(t) & 1) != 0; break;
        case 38: p.elevation = parseReal(t); break;
        case 43: p.widths.setConstant(parseReal(t)); break;
        // Each 10 tag starts a new vertex. The 20, 40, 41 and 42 tags that follow fill in that
        // last vertex.
        case 10: p.vertices.push_back({{parseReal(t), 0, 0}, 0}); break;
        case 20:
        case 40:
        case 41:
        case 42: {
            if (p.vertices.empty())
                throw ParseError(t.line, "group code " + std::to_string(t.code) + " before the first vertex of the " +
                                             std::string(type));
            PolylineVertex& v = p.vertices.back();
            const double d = parseReal(t);
            if (t.code == 20) v.point.y = d;
            else if (t.code == 42) v.bulge = d;
            else {
                const std::size_t at = p.vertices.size() - 1;
                // 40 and 41 set the start and end width of the segment from this vertex. The other
                // end of the pair keeps its current width.
                SegmentWidths w = p.widths.at(at);
                (t.code == 40 ? w.start : w.end) = d;
                p.widths.set(at, w);
            }
            break;
        }
        default: break;
        }
    }
    // The declared count must match the vertices read. For example, a 90 of 3 with four 10 tags is
    // refused, reported one line past the 90 tag.
    if (declared >= 0 && static_cast<std::size_t>(declared) != p.vertices.size())
        throw ParseError(declaredLine + 1, std::string(type) + " declares " + std::to_string(declared) +
                                               " vertices but holds " + std::to_string(p.vertices.size()));
}

// The older polyline, modelled when it is a plain two-dimensional one; curve-fitted, spline-fitted,
// 3D polylines and meshes stay whole as they were read.
bool Reader::readPolyline2d(Polyline& p) {
    // Any of these flags marks a curve-fitted, spline-fitted, 3D or mesh shape. Returning false
    // keeps the whole entity as read.
    constexpr int kNot2d = 2 | 4 | 8 | 16 | 64;
    bool inEntity = false;
    for (std::size_t i = 1; i < tags_.size(); ++i) {
        const Tag& t = tags_[i];
        if (t.code == 1001) break;
        if (t.code == 100) inEntity = trim(t.value) == "AcDbEntity";
        else if (t.code == 102 && trim(t.value).starts_with("{")) i = skipGroup(tags_, i) - 1;
        else if (inEntity) continue;
        else if (t.code == 70) {
            const int flags = parseInt16(t);
            if (flags & kNot2d) return false;
            p.closed = (flags & 1) != 0;
        } else if (t.code == 30) p.elevation = parseReal(t);
    }
    p.legacy2d = true;
    for (std::size_t s = 0; s < subStarts_.size(); ++s) {
        const std::size_t from = subStarts_[s];
        const std::size_t to = s + 1 < subStarts_.size() ? subStarts_[s + 1] : subTags_.size();
        // Only VERTEX sub-entities become vertices; the SEQEND start is passed over.
        if (trim(subTags_[from].value) != "VERTEX") continue;
        PolylineVertex v;
        SegmentWidths w;
        for (std::size_t k = from + 1; k < to; ++k) {
            const Tag& t = subTags_[k];
            if (t.code == 1001) break;
            switch (t.code) {
            case 10: v.point.x = parseReal(t); break;
            case 20: v.point.y = parseReal(t); break;
            case 30: v.point.z = parseReal(t); break;
            case 40: w.start = parseReal(t); break;
            case 41: w.end = parseReal(t); break;
            case 42: v.bulge = parseReal(t); break;
            case 70:
                // Fit and spline vertices and those of 3D shapes: not a plain polyline.
                if (parseInt16(t) & (1 | 8 | 16 | 32 | 64 | 128)) return false;
                break;
            default: break;
            }
        }
        // The widths are set at the index the vertex is about to take, before it is pushed, so the
        // two stay in step.
        p.widths.set(p.vertices.size(), w);
        p.vertices.push_back(v);
    }
    return true;
}


// ---- values -------------------------------------------------------------------------------------

std::optional<TypedValue> Reader::readValue(const std::vector<Tag>& tags, std::size_t& i, bool xdata) {
    const Tag& t = tags[i];
    const int c = t.code;
    switch (kindOfGroupCode(c)) {
    case ValueKind::Int16: ++i; return TypedValue(c, parseInt16(t));
    case ValueKind::Int32: ++i; return TypedValue(c, parseInt32(t));
    case ValueKind::Real: ++i; return TypedValue(c, parseReal(t));
    case ValueKind::String: ++i; return TypedValue(c, decode(t));
    case ValueKind::Handle: ++i; return TypedValue(c, ObjectId(parseHandle(t)));
    case ValueKind::Point: {
        // Only the x codes of a point may start one. For example, 1011, 1021 and 1031 read as one
        // point and advance i by 3. The z is optional.
        const bool first = (c >= 10 && c <= 18) || (c >= 110 && c <= 112) || c == 210 || (c >= 1010 && c <= 1013);
        if (!first) {
            if (xdata) throw ParseError(t.line, "group code " + std::to_string(c) + " without the x value before it");
            // A y or z code met alone, outside extended data, returns nothing and leaves i
            // unmoved.
            return std::nullopt;
        }
        Point3d p{parseReal(t), 0, 0};
        if (i + 1 >= tags.size() || tags[i + 1].code != c + 10)
            throw ParseError(t.line, "group code " + std::to_string(c) + " is not followed by its y value (group code " +
                                         std::to_string(c + 10) + ")");
        p.y = parseReal(tags[i + 1]);
        i += 2;
        if (i < tags.size() && tags[i].code == c + 20) p.z = parseReal(tags[i++]);
        return TypedValue(c, p);
    }
    default:
        // In extended data every unknown code throws, so readValue never returns empty there.
        if (xdata) throw ParseError(t.line, "group code " + std::to_string(c) + " cannot be part of extended data");
        return std::nullopt;
    }
}

void Reader::readXData(std::size_t& i, XDataList& out) {
    while (i < tags_.size()) {
        const Tag& t = tags_[i];
        // i must start at a 1001. Each application's values run until the next 1001 or the end of
        // the tags.
        if (t.code != 1001) throw ParseError(t.line, "group code " + std::to_string(t.code) + " after the extended data");
        XDataEntry x;
        x.application = decodeName(t);
        // An empty application name is reported one line past the tag's line.
        if (x.application.empty()) throw ParseError(t.line + 1, "extended data without an application name");
        ++i;
        while (i < tags_.size() && tags_[i].code != 1001) {
            if (tags_[i].code < 1000)
                throw ParseError(tags_[i].line, "group code " + std::to_string(tags_[i].code) + " inside extended data");
            // The dereference holds, because readValue with xdata set throws instead of returning
            // empty.
            x.values.push_back(*readValue(tags_, i, true));
        }
        out.push_back(std::move(x));
    }
}

}  // namespace host::dxf::detail
