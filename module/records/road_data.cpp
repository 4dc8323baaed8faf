#include "module/records/road_data.h"

#include "addon/fileutil/stdio_file.h"
#include "addon/planbase/planbase.h"

#include <charconv>
#include <cmath>
#include <cwctype>
#include <string_view>

namespace RoadData {

namespace {

std::wstring_view trim(std::wstring_view s) {
    while (!s.empty() && std::iswspace(s.front())) s.remove_prefix(1);
    while (!s.empty() && std::iswspace(s.back())) s.remove_suffix(1);
    return s;
}

std::vector<std::wstring_view> split(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::wstring_view::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

// A width as the file gives it: the leading decimal number of the trimmed text (C locale whatever
// the user's locale), 0 when empty or not a number, and a negative width read as 0. The number
// reader also takes "inf" and "nan", which are no widths.
double readWidth(std::wstring_view text) {
    std::string narrow;
    for (wchar_t c : trim(text)) {
        if (c > 0x7F) break;
        narrow += static_cast<char>(c);
    }
    const char* first = narrow.data();
    if (!narrow.empty() && narrow.front() == '+') ++first;
    double value = 0;
    if (std::from_chars(first, narrow.data() + narrow.size(), value).ec != std::errc{} || !std::isfinite(value)) return 0;
    return value > 0 ? value : 0;
}

std::optional<CRoadBroadData> parseBoard(std::wstring_view line) {
    const auto parts = split(line, L':');
    if (parts.size() != 2) return std::nullopt;
    const auto numbers = split(parts[1], L'+');
    if (numbers.size() != 9) return std::nullopt;
    CRoadBroadData board;
    board.name = std::wstring(trim(parts[0]));
    for (std::size_t i = 0; i < 9; ++i) board.widths[i] = readWidth(numbers[i]);
    return board;
}

}  // namespace

int ParseRoadDataLines(const std::vector<std::wstring>& lines, RoadClassList& classes) {
    if (lines.empty()) return 0;
    classes.clear();
    CRoadClassData current;
    CRoadGradeData grade;
    // An unnamed grade or class keeps what it collected: lines before the first grade or class
    // belong to the first one that gets a name.
    auto closeGrade = [&] {
        if (grade.name.empty()) return;
        current.grades.push_back(std::move(grade));
        grade = {};
    };
    auto closeClass = [&] {
        if (current.name.empty()) return;
        closeGrade();
        classes.push_back(std::move(current));
        current = {};
        grade = {};
    };
    for (const std::wstring& raw : lines) {
        const std::wstring_view line = trim(raw);
        if (line.empty() || line.front() == L';') continue;
        const std::wstring_view rest = line.substr(1);
        switch (line.front()) {
        case L'$':
            closeClass();
            current.name = std::wstring(rest);
            break;
        case L'@':
            closeGrade();
            grade.name = std::wstring(rest);
            break;
        case L'#':
            if (auto board = parseBoard(rest)) grade.boards.push_back(std::move(*board));
            break;
        default: break;
        }
    }
    closeClass();
    return classes.empty() ? 0 : 1;
}

namespace {

// "<file>: lines 3, 7 hold bytes that are not GBK text"; the lines are those with a replacement character.
std::wstring UndecodableLines(const std::wstring& path, const std::vector<std::wstring>& lines, fileutil::Encoding encoding) {
    std::wstring numbers;
    int count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(L'\uFFFD') != std::wstring::npos) numbers += (count++ ? L", " : L"") + std::to_wstring(i + 1);
    return fileutil::PathText(fileutil::NativePath(path)) + L": " + (count == 1 ? L"line " : L"lines ") + numbers +
           (count == 1 ? L" holds" : L" hold") + L" bytes that are not " + std::wstring(fileutil::EncodingName(encoding)) +
           L" text; the file is not used and is left as it is";
}

}  // namespace

int LoadRoadDataFile(RoadClassList& classes, std::wstring* problem) {
    const std::wstring path = KS_PATH::VGetCommonKESTAPath() + L"config\\RoadDesignData.ss";
    fileutil::CVStdioFile file;
    if (!file.Open(path, fileutil::CVStdioFile::modeRead)) return 0;
    std::vector<std::wstring> lines;
    for (std::wstring line; file.ReadString(line);) lines.push_back(std::move(line));
    if (!file.IsExact()) {
        if (problem) *problem = UndecodableLines(path, lines, file.GetEncoding());
        return 0;
    }
    return ParseRoadDataLines(lines, classes);
}

roadtables::Widths ToRecordOrder(const std::array<double, 9>& acrossTheRoad) {
    roadtables::Widths r{};
    for (std::size_t i = 0; i < acrossTheRoad.size(); ++i)
        for (std::size_t slot = 0; slot < records::kRoadWidths.size(); ++slot)
            if (records::kRoadWidths[slot] == records::kWidthsAcrossTheRoad[i]) r[slot] = acrossTheRoad[i];
    return r;
}

}  // namespace RoadData

namespace roadtables {

int GetRoadClassTypeToCom(int code, const RoadData::RoadClassList& classes) {
    const auto types = roadTypes();
    if (code < 0 || static_cast<std::size_t>(code) >= types.size()) return 0;
    for (std::size_t i = 0; i < classes.size(); ++i)
        if (classes[i].name == types[static_cast<std::size_t>(code)]) return static_cast<int>(i);
    return 0;
}

std::optional<DefaultWidths> defaultWidths(ROADPARAM& record, const RoadData::RoadClassList* classes, double dimlfac) {
    DefaultWidths result{};
    if (classes && !classes->empty()) {
        if (record.nRoadType >= classes->size()) return std::nullopt;
        const auto& grades = (*classes)[record.nRoadType].grades;
        if (record.nGrade >= grades.size()) record.nGrade = 0;
        if (grades.empty()) return std::nullopt;
        const auto& boards = grades[record.nGrade].boards;
        if (record.nBoard >= boards.size()) record.nBoard = 0;
        if (boards.empty()) return std::nullopt;
        const Widths metres = RoadData::ToRecordOrder(boards[record.nBoard].widths);
        for (int i = 0; i < kWidthCount; ++i) {
            result.widths[i] = metres[i] / dimlfac;
            result.enabled[i] = metres[i] >= 0.001;
        }
        return result;
    }
    const BuiltInEntry* entry = builtInEntry(record.nRoadType, record.nGrade, record.nBoard);
    if (!entry) return std::nullopt;
    for (int i = 0; i < kWidthCount; ++i) result.widths[i] = entry->widths[i] / dimlfac;
    result.enabled = entry->enabled;
    return result;
}

void setWidths(ROADPARAM& r, const Widths& w) {
    for (std::size_t slot = 0; slot < records::kRoadWidths.size(); ++slot) r.*records::kRoadWidths[slot] = w[slot];
}

// The slots name the record's width fields in their order.
static_assert(records::kRoadWidths[LeftMotor] == &ROADPARAM::dLeftMotor && records::kRoadWidths[RightMotor] == &ROADPARAM::dRightMotor &&
              records::kRoadWidths[LeftNonMotor] == &ROADPARAM::dLeftNonMotor &&
              records::kRoadWidths[RightNonMotor] == &ROADPARAM::dRightNonMotor && records::kRoadWidths[LeftWalk] == &ROADPARAM::dLeftWalk &&
              records::kRoadWidths[RightWalk] == &ROADPARAM::dRightWalk && records::kRoadWidths[LeftSep] == &ROADPARAM::dLeftSep &&
              records::kRoadWidths[MidSep] == &ROADPARAM::dMidSep && records::kRoadWidths[RightSep] == &ROADPARAM::dRightSep);

}  // namespace roadtables
