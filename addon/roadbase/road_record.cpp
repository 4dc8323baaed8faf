// The road record's two stored forms, extended data and road data text, both walking one field table.
#include <algorithm>
#include <cwchar>
#include <variant>

#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon/xdatadeal/xdata.h"
#include "host/db/documents.h"

namespace {

using Member = std::variant<std::uint16_t ROADPARAM::*, std::int32_t ROADPARAM::*, double ROADPARAM::*, std::wstring ROADPARAM::*,
                            wchar_t (ROADPARAM::*)[50], std::vector<std::wstring> ROADPARAM::*>;

struct Field {
    const wchar_t* key;
    Member member;
};

// Every field of ROADPARAM in declaration order: the order of the extended data, the keys of the text.
const Field kFields[] = {
    {L"nTerm", &ROADPARAM::nTerm},
    {L"nRoadType", &ROADPARAM::nRoadType},
    {L"nGrade", &ROADPARAM::nGrade},
    {L"nBoard", &ROADPARAM::nBoard},
    {L"strSection", &ROADPARAM::strSection},
    {L"dLeftMotor", &ROADPARAM::dLeftMotor},
    {L"dRightMotor", &ROADPARAM::dRightMotor},
    {L"dLeftNonMotor", &ROADPARAM::dLeftNonMotor},
    {L"dRightNonMotor", &ROADPARAM::dRightNonMotor},
    {L"dLeftWalk", &ROADPARAM::dLeftWalk},
    {L"dRightWalk", &ROADPARAM::dRightWalk},
    {L"dLeftSep", &ROADPARAM::dLeftSep},
    {L"dMidSep", &ROADPARAM::dMidSep},
    {L"dRightSep", &ROADPARAM::dRightSep},
    {L"dLeftRedExt", &ROADPARAM::dLeftRedExt},
    {L"dRightRedExt", &ROADPARAM::dRightRedExt},
    {L"dLeftGreen", &ROADPARAM::dLeftGreen},
    {L"dRightGreen", &ROADPARAM::dRightGreen},
    {L"nCornerType", &ROADPARAM::nCornerType},
    {L"nTurnRadiusType", &ROADPARAM::nTurnRadiusType},
    {L"dTurnRadius", &ROADPARAM::dTurnRadius},
    {L"nCrossType", &ROADPARAM::nCrossType},
    {L"nCrossRadiusType", &ROADPARAM::nCrossRadiusType},
    {L"dCrossRadius", &ROADPARAM::dCrossRadius},
    {L"bMarkCurve", &ROADPARAM::bMarkCurve},
    {L"bMarkCorner", &ROADPARAM::bMarkCorner},
    {L"szCornerMark", &ROADPARAM::szCornerMark},
    {L"strRoadName", &ROADPARAM::strRoadName},
    {L"nDrawMode", &ROADPARAM::nDrawMode},
    {L"strDirection", &ROADPARAM::strDirection},
    {L"strSectionDesc", &ROADPARAM::strSectionDesc},
    {L"vecAttrName", &ROADPARAM::vecAttrName},
    {L"vecAttrDesc", &ROADPARAM::vecAttrDesc},
    {L"vecAttrValue", &ROADPARAM::vecAttrValue},
};

constexpr wchar_t kXDataTag[] = L"ROADPARAM";
constexpr std::int16_t kFormatVersion = 1;
constexpr wchar_t kTextHeader[] = L"ROADPARAM/1";

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

void setMark(wchar_t (&mark)[50], const std::wstring& text) {
    const std::size_t n = std::min<std::size_t>(text.size(), 49);
    std::wmemcpy(mark, text.data(), n);
    mark[n] = L'\0';
}

std::wstring markText(const wchar_t (&mark)[50]) { return std::wstring(mark, wcsnlen(mark, 50)); }

// ---- extended data -------------------------------------------------------------------------------

host::ValueChain toXData(const ROADPARAM& p) {
    host::ValueChain chain{{1000, std::wstring(kXDataTag)}, {1070, kFormatVersion}};
    for (const Field& f : kFields) {
        std::visit(Overloaded{
                       [&](std::uint16_t ROADPARAM::*m) { chain.emplace_back(1071, std::int32_t(p.*m)); },
                       [&](std::int32_t ROADPARAM::*m) { chain.emplace_back(1071, p.*m); },
                       [&](double ROADPARAM::*m) { chain.emplace_back(1040, p.*m); },
                       [&](std::wstring ROADPARAM::*m) { chain.emplace_back(1000, p.*m); },
                       [&](wchar_t(ROADPARAM::*m)[50]) { chain.emplace_back(1000, markText(p.*m)); },
                       [&](std::vector<std::wstring> ROADPARAM::*m) {
                           chain.emplace_back(1071, std::int32_t((p.*m).size()));
                           for (const std::wstring& s : p.*m) chain.emplace_back(1000, s);
                       },
                   },
                   f.member);
    }
    return chain;
}

// Fills a copy field by field; any value of the wrong kind, or a chain that ends early, fails the
// whole read. Values after the last field (a later version's) are left alone.
bool fromXData(const host::ValueChain& chain, ROADPARAM& out) {
    std::size_t at = 0;
    auto next = [&](int code) -> const host::TypedValue* {
        if (at >= chain.size() || chain[at].code() != code) return nullptr;
        return &chain[at++];
    };
    const host::TypedValue* tag = next(1000);
    const host::TypedValue* version = next(1070);
    if (!tag || tag->string() != kXDataTag || !version || version->int16() < 1) return false;
    ROADPARAM p = out;
    for (const Field& f : kFields) {
        const bool ok = std::visit(
            Overloaded{
                [&](std::uint16_t ROADPARAM::*m) {
                    const auto* v = next(1071);
                    if (!v || v->int32() < 0 || v->int32() > 0xFFFF) return false;
                    p.*m = static_cast<std::uint16_t>(v->int32());
                    return true;
                },
                [&](std::int32_t ROADPARAM::*m) {
                    const auto* v = next(1071);
                    return v ? (p.*m = v->int32(), true) : false;
                },
                [&](double ROADPARAM::*m) {
                    const auto* v = next(1040);
                    return v ? (p.*m = v->real(), true) : false;
                },
                [&](std::wstring ROADPARAM::*m) {
                    const auto* v = next(1000);
                    return v ? (p.*m = v->string(), true) : false;
                },
                [&](wchar_t(ROADPARAM::*m)[50]) {
                    const auto* v = next(1000);
                    return v ? (setMark(p.*m, v->string()), true) : false;
                },
                [&](std::vector<std::wstring> ROADPARAM::*m) {
                    const auto* count = next(1071);
                    if (!count || count->int32() < 0 || static_cast<std::size_t>(count->int32()) > chain.size() - at) return false;
                    std::vector<std::wstring> items;
                    for (std::int32_t i = 0; i < count->int32(); ++i) {
                        const auto* v = next(1000);
                        if (!v) return false;
                        items.push_back(v->string());
                    }
                    p.*m = std::move(items);
                    return true;
                },
            },
            f.member);
        if (!ok) return false;
    }
    out = std::move(p);
    return true;
}

// ---- road data text --------------------------------------------------------------------------------

std::wstring escape(const std::wstring& s, bool inList) {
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

std::wstring fieldText(const ROADPARAM& p, const Member& member) {
    return std::visit(Overloaded{
                          [&](std::uint16_t ROADPARAM::*m) { return std::to_wstring(p.*m); },
                          [&](std::int32_t ROADPARAM::*m) { return std::to_wstring(p.*m); },
                          [&](double ROADPARAM::*m) { return strutil::FormatExact(p.*m); },
                          [&](std::wstring ROADPARAM::*m) { return escape(p.*m, false); },
                          [&](wchar_t(ROADPARAM::*m)[50]) { return escape(markText(p.*m), false); },
                          [&](std::vector<std::wstring> ROADPARAM::*m) {
                              std::wstring s = std::to_wstring((p.*m).size()) + L":";
                              for (std::size_t i = 0; i < (p.*m).size(); ++i) s += (i ? L"," : L"") + escape((p.*m)[i], true);
                              return s;
                          },
                      },
                      member);
}

bool readField(const std::wstring& value, const Member& member, ROADPARAM& p) {
    return std::visit(
        Overloaded{
            [&](std::uint16_t ROADPARAM::*m) {
                const auto v = strutil::ParseInteger(value);
                if (!v || *v < 0 || *v > 0xFFFF) return false;
                p.*m = static_cast<std::uint16_t>(*v);
                return true;
            },
            [&](std::int32_t ROADPARAM::*m) {
                const auto v = strutil::ParseInteger(value);
                if (!v || *v < INT32_MIN || *v > INT32_MAX) return false;
                p.*m = static_cast<std::int32_t>(*v);
                return true;
            },
            [&](double ROADPARAM::*m) {
                const auto v = strutil::ParseNumber(value);
                return v ? (p.*m = *v, true) : false;
            },
            [&](std::wstring ROADPARAM::*m) { return unescape(value, p.*m); },
            [&](wchar_t(ROADPARAM::*m)[50]) {
                std::wstring s;
                if (!unescape(value, s)) return false;
                setMark(p.*m, s);
                return true;
            },
            [&](std::vector<std::wstring> ROADPARAM::*m) {
                const std::size_t colon = value.find(L':');
                if (colon == std::wstring::npos) return false;
                const auto count = strutil::ParseInteger(value.substr(0, colon));
                if (!count || *count < 0) return false;
                std::vector<std::wstring> items;
                if (*count > 0) {
                    for (const std::wstring& raw : splitEscaped(value.substr(colon + 1), L',')) {
                        std::wstring item;
                        if (!unescape(raw, item)) return false;
                        items.push_back(std::move(item));
                    }
                } else if (colon + 1 != value.size()) {
                    return false;
                }
                if (items.size() != static_cast<std::size_t>(*count)) return false;
                p.*m = std::move(items);
                return true;
            },
        },
        member);
}

bool fromFullText(const std::wstring& text, ROADPARAM& out) {
    const std::vector<std::wstring> parts = splitEscaped(text, L';');
    if (parts.empty() || parts[0] != kTextHeader) return false;
    ROADPARAM p = out;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].empty()) continue;
        const std::size_t eq = parts[i].find(L'=');
        if (eq == std::wstring::npos) return false;
        const std::wstring key = parts[i].substr(0, eq);
        for (const Field& f : kFields)
            if (key == f.key && !readField(parts[i].substr(eq + 1), f.member, p)) return false;
    }
    out = std::move(p);
    return true;
}

// ---- section strings -------------------------------------------------------------------------------

// A width as the board dialogs read a field: the sum of the digit runs in it ("2+1.5" is 3.5, "-2" 2).
double foldNumber(const std::wstring& text) {
    double sum = 0;
    std::wstring run;
    auto flush = [&] {
        if (const auto v = strutil::LeadingNumber(run)) sum += *v;
        run.clear();
    };
    for (wchar_t c : text) {
        if ((c >= L'0' && c <= L'9') || c == L'.') run += c;
        else flush();
    }
    flush();
    return sum;
}

// Fields of each board layout, left to right in the long form (green belts at both ends).
enum Slot { GreenL, WalkL, NonMotorL, SepL, MotorL, Motor, MidSep, MotorR, SepR, NonMotorR, WalkR, GreenR };
const std::vector<Slot> kLayouts[4] = {
    {GreenL, WalkL, Motor, WalkR, GreenR},
    {GreenL, WalkL, MotorL, MidSep, MotorR, WalkR, GreenR},
    {GreenL, WalkL, NonMotorL, SepL, Motor, SepR, NonMotorR, WalkR, GreenR},
    {GreenL, WalkL, NonMotorL, SepL, MotorL, MidSep, MotorR, SepR, NonMotorR, WalkR, GreenR},
};

void setSlot(ROADPARAM& p, Slot slot, double v) {
    switch (slot) {
    case GreenL: p.dLeftGreen = v; break;
    case WalkL: p.dLeftWalk = v; break;
    case NonMotorL: p.dLeftNonMotor = v; break;
    case SepL: p.dLeftSep = v; break;
    case MotorL: p.dLeftMotor = v; break;
    case Motor: p.dLeftMotor = p.dRightMotor = v / 2; break;
    case MidSep: p.dMidSep = v; break;
    case MotorR: p.dRightMotor = v; break;
    case SepR: p.dRightSep = v; break;
    case NonMotorR: p.dRightNonMotor = v; break;
    case WalkR: p.dRightWalk = v; break;
    case GreenR: p.dRightGreen = v; break;
    }
}

double slotValue(const ROADPARAM& p, Slot slot) {
    switch (slot) {
    case GreenL: return p.dLeftGreen;
    case WalkL: return p.dLeftWalk;
    case NonMotorL: return p.dLeftNonMotor;
    case SepL: return p.dLeftSep;
    case MotorL: return p.dLeftMotor;
    case Motor: return p.dLeftMotor + p.dRightMotor;
    case MidSep: return p.dMidSep;
    case MotorR: return p.dRightMotor;
    case SepR: return p.dRightSep;
    case NonMotorR: return p.dRightNonMotor;
    case WalkR: return p.dRightWalk;
    case GreenR: return p.dRightGreen;
    }
    return 0;
}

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
    if (p.nBoard < 4 && n == kLayouts[p.nBoard].size()) layout = p.nBoard;
    else if (p.nBoard < 4 && n == kLayouts[p.nBoard].size() - 2) layout = p.nBoard, longForm = false;
    else if (n == 3) layout = 0, longForm = false;
    else
        for (int b = 0; b < 4; ++b)
            if (n == kLayouts[b].size()) layout = b;
    if (layout < 0) return false;
    ROADPARAM r = p;
    r.dLeftMotor = r.dRightMotor = r.dLeftNonMotor = r.dRightNonMotor = 0;
    r.dLeftWalk = r.dRightWalk = r.dLeftSep = r.dMidSep = r.dRightSep = 0;
    const auto& slots = kLayouts[layout];
    const std::size_t first = longForm ? 0 : 1;
    for (std::size_t i = 0; i < n; ++i) setSlot(r, slots[first + i], foldNumber(items[i]));
    if (greens.size() == 2) r.dLeftGreen = foldNumber(greens[0]), r.dRightGreen = foldNumber(greens[1]);
    p = r;
    return true;
}

}  // namespace

std::wstring GetRoadZxFilterAppName() { return L"KESTA_ROADZX"; }

int vela_dl_Get_Xdata(host::ObjectId road, ROADPARAM& param) {
    host::ValueChain chain;
    if (!ARX_DATA::CVGisXData::GetChain(road, GetRoadZxFilterAppName(), chain)) return 0;
    return fromXData(chain, param) ? 1 : 0;
}

int vela_dl_Set_Xdata(host::ObjectId road, const ROADPARAM& param) {
    return ARX_DATA::CVGisXData::SetChain(road, GetRoadZxFilterAppName(), toXData(param));
}

int ksIsZxByXdata_PLAN_TEST(host::ObjectId id) {
    ROADPARAM ignored;
    return vela_dl_Get_Xdata(id, ignored);
}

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

int vela_dl_getRdData(const std::wstring& text, ROADPARAM& param) {
    if (strutil::StartsWith(text, kTextHeader)) return fromFullText(text, param) ? 1 : 0;
    return fromSection(text, param) ? 1 : 0;
}

std::wstring vela_dl_RoadDataText(const ROADPARAM& param) {
    std::wstring text = kTextHeader;
    for (const Field& f : kFields) text += std::wstring(L";") + f.key + L"=" + fieldText(param, f.member);
    return text;
}

std::wstring vela_dl_SectionText(const ROADPARAM& param) {
    const auto& slots = kLayouts[param.nBoard < 4 ? param.nBoard : 3];
    std::wstring text;
    for (std::size_t i = 0; i < slots.size(); ++i)
        text += (i ? L"+" : L"") + strutil::StrTrim0(strutil::FormatFixed(slotValue(param, slots[i]), 3));
    return text;
}

double CRoadXdata::GetRoadWidth(host::ObjectId road) {
    ROADPARAM p;
    if (!vela_dl_Get_Xdata(road, p)) return 0;
    return p.dLeftMotor + p.dRightMotor + p.dLeftNonMotor + p.dRightNonMotor + p.dLeftWalk + p.dRightWalk + p.dLeftSep +
           p.dMidSep + p.dRightSep;
}

std::wstring CRoadXdata::GetRoadRemark(host::ObjectId road) {
    std::wstring text;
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

int CKsRoadGradeData::BreakString(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>& parts) {
    parts.clear();
    if (text.empty() || separator.empty()) return 0;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::wstring::npos; start = at + separator.size())
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return 1;
}
