/*
 * Splits one object's bytes at `span` into the parts Extras holds. A first pass skips the object's
 * type tag and gathers the tags up to the next code 0, whose offset starts the `subs` span. A
 * second pass routes each gathered tag. Everything from the first 1001 on is extended data, and
 * 100 opens a new section. Brace groups go whole to `head` or to the current section, except the
 * extension dictionary group. The handle and first owner before any marker are modelled, and
 * `classify` decides the rest.
 */
#include "host/dxf/extras.h"

namespace host::dxf::detail {

Extras splitExtras(std::string_view bytes, const Span& span, const Classify& classify, bool xdataModelled) {
    Extras x;
    TagReader r(bytes, span.begin);
    Tag t;
    // The type tag is read and dropped; the loop then stops at span.end or at the first code 0.
    r.next(t);
    std::vector<Tag> main;
    while (r.offset() < span.end && r.next(t)) {
        if (t.code == 0) {
            x.subs = {t.offset, span.end};
            break;
        }
        main.push_back(t);
    }
    Extras::Section* sec = nullptr;
    bool ownerSeen = false, inXData = false;
    for (std::size_t i = 0; i < main.size(); ++i) {
        const Tag& tag = main[i];
        if (inXData || tag.code == 1001) {
            inXData = true;
            // With xdataModelled, extended data is kept nowhere here.
            if (!xdataModelled) x.trailer.push_back(tag);
            continue;
        }
        if (tag.code == 100) {
            x.sections.push_back({trim(tag.value), {}, {}, false});
            sec = &x.sections.back();
            continue;
        }
        if (tag.code == 102 && trim(tag.value).starts_with("{")) {
            std::size_t end = i + 1;
            while (end < main.size() && !(main[end].code == 102 && trim(main[end].value) == "}")) ++end;
            // If no "102 }" closes the group, end is held to main.size() and the group takes all
            // remaining tags.
            end = std::min(end + 1, main.size());
            if (trim(tag.value) != "{ACAD_XDICTIONARY") {
                std::vector<Tag>& into = sec ? sec->tags : x.head;
                into.insert(into.end(), main.begin() + static_cast<std::ptrdiff_t>(i), main.begin() + static_cast<std::ptrdiff_t>(end));
            }
            i = end - 1;
            continue;
        }
        if (!sec && (tag.code == 5 || tag.code == 105 || (tag.code == 330 && !ownerSeen))) {
            if (tag.code == 330) ownerSeen = true;
            x.modelled.push_back(tag);
            continue;
        }
        Extras::Section& into = sec ? *sec : x.loose;
        switch (classify(sec ? sec->marker : std::string_view(), tag.code)) {
        case Role::Modelled: x.modelled.push_back(tag); break;
        case Role::GroupStart:
            x.modelled.push_back(tag);
            into.groups.emplace_back();
            break;
        case Role::GroupMember:
            // A member before any group start of its section falls back to the section's plain
            // tags.
            if (!into.groups.empty()) into.groups.back().push_back(tag);
            else into.tags.push_back(tag);
            break;
        case Role::Extra: into.tags.push_back(tag); break;
        }
    }
    return x;
}

}  // namespace host::dxf::detail
