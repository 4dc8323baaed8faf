// The road record's two forms of the road base library, extended data and road data text, both
// walking the record's table; and the board layouts of section strings.
#include <algorithm>
#include <span>

#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon/xdatadeal/xdata.h"
#include "host/db/documents.h"

namespace {

using records::FieldKind;
using records::FieldValue;
using RoadField = records::Field<ROADPARAM>;

// Every chain starts with this tag and then a version. A read stops at once unless both are
// present.
constexpr wchar_t kXDataTag[] = L"ROADPARAM";
constexpr std::int16_t kFormatVersion = 1;
constexpr wchar_t kTextHeader[] = L"ROADPARAM/1";

// Both forms walk this table in its order, so the order of the fields is the layout of the data.
std::span<const RoadField> fields() { return records::roadParamTable().fields(); }

// ---- extended data -------------------------------------------------------------------------------

// Every field of the record's table in declaration order: integers 1071, reals 1040, texts 1000, a
// list as its count (1071) and its texts.
host::ValueChain toXData(const ROADPARAM& p) {
    // The header is the tag as a 1000 text and the version as a 16-bit 1070 value.
    host::ValueChain chain{{1000, std::wstring(kXDataTag)}, {1070, kFormatVersion}};
    for (const RoadField& f : fields()) {
        const FieldValue v = f.get(p);
        switch (f.kind) {
        // Integers are narrowed to 32 bits.
        case FieldKind::Integer: chain.emplace_back(1071, static_cast<std::int32_t>(std::get<long long>(v))); break;
        case FieldKind::Real: chain.emplace_back(1040, std::get<double>(v)); break;
        case FieldKind::Text: chain.emplace_back(1000, std::get<std::wstring>(v)); break;
        case FieldKind::TextList: {
            const auto& items = std::get<records::TextList>(v);
            // The count comes first so that the reader knows how many of the following texts
            // belong to the list.
            chain.emplace_back(1071, static_cast<std::int32_t>(items.size()));
            for (const std::wstring& item : items) chain.emplace_back(1000, item);
            break;
        }
        case FieldKind::Point: break;  // ROADPARAM has none
        }
    }
    return chain;
}

// Fills a copy field by field; any value of the wrong kind or out of its field's range, or a chain
// that ends early, fails the whole read. Values after the last field (a later version's) are left alone.
bool fromXData(const host::ValueChain& chain, ROADPARAM& out) {
    std::size_t at = 0;
    // Consumes one value only when its code matches. Otherwise it returns null and leaves the
    // cursor where it was.
    auto next = [&](int code) -> const host::TypedValue* {
        if (at >= chain.size() || chain[at].code() != code) return nullptr;
        return &chain[at++];
    };
    const host::TypedValue* tag = next(1000);
    const host::TypedValue* version = next(1070);
    // Any version from 1 up is read, and values past the table's last field are not looked at.
    if (!tag || tag->string() != kXDataTag || !version || version->int16() < 1) return false;
    // The read works on a copy, so a failed read leaves `out` unchanged. Only integers are checked
    // against their field's minimum and maximum.
    ROADPARAM p = out;
    for (const RoadField& f : fields()) {
        switch (f.kind) {
        case FieldKind::Integer: {
            const auto* v = next(1071);
            if (!v || v->int32() < f.minimum || v->int32() > f.maximum) return false;
            f.set(p, static_cast<long long>(v->int32()));
            break;
        }
        case FieldKind::Real: {
            const auto* v = next(1040);
            if (!v) return false;
            f.set(p, v->real());
            break;
        }
        case FieldKind::Text: {
            const auto* v = next(1000);
            if (!v) return false;
            f.set(p, v->string());
            break;
        }
        case FieldKind::TextList: {
            const auto* count = next(1071);
            // The count may not exceed the values left, so a damaged count fails before the item
            // loop runs.
            if (!count || count->int32() < 0 || static_cast<std::size_t>(count->int32()) > chain.size() - at) return false;
            records::TextList items;
            for (std::int32_t i = 0; i < count->int32(); ++i) {
                const auto* v = next(1000);
                if (!v) return false;
                items.push_back(v->string());
            }
            f.set(p, std::move(items));
            break;
        }
        case FieldKind::Point: break;
        }
    }
    out = std::move(p);
    return true;
}

// ---- road data text --------------------------------------------------------------------------------

std::wstring escape(const std::wstring& s, bool inList) {
    // Backslash, semicolon, CR and LF are always escaped. A comma is escaped only inside a list,
    // where commas separate the items. For example, a;b becomes a\;b.
    std::wstring out;
    for (wchar_t c : s) {
        switch (c) {
        case L'\\': out += L"\\\\"; break;
        case L';': out += L"\\;"; break;
        case L'\n': out += L"\\n"; break;
        case L'\r': out += L"\\r"; break;
        case L',':
            if (inList) out += L"\\,";
            else out += c;
            break;
        default: out += c;
        }
    }
    return out;
}

// Splits at separators not escaped by a backslash; the escapes stay for unescape.
std::vector<std::wstring> splitEscaped(const std::wstring& s, wchar_t separator) {
    // Starts with one empty part, so an empty text gives one empty part and a trailing separator
    // gives an empty last part. Backslash pairs are copied whole so that an escaped separator does
    // not split. A lone trailing backslash is copied as it is, and unescape then rejects it.
    std::vector<std::wstring> parts(1);
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\\' && i + 1 < s.size()) {
            parts.back() += s[i];
            parts.back() += s[++i];
        } else if (s[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += s[i];
        }
    }
    return parts;
}

bool unescape(const std::wstring& s, std::wstring& out) {
    out.clear();
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != L'\\') {
            out += s[i];
            continue;
        }
        // A trailing backslash or an escape not written by escape fails the whole value.
        if (++i >= s.size()) return false;
        switch (s[i]) {
        case L'n': out += L'\n'; break;
        case L'r': out += L'\r'; break;
        case L'\\':
        case L';':
        case L',': out += s[i]; break;
        default: return false;
        }
    }
    return true;
}

std::wstring fieldText(const RoadField& f, const ROADPARAM& p) {
    const FieldValue v = f.get(p);
    switch (f.kind) {
    case FieldKind::Integer: return std::to_wstring(std::get<long long>(v));
    // Reals are written with strutil::FormatExact and read back with strutil::ParseNumber.
    case FieldKind::Real: return strutil::FormatExact(std::get<double>(v));
    case FieldKind::Text: return escape(std::get<std::wstring>(v), false);
    case FieldKind::TextList: {
        const auto& items = std::get<records::TextList>(v);
        // A list is its count, a colon and its items. For example, {x, "y,z"} becomes 2:x,y\,z.
        std::wstring s = std::to_wstring(items.size()) + L":";
        for (std::size_t i = 0; i < items.size(); ++i) s += (i ? L"," : L"") + escape(items[i], true);
        return s;
    }
    case FieldKind::Point: break;
    }
    return {};
}

bool readField(const std::wstring& value, const RoadField& f, ROADPARAM& p) {
    switch (f.kind) {
    case FieldKind::Integer: {
        const auto v = strutil::ParseInteger(value);
        if (!v || *v < f.minimum || *v > f.maximum) return false;
        f.set(p, *v);
        return true;
    }
    case FieldKind::Real: {
        const auto v = strutil::ParseNumber(value);
        if (!v) return false;
        f.set(p, *v);
        return true;
    }
    case FieldKind::Text: {
        std::wstring s;
        if (!unescape(value, s)) return false;
        f.set(p, s);
        return true;
    }
    case FieldKind::TextList: {
        // Only the first colon splits, so the items may contain colons.
        const std::size_t colon = value.find(L':');
        if (colon == std::wstring::npos) return false;
        const auto count = strutil::ParseInteger(value.substr(0, colon));
        if (!count || *count < 0) return false;
        records::TextList items;
        // A positive count always yields at least one item, so 1: reads as one empty item. A zero
        // count accepts only 0: with nothing after it.
        if (*count > 0) {
            for (const std::wstring& raw : splitEscaped(value.substr(colon + 1), L',')) {
                std::wstring item;
                if (!unescape(raw, item)) return false;
                items.push_back(std::move(item));
            }
        } else if (colon + 1 != value.size()) {
            return false;
        }
        // The stated count must match the items found.
        if (items.size() != static_cast<std::size_t>(*count)) return false;
        f.set(p, std::move(items));
        return true;
    }
    case FieldKind::Point: break;
    }
    return false;
}

bool fromFullText(const std::wstring& text, ROADPARAM& out) {
    // The text is the header followed by key=value parts, split at unescaped semicolons.
    const std::vector<std::wstring> parts = splitEscaped(text, L';');
    if (parts.empty() || parts[0] != kTextHeader) return false;
    ROADPARAM p = out;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // Empty parts, such as the one after a trailing semicolon, are skipped.
        if (parts[i].empty()) continue;
        const std::size_t eq = parts[i].find(L'=');
        if (eq == std::wstring::npos) return false;
        const std::wstring key = parts[i].substr(0, eq);
        for (const RoadField& f : fields())
            if (key == f.name && !readField(parts[i].substr(eq + 1), f, p)) return false;
    }
    out = std::move(p);
    return true;
}

// ---- section strings -------------------------------------------------------------------------------

// A field of a board layout: one width, or the central carriageway of the one- and three-board
// layouts, which is split in halves between the left and right carriageway.
struct LayoutField {
    double ROADPARAM::*member;
    double ROADPARAM::*otherHalf = nullptr;

    void set(ROADPARAM& p, double v) const {
        // For example, a central carriageway of 14 sets both motor halves to 7, and value() adds
        // them back to 14.
        if (otherHalf) p.*member = p.*otherHalf = v / 2;
        else p.*member = v;
    }
    double value(const ROADPARAM& p) const { return p.*member + (otherHalf ? p.*otherHalf : 0); }
};

using R = ROADPARAM;
constexpr LayoutField GreenL{&R::dLeftGreen}, WalkL{&R::dLeftWalk}, NonMotorL{&R::dLeftNonMotor}, SepL{&R::dLeftSep},
    MotorL{&R::dLeftMotor}, Motor{&R::dLeftMotor, &R::dRightMotor}, MidSep{&R::dMidSep}, MotorR{&R::dRightMotor},
    SepR{&R::dRightSep}, NonMotorR{&R::dRightNonMotor}, WalkR{&R::dRightWalk}, GreenR{&R::dRightGreen};

// Fields of each board layout, left to right in the long form (green belts at both ends).
const std::vector<LayoutField> kLayouts[4] = {
    {GreenL, WalkL, Motor, WalkR, GreenR},
    {GreenL, WalkL, MotorL, MidSep, MotorR, WalkR, GreenR},
    {GreenL, WalkL, NonMotorL, SepL, Motor, SepR, NonMotorR, WalkR, GreenR},
    {GreenL, WalkL, NonMotorL, SepL, MotorL, MidSep, MotorR, SepR, NonMotorR, WalkR, GreenR},
};

// A parenthesised pair of two items, as in 4+15+4(3+3), gives the two green belts, and the list is
// the text before it. Parentheses holding anything else take the place of the list.
bool fromSection(const std::wstring& text, ROADPARAM& p) {
    std::wstring list = text;
    std::vector<std::wstring> greens;
    const std::size_t open = text.find(L'(');
    if (open != std::wstring::npos) {
        std::wstring inner = text.substr(open + 1);
        inner = inner.substr(0, inner.find(L')'));
        std::vector<std::wstring> pair;
        strutil::Str2StrArr(inner, pair, L"+");
        if (pair.size() == 2) list = text.substr(0, open), greens = pair;
        else list = inner;
    }
    std::vector<std::wstring> items;
    strutil::Str2StrArr(strutil::Trim(list), items, L"+");
    if (items.empty()) return false;
    // The layout: the record's board when the count fits it, else the one the count names (long forms
    // first, as the board dialogs write them).
    const std::size_t n = items.size();
    int layout = -1;
    bool longForm = true;
    // For example, nBoard 1 with 4+7.5+2+7.5+4 (five items) matches the seven-field layout less
    // its two greens. It fills WalkL through WalkR and leaves both greens at 0.
    if (p.nBoard < 4 && n == kLayouts[p.nBoard].size()) layout = p.nBoard;
    else if (p.nBoard < 4 && n == kLayouts[p.nBoard].size() - 2) layout = p.nBoard, longForm = false;
    else if (n == 3) layout = 0, longForm = false;
    else
        for (int b = 0; b < 4; ++b)
            if (n == kLayouts[b].size()) layout = b;
    if (layout < 0) return false;
    ROADPARAM r = p;
    // All widths are cleared first, so parts missing from the chosen layout end up at 0.
    for (double ROADPARAM::*w : records::kRoadWidths) r.*w = 0;
    const auto& slots = kLayouts[layout];
    const std::size_t first = longForm ? 0 : 1;
    // Each item's width is taken with strutil::SumDigitRuns. The short form starts at the second
    // slot, skipping the left green.
    for (std::size_t i = 0; i < n; ++i) slots[first + i].set(r, strutil::SumDigitRuns(items[i]));
    // A parenthesised pair overrides the green belts of the list.
    if (greens.size() == 2) r.dLeftGreen = strutil::SumDigitRuns(greens[0]), r.dRightGreen = strutil::SumDigitRuns(greens[1]);
    p = r;
    return true;
}

}  // namespace

// The application name under which the road record's extended data is stored.
std::wstring GetRoadZxFilterAppName() { return L"KESTA_ROADZX"; }

int vela_dl_Get_Xdata(host::ObjectId road, ROADPARAM& param) {
    host::ValueChain chain;
    // Returns 0 when there is no chain or the chain fails to read. In both cases param is left
    // untouched.
    if (!ARX_DATA::CVGisXData::GetChain(road, GetRoadZxFilterAppName(), chain)) return 0;
    return fromXData(chain, param) ? 1 : 0;
}

int vela_dl_Set_Xdata(host::ObjectId road, const ROADPARAM& param) {
    return ARX_DATA::CVGisXData::SetChain(road, GetRoadZxFilterAppName(), toXData(param));
}

// Any object carrying a readable road record counts as a centre line.
int ksIsZxByXdata_PLAN_TEST(host::ObjectId id) {
    ROADPARAM ignored;
    return vela_dl_Get_Xdata(id, ignored);
}

// Reads the handles (codes 330 to 369) stored under `key` in the object's extension dictionary.
// Only those whose object exists in the working database are kept, and the result is 0 when none
// is left.
int ksGetIdFromDict_PLAN_TEST(host::ObjectId id, const std::wstring& key, std::vector<host::ObjectId>& ids) {
    ids.clear();
    const host::Database* db = host::workingDatabase();
    const host::DbObject* object = db && !key.empty() ? db->object(id) : nullptr;
    if (!object || object->extensionDictionary.isNull()) return 0;
    const host::ValueChain* data = db->xrecordData(object->extensionDictionary, key);
    if (!data) return 0;
    for (const host::TypedValue& v : *data)
        if (v.code() >= 330 && v.code() <= 369 && db->object(v.handle())) ids.push_back(v.handle());
    return ids.empty() ? 0 : 1;
}

// Stores the ids as 340 handles under `key`. It refuses when an existing entry under that key is
// not an xrecord.
int ksSetIdToDict_PLAN_TEST(host::ObjectId id, const std::wstring& key, const std::vector<host::ObjectId>& ids) {
    host::Database* db = host::workingDatabase();
    if (!db || key.empty() || !db->object(id)) return 0;
    const host::ObjectId dict = db->ensureExtensionDictionary(id);
    const host::ObjectId existing = dict.isNull() ? host::ObjectId() : db->dictionaryEntry(dict, key);
    if (dict.isNull() || (!existing.isNull() && !db->get<host::Xrecord>(existing))) return 0;
    host::ValueChain chain;
    for (host::ObjectId linked : ids) chain.emplace_back(340, linked);
    return db->setXrecord(dict, key, std::move(chain)).isNull() ? 0 : 1;
}

// A centre line is returned alone. Otherwise the linked objects under DLZX_BX must include a
// centre line, and the result is that centre line, then id, then at most one more linked object,
// three at the most.
int ksGetRoadSegObjIds_PLAN_TEST(host::ObjectId id, std::vector<host::ObjectId>& ids, int& n) {
    ids.clear();
    n = 0;
    if (ksIsZxByXdata_PLAN_TEST(id)) {
        ids.push_back(id);
        n = 1;
        return 1;
    }
    std::vector<host::ObjectId> linked;
    if (!ksGetIdFromDict_PLAN_TEST(id, L"DLZX_BX", linked)) return 0;
    const auto centre = std::find_if(linked.begin(), linked.end(), [](host::ObjectId l) { return ksIsZxByXdata_PLAN_TEST(l) != 0; });
    if (centre == linked.end()) return 0;
    ids.push_back(*centre);
    ids.push_back(id);
    for (host::ObjectId l : linked)
        if (l != *centre && l != id && ids.size() < 3) ids.push_back(l);
    n = static_cast<int>(ids.size());
    return 1;
}

// Text starting with the header is the full form. Anything else is read as a section string.
int vela_dl_getRdData(const std::wstring& text, ROADPARAM& param) {
    if (strutil::StartsWith(text, kTextHeader)) return fromFullText(text, param) ? 1 : 0;
    return fromSection(text, param) ? 1 : 0;
}

std::wstring vela_dl_RoadDataText(const ROADPARAM& param) {
    std::wstring text = kTextHeader;
    // Text values are escaped, so an embedded ';' or '=' cannot break the key=value parts.
    for (const RoadField& f : fields()) text += std::wstring(L";") + f.name + L"=" + fieldText(f, param);
    return text;
}

std::wstring vela_dl_SectionText(const ROADPARAM& param) {
    // A board count of 4 or more uses the four-board layout. The output is always the long form,
    // with the central carriageway written as the sum of its halves and each width taken to three
    // decimals and passed through strutil::StrTrim0.
    const auto& slots = kLayouts[param.nBoard < 4 ? param.nBoard : 3];
    std::wstring text;
    for (std::size_t i = 0; i < slots.size(); ++i)
        text += (i ? L"+" : L"") + strutil::StrTrim0(strutil::FormatFixed(slots[i].value(param), 3));
    return text;
}

double CRoadXdata::GetRoadWidth(host::ObjectId road) {
    ROADPARAM p;
    // Returns 0 when the road carries no readable record.
    if (!vela_dl_Get_Xdata(road, p)) return 0;
    return records::RedLineWidth(p);
}

std::wstring CRoadXdata::GetRoadRemark(host::ObjectId road) {
    std::wstring text;
    // text starts empty and is returned whatever GetFrom reports.
    ARX_DATA::CVGisXData::GetFrom(road, L"QS_DLBZ", text);
    return text;
}

int CRoadXdata::SetRoadRemark(host::ObjectId road, const std::wstring& remark) {
    return ARX_DATA::CVGisXData::SetTo(road, L"QS_DLBZ", remark);
}

std::wstring CRoadXdata::GetRoadSsqk(host::ObjectId road) {
    std::wstring text;
    ARX_DATA::CVGisXData::GetFrom(road, L"QS_SSQK", text);
    return text;
}

int CRoadXdata::SetRoadSsqk(host::ObjectId road, const std::wstring& status) {
    return ARX_DATA::CVGisXData::SetTo(road, L"QS_SSQK", status);
}

// Splits at every occurrence of a separator of any length and keeps empty parts, so a,,b with ","
// gives a, "" and b. Empty text or an empty separator gives 0 and no parts.
int CKsRoadGradeData::BreakString(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>& parts) {
    parts.clear();
    if (text.empty() || separator.empty()) return 0;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::wstring::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return 1;
}
