// Reading a drawing: the file, the sections kept as read, the second pass and the entry points
// (drawing_reader.h).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "host/dxf/binary.h"
#include "host/dxf/drawing_reader.h"
#include "host/dxf/recover.h"

namespace host::dxf {

namespace detail {

// ---- the file ---------------------------------------------------------------------------------

std::unique_ptr<Database> Reader::run() {
    if (data_.empty()) throw ParseError(0, "the file is empty");
    std::size_t start = 0;
    // A UTF-8 byte order mark is skipped and recorded as the prefix, so the bytes before the first
    // tag are kept as read.
    if (data_.starts_with("\xEF\xBB\xBF")) start = 3;
    src_->prefix = {0, start};
    const std::size_t firstLineEnd = data_.find('\n', start);
    // The line end is judged from the first line alone. If that line ends in "\r\n" the source's
    // line end becomes CRLF; otherwise the source's eol is left as it was.
    if (firstLineEnd != std::string_view::npos && firstLineEnd > 0 && data_[firstLineEnd - 1] == '\r') src_->eol = "\r\n";
    tr_ = TagReader(data_, start, 1);

    bool sawEof = false;
    bool headerDone = false;
    // pieceStart is where the bytes of the next section begin. A section's open range therefore
    // also covers comments and anything else between the previous section's end and its own name
    // tag.
    std::size_t pieceStart = start;
    Tag t;
    while (tr_.next(t)) {
        if (t.code == 999) continue;  // a comment between sections stays with the section after it
        if (t.is(0, "EOF")) {
            // The tail runs from the end of the last section through EOF to the end of the data,
            // so trailing bytes are kept too.
            src_->tail = {pieceStart, data_.size()};
            sawEof = true;
            break;
        }
        if (!t.is(0, "SECTION"))
            throw ParseError(t.line, "SECTION or EOF was expected, found " + quoteValue(t.value) + " (group code " +
                                         std::to_string(t.code) + ")");
        const std::uint32_t line = t.line;
        Tag name;
        if (!tr_.next(name) || name.code != 2) throw ParseError(t.line, "a SECTION without its name");
        SectionSource s;
        // The name is trimmed and upper-cased, so " header" and "HEADER" count as one name in the
        // duplicate check below.
        s.name = upperAscii(trim(name.value));
        s.open = {pieceStart, tr_.offset()};
        // Two modelled sections of one name are refused. A name whose earlier section was kept raw
        // may repeat, since readRaw marks those Raw.
        for (const SectionSource& earlier : src_->sections)
            if (earlier.name == s.name && earlier.kind != SectionSource::Kind::Raw)
                throw ParseError(t.line, "a second " + s.name + " section");
        // A name that endsContainer treats as a closing word counts as missing, just as an empty
        // one does.
        if (endsContainer(s.name) || s.name.empty()) throw ParseError(t.line, "a SECTION without its name");
        if (s.name == "HEADER") {
            // The header decides how the sections after it read; after them it comes too late.
            if (headerDone) throw ParseError(t.line, "the HEADER section comes after the sections it decides the reading of");
            s.kind = SectionSource::Kind::Header;
            headerSeen_ = true;
            readHeader(s, line);
            headerDone = true;
        } else {
            const bool modelled = s.name == "TABLES" || s.name == "BLOCKS" || s.name == "ENTITIES" || s.name == "OBJECTS";
            // The first modelled section reached without a HEADER settles the encoding once.
            // headerDone is then set, so a HEADER after it is refused above.
            if (!headerDone && modelled) {
                settleEncoding();
                headerDone = true;
            }
            if (s.name == "TABLES") {
                // The standard records stand in once blocks or entities were read; a later table would
                // only add records of the same names beside them.
                if (layoutsReady_) throw ParseError(t.line, "the TABLES section comes after the sections that use its records");
                s.kind = SectionSource::Kind::Tables;
                readTables(s, line);
            } else if (s.name == "BLOCKS") {
                s.kind = SectionSource::Kind::Blocks;
                ensureLayouts();
                readBlocks(s, line);
            } else if (s.name == "ENTITIES") {
                s.kind = SectionSource::Kind::Entities;
                ensureLayouts();
                readEntities(s, line);
            } else if (s.name == "OBJECTS") {
                s.kind = SectionSource::Kind::Objects;
                ensureLayouts();
                readObjects(s, line);
            } else {
                // Any other section is kept as read. Handle tags are scanned in every such section
                // except CLASSES and THUMBNAILIMAGE.
                readRaw(s, line, s.name != "CLASSES" && s.name != "THUMBNAILIMAGE");
            }
        }
        src_->sections.push_back(std::move(s));
        // The next piece starts where the section reader stopped, which is just past its closing
        // tag.
        pieceStart = tr_.offset();
    }
    if (!sawEof) throw ParseError(tr_.line() > 1 ? tr_.line() - 1 : 0, "the file ends without EOF (truncated file?)");
    // A file with no HEADER and no modelled section still settles its encoding before the second
    // pass.
    if (!headerDone) settleEncoding();
    finish();
    return std::move(db_);
}

// ---- other sections -----------------------------------------------------------------------------

void Reader::readRaw(SectionSource& s, std::uint32_t line, bool scanHandles) {
    // Kind is forced to Raw, and the whole range starts at open.begin. The bytes kept therefore
    // include the SECTION and name tags and anything that stood before them.
    s.kind = SectionSource::Kind::Raw;
    s.whole.begin = s.open.begin;
    Tag t;
    for (;;) {
        t = next("the " + s.name + " section", line);
        if (endsSection(t, s, line)) break;
        if (!scanHandles) continue;
        // Only tags 5 and 105 are passed to handleOf; every other tag is skipped.
        if (t.code == 5 || t.code == 105) handleOf(t);
    }
    s.whole.end = tr_.offset();
}

// ---- the second pass ----------------------------------------------------------------------------

void Reader::finish() {
    // A file with none of BLOCKS, ENTITIES or OBJECTS still gets its layouts here.
    if (!layoutsReady_) ensureLayouts();
    // The root dictionary is still kRootPending only when nothing read supplied it. In that case
    // the standard objects are added, and the handles they take are recorded as addedFrom to
    // addedTo. addedFrom moves only when that range was empty.
    if (db_->namedObjectsDictionary().handle() == kRootPending) {
        reserveAllHandles();
        db_->setNamedObjectsDictionary({});
        if (src_->addedFrom == src_->addedTo) src_->addedFrom = db_->handseed();
        db_->addStandardObjects();
        src_->addedTo = db_->handseed();
    }
    // The file's handseed is the next free handle, so handseed − 1 is the last one used. For
    // example, with handseed 0x20 and a highest read handle of 0x2A, 0x2A is reserved and
    // noHandleBefore becomes max(0x2B, 0x20) = 0x2B.
    const std::uint64_t seed = src_->handseed ? src_->handseed - 1 : 0;
    db_->reserveHandle(std::max(maxHandle_, seed));
    src_->noHandleBefore = std::max(maxHandle_ + 1, src_->handseed);
    // Objects put off until now are fingerprinted only after every section has been read.
    for (ObjectSource* os : completeLater_) {
        // The sections after it may have completed the object.
        if (const DbObject* o = db_->object(ObjectId(os->handle))) src_->fingerprint(*os, *o);
    }
    for (BlockSource& b : src_->blocks)
        if (const DbObject* o = db_->object(ObjectId(b.record))) b.fingerprint = fingerprint(*o);
    // The revision, the cleared touched set and the model and paper space entity counts are taken
    // last, so they describe the database exactly as reading left it.
    src_->revision = db_->revision();
    src_->touched.clear();
    src_->modelCount = db_->get<BlockRecord>(db_->modelSpace())->entities.size();
    src_->paperCount = db_->get<BlockRecord>(db_->paperSpace())->entities.size();
    src_->storage.releaseAll();
    // The storage is released before the source is handed to the database as its passthrough.
    db_->passthrough = src_;
}

}  // namespace detail

namespace {

using namespace detail;

ReadResult failure(const std::string& where, const ParseError& e) {
    ReadResult r;
    r.line = e.line();
    r.error = where;
    if (e.line() > 0) r.error += (where.empty() ? "" : ": ") + std::string("line ") + std::to_string(e.line());
    r.error += (r.error.empty() ? "" : ": ") + std::string(e.what());
    return r;
}

// Only ParseError and bad_alloc become failure results; any other exception passes to the caller.
ReadResult readSource(std::shared_ptr<DrawingSource> src, const std::string& where, const ReadOptions& options) {
    try {
        ReadResult r;
        if (isBinaryDxf(src->storage.view())) {
            // A binary file is read through its text form, kept in memory in its place; the writer
            // turns what it writes back into binary.
            BinaryLayout layout;
            std::string text = binaryToText(src->storage.view(), layout);
            src = std::make_shared<DrawingSource>();
            src->storage.keep(std::move(text));
            src->binary = std::move(layout);
        }
        // The repaired text replaces the source only when repairs were made. The binary layout
        // moves over with it, so a binary file is still written back as binary.
        if (options.recover) {
            std::string repaired = recoverText(src->storage.view(), r.repairs);
            if (!r.repairs.empty()) {
                auto fixed = std::make_shared<DrawingSource>();
                fixed->storage.keep(std::move(repaired));
                fixed->binary = std::move(src->binary);
                src = std::move(fixed);
            }
        }
        // The reader takes ownership of the source; its database and notes are moved into the
        // result.
        Reader reader(std::move(src), options);
        r.database = reader.run();
        r.notes = reader.takeNotes();
        return r;
    } catch (const ParseError& e) {
        return failure(where, e);
    } catch (const std::bad_alloc&) {
        return failure(where, ParseError(0, "not enough memory to read the drawing"));
    }
}

std::string& defaultCodePageSetting() {
    // This is a function-local static, so one setting is shared by every read and is replaced
    // through setDefaultCodePage.
    static std::string page = "ANSI_936";
    return page;
}

}  // namespace

void setDefaultCodePage(std::string dwgcodepage) { defaultCodePageSetting() = std::move(dwgcodepage); }
std::string defaultCodePage() { return defaultCodePageSetting(); }

ReadResult readDrawingFromBuffer(std::string&& bytes, const ReadOptions& options) {
    auto src = std::make_shared<DrawingSource>();
    // The bytes are moved into storage, and no location is given, so messages start at "line N".
    src->storage.keep(std::move(bytes));
    return readSource(std::move(src), {}, options);
}

ReadResult readDrawingFromMemory(std::string_view text, const ReadOptions& options) {
    // Unlike the buffer overload, this one copies the text first.
    return readDrawingFromBuffer(std::string(text), options);
}

ReadResult readDrawing(const std::filesystem::path& path, const ReadOptions& options) {
    const std::string where = path.string();
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return failure(where, ParseError(0, std::string("cannot open the file: ") + std::strerror(errno)));
    struct stat st;
    // A folder is refused even though it opens, because it cannot be read as a file.
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const std::string why = S_ISDIR(st.st_mode) ? "it is a folder" : std::strerror(errno);
        ::close(fd);
        return failure(where, ParseError(0, "cannot read the file: " + why));
    }
    auto src = std::make_shared<DrawingSource>();
    // Mapping is tried first; only when it fails is the file read into memory.
    if (src->storage.map(fd, static_cast<std::size_t>(st.st_size))) return readSource(std::move(src), where, options);

    // Not mappable (empty, a pipe, a file system without mapping): read it whole.
    std::string bytes;
    try {
        char buf[1 << 16];
        // The file is read in 64 KiB pieces. A read interrupted by a signal is retried, and end of
        // file ends the loop.
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failure(where, ParseError(0, std::string("cannot read the file: ") + std::strerror(errno)));
            if (n == 0) break;
            bytes.append(buf, static_cast<std::size_t>(n));
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory while growing the buffer is reported as a file too large, not as
        // an exception.
        return failure(where, ParseError(0, "the file is too large to be read into memory"));
    }
    // A fresh source replaces the one whose mapping failed.
    src = std::make_shared<DrawingSource>();
    src->storage.keep(std::move(bytes));
    return readSource(std::move(src), where, options);
}

}  // namespace host::dxf
