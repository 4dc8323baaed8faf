#pragma once
// The DXF tag stream: a file is a sequence of (group code, value) pairs, each two lines. The reader
// hands out tags as views into one buffer that outlives them; nothing is copied per tag.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace host::dxf {

// A malformed file. `line` names the line of the file the problem was found on (0: none).
class ParseError : public std::runtime_error {
public:
    ParseError(std::uint32_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
    std::uint32_t line() const { return line_; }

private:
    std::uint32_t line_;
};

struct Tag {
    int code = 0;
    std::uint32_t line = 0;   // the line of the group code
    std::size_t offset = 0;   // where the tag's first line begins in the buffer
    std::string_view value;   // without the line end

    bool is(int c, std::string_view v) const;  // code and value, ignoring surrounding blanks
};

// Group codes outside this range are not DXF.
inline constexpr int kMinGroupCode = -5;
inline constexpr int kMaxGroupCode = 1071;
// No DXF value comes near this; a longer line means a damaged or hostile file.
inline constexpr std::size_t kMaxLineBytes = 4u << 20;

class TagReader {
public:
    explicit TagReader(std::string_view data, std::size_t offset = 0, std::uint32_t line = 1)
        : data_(data), pos_(offset), line_(line) {}

    // The next tag; false at the end of the data. Throws ParseError for a malformed tag.
    bool next(Tag& tag) {
        if (pending_) {
            tag = pendingTag_;
            pending_ = false;
            return true;
        }
        return read(tag);
    }
    // Gives the tag back so that the next call returns it again.
    void unread(const Tag& tag) {
        pendingTag_ = tag;
        pending_ = true;
    }
    // Where the next tag begins.
    std::size_t offset() const { return pending_ ? pendingTag_.offset : pos_; }
    std::uint32_t line() const { return pending_ ? pendingTag_.line : line_; }
    bool atEnd() const { return !pending_ && pos_ >= data_.size(); }

private:
    bool read(Tag& tag);

    std::string_view data_;
    std::size_t pos_;
    std::uint32_t line_;
    bool pending_ = false;
    Tag pendingTag_;
};

// ---- values ----------------------------------------------------------------------------------

std::string_view trim(std::string_view s);
// Names in files (types, subclass markers) compare without regard to ASCII case.
bool equalsNoCaseAscii(std::string_view a, std::string_view b);
std::string upperAscii(std::string_view s);
// Names that open or close a section, table or block: never an entity's type.
bool endsContainer(std::string_view type);

// Each throws ParseError naming the tag's line when the value is no such number.
std::int16_t parseInt16(const Tag& tag);
std::int32_t parseInt32(const Tag& tag);
double parseReal(const Tag& tag);
std::uint64_t parseHandle(const Tag& tag);  // hexadecimal, 1 to 16 digits

// Shortest text that reads back as the same double, always with a decimal point or an exponent
// ("1.0", "0.1", "1e+20"), so that a drawing written twice is the same file.
void appendReal(std::string& out, double value);
// The same at `at`, which has room for kRealRoom characters (the text is at most 24; the rest lets
// copies of a fixed size run past it); returns the end of the text.
inline constexpr std::size_t kRealRoom = 64;
char* putReal(char* at, double value);
void appendInt(std::string& out, long long value);
void appendHandle(std::string& out, std::uint64_t handle);  // upper-case hexadecimal
inline constexpr std::size_t kHandleRoom = 16;
char* putHandle(char* at, std::uint64_t handle);  // the same at `at`, with room for kHandleRoom; returns the end
std::string handleText(std::uint64_t handle);

// A group code as the major CAD programs write it: right-aligned in three characters.
void appendCode(std::string& out, int code);

// What a value looks like in a message: quoted and cut short.
std::string quoteValue(std::string_view value);

}  // namespace host::dxf
