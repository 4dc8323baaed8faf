#pragma once
// What a changed object keeps of its file: the tags the drawing does not model, sorted by the
// subclass that held them, so that the writer puts each back where the file had it. Internal to
// host/dxf.

#include <optional>
#include <string_view>
#include <vector>

#include "host/dxf/schema.h"
#include "host/dxf/source.h"
#include "host/dxf/tags.h"

namespace host::dxf::detail {

struct Extras {
    struct Section {
        std::string_view marker;
        std::vector<Tag> tags;
        std::vector<std::vector<Tag>> groups;  // per repeated group (vertex, dash), its own extras
        bool used = false;
    };
    std::vector<Tag> head;      // 102 groups other than the extension dictionary
    Section loose;              // tags before any subclass marker
    std::vector<Section> sections;
    std::vector<Tag> modelled;  // tags the drawing models (some keep bits the model does not)
    std::vector<Tag> trailer;   // extended data of objects that do not model it
    Span subs;                  // vertices, attributes, SEQEND

    Section* take(std::string_view marker) {
        for (Section& s : sections)
            if (!s.used && equalsNoCaseAscii(s.marker, marker)) {
                s.used = true;
                return &s;
            }
        return nullptr;
    }
    std::optional<std::string_view> original(int code) const {
        for (const Tag& t : modelled)
            if (t.code == code) return t.value;
        return std::nullopt;
    }
};

// Splits the object's tags at `span` by what `classify` says of each; extended data goes to the
// trailer unless the object models it.
Extras splitExtras(std::string_view bytes, const Span& span, const Classify& classify, bool xdataModelled);

}  // namespace host::dxf::detail
