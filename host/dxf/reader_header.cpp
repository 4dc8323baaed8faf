// Reading the HEADER section: the variables, the version and the code page the rest is read in.

#include "host/dxf/drawing_reader.h"

namespace host::dxf::detail {

// ---- HEADER -------------------------------------------------------------------------------------

void Reader::readHeader(SectionSource& s, std::uint32_t line) {
    // One header variable as read: its entry, the value tags that follow its code 9, and the line
    // of that code 9. Values are gathered before any is parsed because decoding them needs
    // $ACADVER and $DWGCODEPAGE, which may come anywhere in the section.
    struct Pending {
        HeaderEntry entry;
        std::vector<Tag> values;
        std::uint32_t line;
    };
    std::vector<Pending> entries;
    Tag t;
    for (;;) {
        t = next("the HEADER section", line);
        if (endsSection(t, s, line)) break;
        if (t.code == 9) {
            Pending p;
            p.entry.name = upperAscii(trim(t.value));
            // The leading dollar sign is dropped, so "$acadver" is stored as "ACADVER"; every
            // later name comparison uses this form.
            if (!p.entry.name.empty() && p.entry.name.front() == '$') p.entry.name.erase(0, 1);
            p.entry.span.begin = t.offset;
            p.line = t.line;
            entries.push_back(std::move(p));
        } else if (!entries.empty()) {
            // Every tag after a code 9, comments included, belongs to that variable until the next
            // code 9.
            entries.back().values.push_back(t);
        } else if (t.code != 999) {
            throw ParseError(t.line, "a header variable name (group code 9) was expected, found group code " +
                                         std::to_string(t.code));
        }
        // Moved forward after each tag, so the span ends after the last tag read for the variable.
        if (!entries.empty()) entries.back().entry.span.end = tr_.offset();
    }
    s.close = {t.offset, tr_.offset()};

    // The version and code page decide how every other value is decoded.
    for (const Pending& p : entries) {
        // A variable with no value tags cannot set the version or code page; only the first one
        // with a value counts for each, because of the empty checks.
        if (p.values.empty()) continue;
        if (p.entry.name == "ACADVER" && src_->acadver.empty()) {
            src_->acadver = std::string(trim(p.values.front().value));
            // The value sits on the line after its group code, hence the + 1 in the line used for
            // error messages.
            acadverLine_ = p.values.front().line + 1;
        }
        if (p.entry.name == "DWGCODEPAGE" && codePage_.empty()) {
            codePage_ = std::string(trim(p.values.front().value));
            codePageLine_ = p.values.front().line + 1;
        }
    }
    // Must run before the loop below: decode() and the string values it returns depend on the
    // codec chosen here.
    settleEncoding();

    std::unordered_map<std::string, std::uint32_t> seen;
    for (Pending& p : entries) {
        HeaderEntry& e = p.entry;
        const std::vector<Tag>& v = p.values;
        // A variable given twice: the first counts, the second is kept as read (and the user told).
        if (auto [it, fresh] = seen.emplace(e.name, p.line); !fresh) {
            notes_.push_back("line " + std::to_string(p.line) + ": header variable $" + e.name + " is given a second time (first on line " +
                             std::to_string(it->second) + "); the first value counts");
            src_->header.push_back(std::move(e));
            continue;
        }
        // A variable without values is kept with no code and no value.
        if (v.empty()) {
            src_->header.push_back(std::move(e));
            continue;
        }
        e.code = v.front().code;
        if (e.name == "HANDSEED") {
            src_->handseed = parseHandle(v.front());
            // Seeds at or above half the 64-bit range are rejected; the same bound is used for
            // handles in recover.cpp.
            if (src_->handseed >= std::numeric_limits<std::uint64_t>::max() / 2)
                throw ParseError(v.front().line + 1, "$HANDSEED " + handleText(src_->handseed) + " is out of range");
            src_->header.push_back(std::move(e));
            continue;
        }
        std::optional<VariableValue> value;
        const int c = v.front().code;
        if (v.size() == 1) {
            switch (kindOfGroupCode(c)) {
            case ValueKind::Int16: value = parseInt16(v[0]); break;
            case ValueKind::Int32: value = parseInt32(v[0]); break;
            case ValueKind::Real: value = parseReal(v[0]); break;
            case ValueKind::String:
            case ValueKind::Handle: value = decode(v[0]); break;
            default: break;
            }
        } else if (c >= 10 && c <= 18 && v.size() <= 3 && v[1].code == c + 10 && (v.size() == 2 || v[2].code == c + 20)) {
            Point3d pt{parseReal(v[0]), parseReal(v[1]), v.size() == 3 ? parseReal(v[2]) : 0.0};
            value = pt;
            e.twoD = v.size() == 2;
        }
        // The value is kept on the entry only when the database accepts it for that name;
        // otherwise the entry stays as read.
        if (value && db_->variables().set(std::wstring(e.name.begin(), e.name.end()), *value)) e.value = value;
        src_->header.push_back(std::move(e));
    }
    // Runs after the variables are set, so $HANDLING is the value just read.
    if (src_->r12()) src_->handles = db_->variables().getInt(L"HANDLING") != 0;
    if (src_->handseed) db_->reserveHandle(src_->handseed - 1);
}

void Reader::settleEncoding() {
    // Runs once: a codec already set means the encoding is settled.
    if (src_->codec) return;
    if (src_->acadver.empty()) chooseVersion();
    const std::string& v = src_->acadver;
    int number = 0;
    // "AC1015" gives atoi("1015") = 1015; a string shorter than 6 characters or not starting with
    // AC in either case leaves 0, which is rejected below.
    if (v.size() >= 6 && (v[0] == 'A' || v[0] == 'a') && (v[1] == 'C' || v[1] == 'c')) number = std::atoi(v.c_str() + 2);
    if (number < 1001)
        throw ParseError(acadverLine_, "$ACADVER " + quoteValue(v) + " is not a DXF version this program reads (R2.5 to R2018)");
    // Drawings older than R12 hold nothing R12 does not: they are read, and written back, as R12.
    src_->version = std::max(number, 1009);
    const bool declared = !codePage_.empty();
    // Order of choice: the declared code page, else the reader option, else the program default.
    std::string page = declared ? codePage_ : (options_.codePage.empty() ? defaultCodePage() : options_.codePage);
    if (!isUtf8Version(v)) {
        // An unknown declared code page is an error; an unknown chosen one falls back to
        // ANSI_1252.
        if (iconvNameOfCodePage(page).empty()) {
            if (declared)
                throw ParseError(codePageLine_, "$DWGCODEPAGE " + quoteValue(codePage_) + " is not a code page this program knows");
            page = "ANSI_1252";
        }
        // A non-empty result means the text does not match `page`; it replaces the page and the
        // user is told.
        const std::string actual = actualCodePage(data_, page, declared);
        if (!actual.empty()) {
            const std::string what = actual == "UTF8" ? "UTF-8" : actual == "ANSI_936" ? "GBK (ANSI_936)" : actual;
            notes_.push_back(declared ? "the drawing declares code page " + codePage_ + " but its text is " + what + ": read as " + what
                                      : "the drawing declares no code page and its text is not " + page + ": read as " + what);
            page = actual;
        } else if (!declared && page != "ANSI_1252" && !isAscii(data_)) {
            notes_.push_back("the drawing declares no code page: its text is read as " + page + ", the setting for such drawings");
        }
    }
    src_->codePage = page;
    src_->codec = Codec::forFile(v, page);
    if (!src_->codec)
        throw ParseError(codePageLine_, "$DWGCODEPAGE " + quoteValue(codePage_) + " is not a code page this program knows");
    // An R12 drawing has handles when $HANDLING says so (when the header has no version, when its
    // objects have them); later versions always.
    src_->handles = !src_->r12() || (headerless_ ? fileHasHandles_ : db_->variables().getInt(L"HANDLING") != 0);
}

// A drawing without a HEADER section says nothing of its version: one holding subclass markers or
// objects is of R13 or later (read as R2000), any other is R12. Either way the user hears of it.
void Reader::chooseVersion() {
    // Set even when a header exists but lacks $ACADVER; headerSeen_ tells the two cases apart in
    // the note.
    headerless_ = true;
    bool modern = false;
    // A separate reader starting at the current position, so the main reader `tr_` does not move.
    TagReader scan(data_, tr_.offset(), tr_.line());
    try {
        Tag t;
        bool sectionName = false;
        while (scan.next(t)) {
            // Modern if any subclass marker (100) appears, or a SECTION whose name is OBJECTS or
            // CLASSES; `sectionName` holds whether the previous tag was 0 SECTION.
            if (t.code == 100 || (sectionName && t.code == 2 && (trim(t.value) == "OBJECTS" || trim(t.value) == "CLASSES"))) {
                modern = true;
            }
            if (t.code == 5 || t.code == 105) fileHasHandles_ = true;
            sectionName = t.is(0, "SECTION");
            // The scan stops early once both facts are known.
            if (modern && fileHasHandles_) break;
        }
    } catch (const ParseError&) {
    }
    src_->acadver = modern ? "AC1015" : "AC1009";
    src_->versionChosen = true;
    notes_.push_back(std::string(headerSeen_ ? "the drawing's header has no $ACADVER: read as " : "the drawing has no HEADER section: read as ") +
                     (modern ? "R2000 (AC1015), as it holds subclass markers or objects" : "R12 (AC1009)"));
}

}  // namespace host::dxf::detail
