#include "host/dxf/recover.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "host/db/typed_value.h"
#include "host/dxf/schema.h"
#include "host/dxf/tags.h"

namespace host::dxf::detail {

namespace {

struct RTag {
    int code = 0;
    // Kept as written (e.g. "  0") so an unchanged tag is written back in its own form.
    std::string codeLine;  // as written, without its line end
    std::string value;
    std::uint32_t line = 0;  // of the code; 0 for tags the repair adds

    bool is(int c, std::string_view v) const { return code == c && trim(value) == v; }
};

// A tag the repair adds: its code line is formatted by appendCode and its line stays 0.
RTag made(int code, std::string value) {
    RTag t;
    t.code = code;
    appendCode(t.codeLine, code);
    t.value = std::move(value);
    return t;
}

std::string at(std::uint32_t line) { return "line " + std::to_string(line) + ": "; }

// The tags of the file; lines that are no group code are dropped one at a time.
std::vector<RTag> lenientTags(std::string_view bytes, std::string& eol, std::vector<std::string>& repairs,
                              std::size_t& eofEnd) {
    std::vector<RTag> tags;
    // A UTF-8 byte order mark is skipped here and written back by recoverText.
    std::size_t pos = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    const std::size_t firstEnd = bytes.find('\n', pos);
    // The line end of the first line, CRLF or LF, is used for the whole rewritten file.
    eol = firstEnd != std::string_view::npos && firstEnd > 0 && bytes[firstEnd - 1] == '\r' ? "\r\n" : "\n";
    std::uint32_t line = 1;
    auto nextLine = [&](std::string_view& out) {
        if (pos >= bytes.size()) return false;
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos) end = bytes.size();
        out = bytes.substr(pos, end - pos);
        if (!out.empty() && out.back() == '\r') out.remove_suffix(1);
        pos = std::min(bytes.size(), end + 1);
        // `line` counts lines consumed, so `codeAt`, taken before a read, is the number of the
        // code line.
        ++line;
        return true;
    };
    eofEnd = std::string_view::npos;
    std::string_view codeLine, value;
    while (true) {
        const std::uint32_t codeAt = line;
        if (!nextLine(codeLine)) break;
        const std::string_view c = trim(codeLine);
        int code = 0;
        const auto [end, ec] = std::from_chars(c.data(), c.data() + c.size(), code);
        // A line is a group code only if, trimmed, it is a whole integer within the known code
        // range.
        if (c.empty() || ec != std::errc{} || end != c.data() + c.size() || code < kMinGroupCode || code > kMaxGroupCode) {
            repairs.push_back(at(codeAt) + "dropped a line that is no group code");
            continue;
        }
        if (!nextLine(value)) {
            repairs.push_back(at(codeAt) + "dropped group code " + std::to_string(code) + ", which the file ends without its value");
            break;
        }
        RTag t;
        t.code = code;
        t.codeLine = std::string(codeLine);
        t.value = std::string(value);
        t.line = codeAt;
        tags.push_back(std::move(t));
        // Reading stops at the first EOF; eofEnd is the byte after its value line.
        if (tags.back().is(0, "EOF")) {
            eofEnd = pos;
            break;
        }
    }
    return tags;
}

// True when the value parses as its group code's kind; strings, handles and codes 160-169 always
// pass.
bool parses(const RTag& t) {
    Tag probe;
    probe.code = t.code;
    probe.value = t.value;
    try {
        switch (kindOfGroupCode(t.code)) {
        case ValueKind::Point:
        case ValueKind::Real: parseReal(probe); break;
        case ValueKind::Int16: parseInt16(probe); break;
        case ValueKind::Int32:
            if (t.code < 160 || t.code > 169) parseInt32(probe);  // 160-169 hold 64-bit integers
            break;
        default: break;
        }
        return true;
    } catch (const ParseError&) {
        return false;
    }
}

// Parses a hexadecimal handle: "1F" gives 31. Empty text, more than 16 digits, extra characters, 0
// and values at or above half the 64-bit range give nullopt.
std::optional<std::uint64_t> handleValue(std::string_view v) {
    v = trim(v);
    std::uint64_t h = 0;
    const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), h, 16);
    if (v.empty() || v.size() > 16 || ec != std::errc{} || end != v.data() + v.size() || h == 0 ||
        h >= std::numeric_limits<std::uint64_t>::max() / 2)
        return std::nullopt;
    return h;
}

class Repairer {
public:
    Repairer(std::vector<RTag> tags, std::vector<std::string>& repairs) : in_(std::move(tags)), repairs_(repairs) {}

    std::vector<RTag> run() {
        // The highest valid handle in the whole file, found first so fresh handles exceed every
        // handle, including those of later objects.
        for (const RTag& t : in_)
            if (t.code == 5 || t.code == 105)
                if (auto h = handleValue(t.value)) maxHandle_ = std::max(maxHandle_, *h);
        std::size_t i = 0;
        while (i < in_.size()) {
            const RTag& t = in_[i];
            // The input's own EOF is not copied; one is always added at the end.
            if (t.is(0, "EOF")) break;
            if (t.code == 999) {
                out_.push_back(t);
                ++i;
            } else if (t.is(0, "SECTION")) {
                i = section(i);
            } else if (t.code == 9) {
                i = strayVariable(i);
            } else {
                repairs_.push_back(at(t.line) + "dropped group code " + std::to_string(t.code) + " outside any section");
                ++i;
            }
        }
        // Stray variables are placed only after all sections are done, once the HEADER's end and
        // names are known.
        placeHeaderVariables();
        out_.push_back(made(0, "EOF"));
        return std::move(out_);
    }

private:
    // A header variable outside the header: kept to be moved into it.
    std::size_t strayVariable(std::size_t i) {
        const std::uint32_t line = in_[i].line;
        // A stray variable runs from its code 9 to the next code 0 or 9.
        std::vector<RTag> var{in_[i++]};
        while (i < in_.size() && in_[i].code != 0 && in_[i].code != 9) var.push_back(in_[i++]);
        repairs_.push_back(at(line) + "moved header variable " + std::string(trim(var.front().value)) + " into the HEADER section");
        stray_.push_back(std::move(var));
        return i;
    }

    void placeHeaderVariables() {
        if (stray_.empty()) return;
        std::vector<RTag> vars;
        for (auto& v : stray_) {
            std::string name(trim(v.front().value));
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            // A stray copy of a name already in HEADER, or of an earlier stray, is dropped.
            if (!headerNames_.insert(name).second) {
                repairs_.push_back(at(v.front().line) + "dropped header variable " + name + ", given a second time");
                continue;
            }
            vars.insert(vars.end(), v.begin(), v.end());
        }
        // headerEnd_ lies just before HEADER's ENDSEC, so the variables go inside it; with no
        // HEADER a new one is put first.
        if (headerEnd_) {
            out_.insert(out_.begin() + static_cast<std::ptrdiff_t>(*headerEnd_), vars.begin(), vars.end());
        } else {
            std::vector<RTag> head{made(0, "SECTION"), made(2, "HEADER")};
            head.insert(head.end(), vars.begin(), vars.end());
            head.push_back(made(0, "ENDSEC"));
            out_.insert(out_.begin(), head.begin(), head.end());
        }
    }

    bool endsSection(const RTag& t) const { return t.code == 0 && (trim(t.value) == "SECTION" || trim(t.value) == "EOF"); }

    std::size_t section(std::size_t i) {
        const RTag& open = in_[i];
        if (i + 1 >= in_.size() || in_[i + 1].code != 2) {
            repairs_.push_back(at(open.line) + "dropped a SECTION without its name");
            return i + 1;
        }
        std::string name(trim(in_[i + 1].value));
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // Only the six known section names are deduplicated; a second copy is skipped up to and
        // including its ENDSEC.
        if (!sections_.insert(name).second && (name == "HEADER" || name == "TABLES" || name == "BLOCKS" || name == "ENTITIES" ||
                                                name == "OBJECTS" || name == "CLASSES")) {
            repairs_.push_back(at(open.line) + "dropped a second " + name + " section");
            i += 2;
            while (i < in_.size() && !in_[i].is(0, "ENDSEC") && !endsSection(in_[i])) ++i;
            return i < in_.size() && in_[i].is(0, "ENDSEC") ? i + 1 : i;
        }
        const std::size_t begin = out_.size();
        const bool usesTables = name == "BLOCKS" || name == "ENTITIES" || name == "OBJECTS";
        // Remembers where the first of BLOCKS, ENTITIES and OBJECTS begins in `out_`.
        if (usesTables && !firstUser_) firstUser_ = begin;
        out_.push_back(in_[i]);
        out_.push_back(in_[i + 1]);
        i += 2;
        if (name == "HEADER") i = header(i);
        else if (name == "TABLES") i = tables(i);
        else if (name == "BLOCKS") i = blocks(i);
        else if (name == "ENTITIES" || name == "OBJECTS") i = objects(i, name);
        else
            while (i < in_.size() && !in_[i].is(0, "ENDSEC") && !endsSection(in_[i])) out_.push_back(in_[i++]);
        i = close(i, "section " + name, open.line, "ENDSEC");
        // Only a TABLES section after a user section is moved.
        if (name == "TABLES" && firstUser_) moveBefore(begin, *firstUser_, open.line);
        return i;
    }

    // The tables come after sections that name their records: moved before the first of them, where
    // the reading needs them.
    void moveBefore(std::size_t begin, std::size_t to, std::uint32_t line) {
        // Rotates TABLES, which runs from `begin` to the end of `out_`, to position `to`: with
        // BLOCKS at 10..49 and TABLES at 50..79, TABLES ends at 10..39 and BLOCKS at 40..79.
        std::rotate(out_.begin() + static_cast<std::ptrdiff_t>(to), out_.begin() + static_cast<std::ptrdiff_t>(begin), out_.end());
        // A HEADER end after `to` is shifted by the length of TABLES.
        if (headerEnd_ && *headerEnd_ > to) *headerEnd_ += out_.size() - begin;
        repairs_.push_back(at(line) + "moved the TABLES section before the sections that use its records");
    }

    // The closing tag when it is there; otherwise it is added.
    std::size_t close(std::size_t i, const std::string& what, std::uint32_t line, const char* closing) {
        if (i < in_.size() && in_[i].is(0, closing)) {
            out_.push_back(in_[i]);
            return i + 1;
        }
        repairs_.push_back(at(line) + what + " was cut short: " + closing + " added");
        out_.push_back(made(0, closing));
        // `i` is not advanced, so the tag found instead is read by the caller.
        return i;
    }

    std::size_t header(std::size_t i) {
        bool dropping = false;
        while (i < in_.size() && in_[i].code != 0) {
            const RTag& t = in_[i];
            if (t.code == 9) {
                std::string name(trim(t.value));
                for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                // `dropping` stays set for the value tags that follow, so a second variable is
                // dropped whole.
                dropping = !headerNames_.insert(name).second;
                if (dropping) repairs_.push_back(at(t.line) + "dropped header variable " + name + ", given a second time");
            } else if (!parses(t)) {
                repairs_.push_back(at(t.line) + "dropped a value that is no number (group code " + std::to_string(t.code) + ")");
                ++i;
                continue;
            }
            if (!dropping) out_.push_back(t);
            ++i;
        }
        // Set before close() adds or copies ENDSEC.
        headerEnd_ = out_.size();
        return i;
    }

    std::size_t tables(std::size_t i) {
        while (i < in_.size() && !in_[i].is(0, "ENDSEC") && !endsSection(in_[i])) {
            if (!in_[i].is(0, "TABLE")) {
                if (in_[i].code == 9) {
                    i = strayVariable(i);
                    continue;
                }
                repairs_.push_back(at(in_[i].line) + "dropped " + describe(in_[i]) + " outside any table");
                i = skipObject(i);
                continue;
            }
            const std::uint32_t line = in_[i].line;
            std::string name;
            // The table's name is its first code 2 before the next code 0; it becomes the record
            // type for `object`.
            for (std::size_t k = i + 1; k < in_.size() && in_[k].code != 0; ++k)
                if (in_[k].code == 2) {
                    name = std::string(trim(in_[k].value));
                    break;
                }
            i = object(i, "TABLE");
            // Records are read until ENDTAB or a tag that opens or ends a table or section.
            while (i < in_.size() && in_[i].code == 0 && !in_[i].is(0, "ENDTAB") && !in_[i].is(0, "TABLE") &&
                   !in_[i].is(0, "ENDSEC") && !endsSection(in_[i]))
                i = object(i, name);
            if (i < in_.size() && in_[i].is(0, "ENDTAB")) i = object(i, "ENDTAB");
            else {
                repairs_.push_back(at(line) + "table " + name + " was cut short: ENDTAB added");
                out_.push_back(made(0, "ENDTAB"));
            }
        }
        return i;
    }

    std::size_t blocks(std::size_t i) {
        while (i < in_.size() && !in_[i].is(0, "ENDSEC") && !endsSection(in_[i])) {
            if (!in_[i].is(0, "BLOCK")) {
                if (in_[i].code == 9) {
                    i = strayVariable(i);
                    continue;
                }
                repairs_.push_back(at(in_[i].line) + "dropped " + describe(in_[i]) + " outside any block");
                i = skipObject(i);
                continue;
            }
            const std::uint32_t line = in_[i].line;
            i = object(i, "BLOCK");
            while (i < in_.size() && in_[i].code == 0 && !in_[i].is(0, "ENDBLK") && !in_[i].is(0, "BLOCK") &&
                   !in_[i].is(0, "ENDSEC") && !endsSection(in_[i]) && !in_[i].is(0, "TABLE") && !in_[i].is(0, "ENDTAB"))
                i = object(i, "");
            if (i < in_.size() && in_[i].is(0, "ENDBLK")) i = object(i, "ENDBLK");
            else {
                repairs_.push_back(at(line) + "the block was cut short: ENDBLK added");
                out_.push_back(made(0, "ENDBLK"));
            }
        }
        return i;
    }

    std::size_t objects(std::size_t i, const std::string& section) {
        while (i < in_.size() && !in_[i].is(0, "ENDSEC") && !endsSection(in_[i])) {
            if (in_[i].code == 999) {
                out_.push_back(in_[i++]);
            } else if (in_[i].code == 9) {
                i = strayVariable(i);
            } else if (in_[i].code != 0) {
                repairs_.push_back(at(in_[i].line) + "dropped group code " + std::to_string(in_[i].code) + " outside any object in " + section);
                ++i;
            } else {
                i = object(i, "");
            }
        }
        return i;
    }

    std::size_t skipObject(std::size_t i) {
        ++i;
        while (i < in_.size() && in_[i].code != 0) ++i;
        return i;
    }

    static std::string describe(const RTag& t) {
        return t.code == 0 ? std::string(trim(t.value)) : "group code " + std::to_string(t.code);
    }

    // One object from its code 0 up to the next: its handle made unique, values that are no number
    // dropped, a block or block record without a name named. `table` names the table of a record.
    std::size_t object(std::size_t i, const std::string& table) {
        const std::size_t first = out_.size();
        const RTag& head = in_[i];
        const std::string type(trim(head.value));
        out_.push_back(head);
        ++i;
        // A record in its own table uses its table's handle code; any other object uses 5.
        const int handleCode = type == table ? handleCodeOf(type) : 5;  // a record's own table decides
        bool handleSeen = false;
        std::optional<std::size_t> nameAt;
        std::uint64_t owner = 0, handle = 0;
        for (; i < in_.size() && in_[i].code != 0; ++i) {
            RTag t = in_[i];
            // Only the first handle tag is checked; with maxHandle_ 0x2F, a handle used before
            // becomes 0x30.
            if (t.code == handleCode && !handleSeen) {
                handleSeen = true;
                const auto h = handleValue(t.value);
                if (!h || !handles_.insert(*h).second) {
                    const std::uint64_t fresh = ++maxHandle_;
                    repairs_.push_back(at(t.line) + type + (h ? " with handle " + handleText(*h) + " used before" : " with an empty handle") +
                                       " takes handle " + handleText(fresh));
                    t.value = handleText(fresh);
                    handles_.insert(fresh);
                    handle = fresh;
                } else {
                    handle = *h;
                }
            } else if (t.code == 330 && owner == 0) {
                owner = handleValue(t.value).value_or(0);
            } else if (t.code == 2 && !nameAt) {
                nameAt = out_.size();
            } else if (t.code != 5 && t.code != 105 && !parses(t)) {
                repairs_.push_back(at(t.line) + "dropped a value that is no number (group code " + std::to_string(t.code) + ") of " + type);
                continue;
            }
            out_.push_back(std::move(t));
        }
        const bool block = type == "BLOCK";
        const bool blockRecord = type == "BLOCK_RECORD" && table == "BLOCK_RECORD";
        const bool record = !table.empty() && table != "TABLE" && table != "ENDTAB" && type == table &&
                            (type == "LAYER" || type == "LTYPE" || type == "APPID" || type == "BLOCK_RECORD");
        // Blocks and LAYER, LTYPE, APPID and BLOCK_RECORD records with no name, or a blank one,
        // are named.
        if ((block || record) && (!nameAt || trim(out_[*nameAt].value).empty())) {
            std::string name;
            // A block takes its owner record's name when that record was repaired earlier;
            // otherwise RECOVERED_1, RECOVERED_2 and so on.
            if (block && owner && recordNames_.contains(owner)) name = recordNames_.at(owner);
            else name = "RECOVERED_" + std::to_string(++recovered_);
            repairs_.push_back(at(head.line) + type + " without a name is named " + name);
            if (nameAt) out_[*nameAt].value = name;
            else out_.push_back(made(2, name));
            if (block)
                for (std::size_t k = first; k < out_.size(); ++k)
                    if (out_[k].code == 3 && trim(out_[k].value).empty()) out_[k].value = name;
        }
        if (blockRecord && handle) {
            // Each code 2 overwrites the last, so the last one counts.
            for (std::size_t k = first; k < out_.size(); ++k)
                if (out_[k].code == 2) recordNames_[handle] = out_[k].value;
        }
        return i;
    }

    // The tags as read; `out_` receives the repaired list in order.
    std::vector<RTag> in_;
    std::vector<std::string>& repairs_;
    std::vector<RTag> out_;
    // Stray header variables, each a code 9 with its values, waiting for placeHeaderVariables.
    std::vector<std::vector<RTag>> stray_;
    std::optional<std::size_t> headerEnd_;
    std::optional<std::size_t> firstUser_;  // where the first section that uses the tables begins
    std::set<std::string> headerNames_, sections_;
    // Handles already given out; a second use takes a fresh one.
    std::set<std::uint64_t> handles_;
    // Block record names by handle, used to name blocks that have none.
    std::unordered_map<std::uint64_t, std::string> recordNames_;
    std::uint64_t maxHandle_ = 0;
    int recovered_ = 0;
};

}  // namespace

std::string recoverText(std::string_view bytes, std::vector<std::string>& repairs) {
    const std::size_t before = repairs.size();
    std::string eol;
    std::size_t eofEnd = 0;
    std::vector<RTag> tags = lenientTags(bytes, eol, repairs, eofEnd);
    if (eofEnd == std::string_view::npos) {
        repairs.push_back("the file ends without EOF: EOF added");
    } else if (trim(bytes.substr(eofEnd)).find_first_not_of(std::string_view("\0\x1a", 2)) != std::string_view::npos) {
        repairs.push_back("dropped what follows EOF (" + std::to_string(bytes.size() - eofEnd) + " bytes)");
    }
    tags = Repairer(std::move(tags), repairs).run();
    // No repair means the input is returned byte for byte.
    if (repairs.size() == before) return std::string(bytes);
    std::string out(bytes.substr(0, 3) == "\xEF\xBB\xBF" ? "\xEF\xBB\xBF" : "");
    for (const RTag& t : tags) {
        out += t.codeLine;
        out += eol;
        out += t.value;
        out += eol;
    }
    return out;
}

}  // namespace host::dxf::detail
