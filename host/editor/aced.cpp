#include "host/editor/aced.h"

#include <cstdarg>
#include <cwchar>
#include <string>
#include <vector>

#include "host/db/documents.h"
#include "host/editor/editor.h"

using host::editor::editor;
using host::editor::InputStatus;

namespace {

std::wstring lastKeyword;

int statusCode(InputStatus s) {
    switch (s) {
    case InputStatus::Value: return RTNORM;
    case InputStatus::None: return RTNONE;
    case InputStatus::Cancel: return RTCAN;
    case InputStatus::Keyword: return RTKWORD;
    }
    return RTERROR;
}

void toPoint(const host::Point3d& p, ads_point out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

host::Point3d fromPoint(const ads_real* p) { return {p[0], p[1], p[2]}; }

int copyText(const std::wstring& text, wchar_t* out, std::size_t capacity) {
    if (!out || capacity == 0) return RTERROR;
    const std::size_t n = std::min(text.size(), capacity - 1);
    text.copy(out, n);
    out[n] = L'\0';
    return n == text.size() ? RTNORM : -5008;  // RTINPUTTRUNCATED
}

}  // namespace

int acedGetPoint(const ads_real* base, const wchar_t* prompt, ads_point result) {
    host::editor::PointRequest request{prompt ? prompt : L"", std::nullopt};
    if (base) request.basePoint = fromPoint(base);
    const auto answer = editor().getPoint(request);
    if (answer.status == InputStatus::Value && result) toPoint(answer.point, result);
    if (answer.status == InputStatus::Keyword) lastKeyword = answer.keyword;
    return statusCode(answer.status);
}

int acedEntSel(const wchar_t* prompt, ads_name entity, ads_point pickPoint) {
    const auto answer = editor().getEntity({prompt ? prompt : L""});
    if (answer.status == InputStatus::Keyword) lastKeyword = answer.keyword;
    if (answer.status == InputStatus::None) return RTERROR;  // the pick found nothing
    if (answer.status != InputStatus::Value) return statusCode(answer.status);
    acdbGetAdsName(entity, answer.id);
    if (pickPoint) toPoint(answer.pickPoint.value_or(host::Point3d{}), pickPoint);
    return RTNORM;
}

int acedGetString(int, const wchar_t* prompt, wchar_t* result, std::size_t capacity) {
    const auto answer = editor().getString({prompt ? prompt : L""});
    if (answer.status != InputStatus::Value) return statusCode(answer.status);
    return copyText(answer.text, result, capacity);
}

int acedGetInput(wchar_t* result, std::size_t capacity) { return copyText(lastKeyword, result, capacity); }

int acedSSGet(const wchar_t* mode, const void* pt1, const void* pt2, const resbuf* filter, ads_name set) {
    using host::editor::SelectionMode;
    SelectionMode how = SelectionMode::User;
    host::Box2d window;
    const std::wstring m = mode ? host::toUpper(mode) : L"";
    if (m == L"X" || m == L"_X") {
        how = SelectionMode::All;
    } else if (m == L"C" || m == L"_C" || m == L"W" || m == L"_W") {
        if (!pt1 || !pt2) return RTREJ;
        how = m.back() == L'C' ? SelectionMode::Crossing : SelectionMode::Window;
        window = host::Box2d::of(fromPoint(static_cast<const ads_real*>(pt1)), fromPoint(static_cast<const ads_real*>(pt2)));
    } else if (!m.empty()) {
        return RTREJ;
    }
    auto selection = editor().select(how, filter, window);
    if (selection.status == InputStatus::Cancel && how == SelectionMode::User) return RTCAN;
    if (selection.status != InputStatus::Value) return RTERROR;
    set[0] = editor().addSelectionSet(std::move(selection.ids));
    set[1] = 0;
    return RTNORM;
}

int acedSSFree(const ads_name set) { return editor().freeSelectionSet(set[0]) ? RTNORM : RTERROR; }

int acedSSLength(const ads_name set, std::int32_t* length) {
    const auto* ids = editor().selectionSet(set[0]);
    if (!ids || !length) return RTERROR;
    *length = static_cast<std::int32_t>(ids->size());
    return RTNORM;
}

int acedSSName(const ads_name set, std::int32_t index, ads_name entity) {
    const auto* ids = editor().selectionSet(set[0]);
    if (!ids || index < 0 || static_cast<std::size_t>(index) >= ids->size()) return RTERROR;
    return acdbGetAdsName(entity, (*ids)[static_cast<std::size_t>(index)]);
}

int acdbGetObjectId(host::ObjectId& id, const ads_name entity) {
    id = host::ObjectId(static_cast<std::uint64_t>(entity[0]));
    const host::Database* db = host::workingDatabase();
    return db && db->object(id) ? RTNORM : RTERROR;
}

int acdbGetAdsName(ads_name entity, host::ObjectId id) {
    entity[0] = static_cast<std::int64_t>(id.handle());
    entity[1] = 0;
    return id.isNull() ? RTERROR : RTNORM;
}

int acutPrintf(const wchar_t* format, ...) {
    if (!format) return 0;
    std::vector<wchar_t> buffer(256);
    while (true) {
        va_list args;
        va_start(args, format);
        const int n = std::vswprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (n >= 0) {
            editor().commandLine().print(std::wstring_view(buffer.data(), static_cast<std::size_t>(n)));
            return n;
        }
        if (buffer.size() > (1u << 20)) return -1;  // not a size problem: a bad format
        buffer.resize(buffer.size() * 4);
    }
}

int acedGetVar(const wchar_t* name, resbuf* result) {
    const host::Database* db = host::workingDatabase();
    if (!db || !name || !result) return RTERROR;
    const auto value = db->variables().get(name);
    if (!value) return RTERROR;
    namespace rt = host::rt;
    result->clear();
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::int16_t>) result->emplace_back(rt::Short, v);
            else if constexpr (std::is_same_v<V, std::int32_t>) result->emplace_back(rt::Long, v);
            else if constexpr (std::is_same_v<V, double>) result->emplace_back(rt::Real, v);
            else if constexpr (std::is_same_v<V, std::wstring>) result->emplace_back(rt::String, v);
            else result->emplace_back(rt::Point3d, v);
        },
        *value);
    return RTNORM;
}

int acedSetVar(const wchar_t* name, const resbuf* value) {
    host::Database* db = host::workingDatabase();
    if (!db || !name || !value || value->empty()) return RTERROR;
    const host::TypedValue& v = value->front();
    host::VariableValue converted;
    switch (v.kind()) {
    case host::ValueKind::Int16: converted = v.int16(); break;
    case host::ValueKind::Int32: converted = v.int32(); break;
    case host::ValueKind::Real: converted = v.real(); break;
    case host::ValueKind::String: converted = v.string(); break;
    case host::ValueKind::Point: converted = v.point(); break;
    default: return RTREJ;
    }
    return db->variables().set(name, std::move(converted)) ? RTNORM : RTREJ;
}

int acedSetStatusBarProgressMeter(const wchar_t* label, int minPos, int maxPos) {
    return editor().progressMeter().start(label ? label : L"", minPos, maxPos);
}

int acedSetStatusBarProgressMeterPos(int pos) { return editor().progressMeter().setPosition(pos); }

void acedRestoreStatusBar() { editor().progressMeter().restore(); }
