#pragma once
// The writer's output: tags in the file's layout (group codes right-aligned in three characters, the
// file's line end), text in the file's encoding, reals as the shortest text that reads back the same.
// Internal to host/dxf.

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

#include "host/db/overloaded.h"
#include "host/db/typed_value.h"
#include "host/dxf/codec.h"
#include "host/dxf/tags.h"
#include "host/dxf/writer.h"

namespace host::dxf::detail {

class Out {
public:
    Out(std::string& buf, const std::function<void(std::string_view)>& sink, const Codec& codec, std::string eol)
        : buf_(buf), sink_(sink), codec_(codec), eol_(std::move(eol)) {
        for (int code = 0; code < kCodeLines; ++code) {
            std::string line;
            appendCode(line, code);
            line += eol_;
            CodeLine& l = codeLines_[static_cast<std::size_t>(code)];
            l.size = static_cast<std::uint8_t>(line.copy(l.text, sizeof l.text));
        }
        eol_.copy(eolText_, sizeof eolText_);  // "\n" or "\r\n"
    }

    void raw(std::string_view bytes) {
        // Large runs kept as read (a whole section) go straight to the file, not through the buffer.
        if (sink_ && bytes.size() >= (1u << 20)) {
            flush();
            sink_(bytes);
            return;
        }
        buf_ += bytes;
        maybeFlush();
    }
    void tag(int code, std::string_view value) {
        head(code);
        buf_ += value;
        buf_ += eol_;
    }
    void tag(const Tag& t) { tag(t.code, t.value); }
    void text(int code, std::wstring_view value) {
        head(code);
        codec_.encode(value, buf_);
        buf_ += eol_;
    }
    void integer(int code, long long value) {
        composed<24>(code, [&](char* at) { return std::to_chars(at, at + 24, value).ptr; });
    }
    void real(int code, double value) {
        if (!std::isfinite(value))
            throw WriteError(std::string(contextKind_) + " " + handleText(contextHandle_) + ": a value of group code " +
                             std::to_string(code) + " is not a finite number");
        composed<kRealRoom>(code, [&](char* at) { return putReal(at, value); });
    }
    void point(int code, const Point3d& p, bool z = true) {
        real(code, p.x);
        real(code + 10, p.y);
        if (z) real(code + 20, p.z);
    }
    void handle(int code, std::uint64_t h) {
        composed<kHandleRoom>(code, [&](char* at) { return putHandle(at, h); });
    }
    void value(const TypedValue& v) {
        std::visit(Overloaded{
                       [](std::monostate) {},
                       [&](std::int16_t i) { integer(v.code(), i); },
                       [&](std::int32_t i) { integer(v.code(), i); },
                       [&](double d) { real(v.code(), d); },
                       [&](const std::wstring& s) { text(v.code(), s); },
                       [&](const Point3d& p) { point(v.code(), p); },
                       [&](ObjectId id) { handle(v.code(), id.handle()); },
                   },
                   v.value());
    }
    void maybeFlush() {
        if (sink_ && buf_.size() >= (1u << 20)) flush();
    }
    void flush() {
        if (!sink_ || buf_.empty()) return;
        sink_(buf_);
        buf_.clear();
    }
    // What is being written, for a message; kept cheap as it changes with every object.
    void setContext(const char* kind, std::uint64_t handle) {
        contextKind_ = kind;
        contextHandle_ = handle;
    }
    // Names (layers, linetypes, styles, applications) repeat from entity to entity: each is encoded once.
    void name(int code, const std::wstring& value) {
        if (value.size() > 64) {
            text(code, value);
            return;
        }
        auto it = names_.find(value);
        if (it == names_.end()) {
            std::string bytes;
            const auto own = spellings_ ? spellings_->find(value) : decltype(spellings_->find(value)){};
            if (spellings_ && own != spellings_->end()) bytes = own->second;
            else codec_.encode(value, bytes);
            it = names_.emplace(value, std::move(bytes)).first;
        }
        head(code);
        buf_ += it->second;
        buf_ += eol_;
    }

    // The file's own spelling of names (see DrawingSource::nameBytes).
    void useSpellings(const std::unordered_map<std::wstring, std::string>* spellings) { spellings_ = spellings; }

private:
    const std::unordered_map<std::wstring, std::string>* spellings_ = nullptr;
    // A tag whose value `put` writes at the pointer it is given (within Room bytes, copies of a fixed
    // size included) and returns the end of: the code's line, the value and the line end composed on
    // the stack and added at once. Numbers are most of what a drawing built in memory writes.
    template <std::size_t Room, class Put>
    void composed(int code, Put put) {
        char line[sizeof(CodeLine::text) + Room + 2];
        char* p = line;
        if (code >= 0 && code < kCodeLines) {
            const CodeLine& l = codeLines_[static_cast<std::size_t>(code)];
            std::memcpy(p, l.text, sizeof l.text);
            p += l.size;
        } else {
            head(code);
        }
        p = put(p);
        std::memcpy(p, eolText_, 2);
        p += eol_.size();
        buf_.append(line, static_cast<std::size_t>(p - line));
    }
    // The group code's line, with its line end: from a table for the codes that every object uses.
    void head(int code) {
        if (code >= 0 && code < kCodeLines) {
            const CodeLine& l = codeLines_[static_cast<std::size_t>(code)];
            buf_.append(l.text, l.size);
        } else {
            appendCode(buf_, code);
            buf_ += eol_;
        }
    }

    static constexpr int kCodeLines = kMaxGroupCode + 1;
    std::string& buf_;
    const std::function<void(std::string_view)>& sink_;
    const Codec& codec_;
    std::string eol_;
    const char* contextKind_ = "object";
    std::uint64_t contextHandle_ = 0;
    std::unordered_map<std::wstring, std::string> names_;
    struct CodeLine {
        char text[8];  // "  10\n", "1071\r\n"
        std::uint8_t size;
    };
    std::array<CodeLine, kCodeLines> codeLines_;
    char eolText_[2] = {};
};

inline void writeTags(Out& out, const std::vector<Tag>& tags) {
    for (const Tag& t : tags) out.tag(t);
}

}  // namespace host::dxf::detail
