#include "records_report.h"

#include <charconv>
#include <cmath>
#include <map>

#include "addon/fileutil/encoding.h"
#include "addon/roadbase/road_base.h"
#include "addon/velacad/custom_param.h"
#include "host/db/documents.h"
#include "module/records/drawing_records.h"
#include "module/records/road_param_record.h"

namespace roadui {

namespace {

using fileutil::ToUtf8;

std::wstring widen(std::string_view s) { return fileutil::FromUtf8(s); }

std::wstring storedText(const host::TypedValue& v) {
    switch (v.kind()) {
    case host::ValueKind::Int16: return std::to_wstring(v.int16());
    case host::ValueKind::Int32: return std::to_wstring(v.int32());
    case host::ValueKind::Real: return NumberText(v.real());
    case host::ValueKind::String: return L"\"" + v.string() + L"\"";
    case host::ValueKind::Point: {
        const host::Point3d& p = v.point();
        return NumberText(p.x) + L"," + NumberText(p.y) + L"," + NumberText(p.z);
    }
    case host::ValueKind::Handle: {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, v.handle().handle(), 16).ptr;
        return L"handle " + widen(std::string_view(buffer, end - buffer));
    }
    default: return L"(none)";
    }
}

const wchar_t* kindName(host::ValueKind k) {
    switch (k) {
    case host::ValueKind::Int16: return L"a 16-bit integer";
    case host::ValueKind::Int32: return L"a 32-bit integer";
    case host::ValueKind::Real: return L"a real";
    case host::ValueKind::String: return L"a text";
    case host::ValueKind::Point: return L"a point";
    case host::ValueKind::Handle: return L"a handle";
    default: return L"nothing";
    }
}

// The road data text's fields: "ROADPARAM/1;nTerm=0;...;strRoadName=人民路;..." (";" and "\" escaped).
std::vector<std::pair<std::wstring, std::wstring>> textFields(const std::wstring& text) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    std::vector<std::wstring> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 1 < text.size()) {
            parts.back() += text[i];
            parts.back() += text[++i];
        } else if (text[i] == L';') {
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    for (std::size_t i = 1; i < parts.size(); ++i) {  // parts[0] is the header
        const std::size_t eq = parts[i].find(L'=');
        if (eq == std::wstring::npos) continue;
        std::wstring value;
        const std::wstring raw = parts[i].substr(eq + 1);
        for (std::size_t j = 0; j < raw.size(); ++j) {
            if (raw[j] != L'\\' || j + 1 == raw.size()) {
                value += raw[j];
                continue;
            }
            const wchar_t c = raw[++j];
            if (c == L'n') value += L'\n';
            else if (c == L'r') value += L'\r';
            else if (c == L',') value += L"\\,";  // a comma inside a list item stays marked
            else value += c;
        }
        out.emplace_back(parts[i].substr(0, eq), value);
    }
    return out;
}

// A stored value changed so that whichever field reads it reads something else.
host::TypedValue changed(const host::TypedValue& v) {
    switch (v.kind()) {
    case host::ValueKind::Int16: return {v.code(), static_cast<std::int16_t>(v.int16() + 1)};
    case host::ValueKind::Int32: return {v.code(), v.int32() + 1};
    case host::ValueKind::Real: return {v.code(), v.real() + 2.5};
    case host::ValueKind::String: return {v.code(), v.string() + L"x"};
    default: return v;
    }
}

// The record types of the key table. Only "ROADPARAM" has its table in the module so far; the others
// are listed raw until their dialogs bring their tables.
struct RecordType {
    const wchar_t* key;
    const wchar_t* type;
};
constexpr RecordType kRecordTypes[] = {
    {records::keys::kRoadParam, L"ROADPARAM"},
    {records::keys::kBellMouth, L"BELLMOUTHEDPARAM"},
    {records::keys::kHarbor, L"HARBORPARAM"},
    {records::keys::kPark, L"PARKPARAM"},
    {records::keys::kRoundabout, L"ROADAROUNDPARAM2"},
    {records::keys::kTurnaround, L"TURNAROUNDPARAM"},
    {records::keys::kTransect, L"ROADTRANSECTPARAM3"},
};

void addRaw(ReportedRecord& record, const host::ValueChain& chain, std::size_t from = 0) {
    for (std::size_t i = from; i < chain.size(); ++i)
        record.fields.push_back({static_cast<int>(i + 1), chain[i].code(), L"", storedText(chain[i]), L"", false});
}

void decodeRoadParam(ReportedRecord& record, const host::ValueChain& chain) {
    const auto fields = records::roadParamFields();
    const std::vector<std::wstring>& names = RoadParamStoredNames();
    const double dimlfac = GetSysVarDimlfac();
    // Why the module would not read it: the first value of another kind, or too few values.
    for (std::size_t i = 0; i < std::min(chain.size(), fields.size()); ++i) {
        if (chain[i].kind() == host::kindOfGroupCode(fields[i].code)) continue;
        record.note = L"not readable: value " + std::to_wstring(i + 1) + L" (" + names[i] + L") is " +
                      kindName(chain[i].kind()) + L" where the table has " + kindName(host::kindOfGroupCode(fields[i].code)) +
                      L" (code " + std::to_wstring(fields[i].code) + L")";
        return addRaw(record, chain);
    }
    if (chain.size() < records::kRoadParamShortForm) {
        record.note = L"not readable: " + std::to_wstring(chain.size()) + L" values, the shorter form has " +
                      std::to_wstring(records::kRoadParamShortForm);
        return addRaw(record, chain);
    }
    if (chain.size() > records::kRoadParamShortForm && chain.size() < fields.size()) {
        record.note = L"not readable: " + std::to_wstring(chain.size()) + L" values, the values after " +
                      std::to_wstring(records::kRoadParamShortForm) + L" are incomplete";
        return addRaw(record, chain);
    }
    ROADPARAM decoded;
    if (!records::readRoadParam(chain, decoded, records::RoadParamForm::Full, dimlfac)) {
        record.note = L"not readable";
        return addRaw(record, chain);
    }
    record.decoded = true;
    record.note = std::to_wstring(std::min(chain.size(), fields.size())) + L" values, " +
                  (chain.size() == records::kRoadParamShortForm ? L"the road design dialog's form" : L"the road drawing dialog's form") +
                  L"; lengths in metres, × 1/DIMLFAC " + NumberText(dimlfac) + L" in drawing units";
    std::map<std::wstring, std::wstring> values;
    for (auto& [name, value] : RoadParamFields(decoded)) values[name] = value;
    for (std::size_t i = 0; i < std::min(chain.size(), fields.size()); ++i) {
        ReportedField f{static_cast<int>(i + 1), chain[i].code(), names[i], storedText(chain[i]), L"",
                        fields[i].scale == records::Scale::Length};
        const std::wstring& inDrawing = values[names[i]];
        const std::wstring shown = chain[i].kind() == host::ValueKind::String ? L"\"" + inDrawing + L"\"" : inDrawing;
        // A length is shown in drawing units too, except the -1 that stands for "none" and is kept as it is.
        const bool absent = f.length && chain[i].holdsReal() && std::abs(chain[i].real() + 1.0) < 0.001;
        if (absent) f.length = false;
        else if (f.length || shown != f.stored) f.value = shown;
        record.fields.push_back(std::move(f));
    }
    if (chain.size() > fields.size()) {
        record.note += L"; the values after " + std::to_wstring(fields.size()) + L" are not part of the record";
        addRaw(record, chain, fields.size());
    }
}

void addRecordDictionary(const host::Database& db, std::vector<ReportedRecord>& out) {
    const host::ObjectId dict = db.dictionaryEntry(db.namedObjectsDictionary(), records::kRecordDictionary);
    const auto* dictionary = db.get<host::Dictionary>(dict);
    if (!dictionary) return;
    for (const host::Dictionary::Entry& entry : dictionary->entries()) {
        ReportedRecord record;
        record.dictionary = records::kRecordDictionary;
        record.key = entry.name;
        const auto* xrecord = db.get<host::Xrecord>(entry.id);
        if (!xrecord) {
            record.note = L"not an xrecord";
            out.push_back(std::move(record));
            continue;
        }
        const RecordType* type = nullptr;
        for (const RecordType& t : kRecordTypes)
            if (host::equalsNoCase(t.key, entry.name)) type = &t;
        if (!type) {
            record.note = L"a key the module does not use";
            addRaw(record, xrecord->data);
        } else if (host::equalsNoCase(type->key, records::keys::kRoadParam)) {
            record.type = type->type;
            decodeRoadParam(record, xrecord->data);
        } else {
            record.type = type->type;
            record.note = L"record type " + record.type + L" not decoded yet: " + std::to_wstring(xrecord->data.size()) +
                          L" values as stored";
            addRaw(record, xrecord->data);
        }
        out.push_back(std::move(record));
    }
}

void addRepairSwitch(const host::Database& db, std::vector<ReportedRecord>& out) {
    const host::ObjectId dict = db.dictionaryEntry(db.namedObjectsDictionary(), records::kRoadDataDictionary);
    const auto* dictionary = db.get<host::Dictionary>(dict);
    if (!dictionary) return;
    for (const host::Dictionary::Entry& entry : dictionary->entries()) {
        ReportedRecord record;
        record.dictionary = records::kRoadDataDictionary;
        record.key = entry.name;
        const auto* xrecord = db.get<host::Xrecord>(entry.id);
        if (host::equalsNoCase(entry.name, records::kRepairKey)) {
            record.type = L"REPAIR";
            record.decoded = true;
            record.note = records::IsRepairOnly() ? L"on: after the road data dialog, only the road's data is repaired"
                                                  : L"present but not read as the switch";
        } else {
            record.note = L"a key the module does not use";
        }
        if (xrecord) addRaw(record, xrecord->data);
        out.push_back(std::move(record));
    }
}

std::wstring textOf(const wchar_t* text, std::size_t capacity) { return std::wstring(text, wcsnlen(text, capacity)); }

void addCustomParameters(const host::Database& db, std::vector<ReportedRecord>& out) {
    VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
    const host::ObjectId dict = db.dictionaryEntry(db.namedObjectsDictionary(), VelaDB::kCustomDictionary);
    if (!store || dict.isNull()) return;
    const std::wstring base = VelaDB::kCustomDictionary;
    for (const std::wstring& name : store->GetOtherCustomParamNames()) {
        ReportedRecord record{base + L"/OTHER", name, L"OTHERPARAM", false, L"", {}};
        vela::OTHERPARAM p;
        if (store->GetOtherCustomParam(name, &p)) {
            record.decoded = true;
            record.note = L"text parameter";
            record.fields = {{1, 1, L"szText", L"\"" + textOf(p.szText, std::size(p.szText)) + L"\"", L"", false},
                             {2, 90, L"nType", std::to_wstring(p.nType), L"", false},
                             {3, 91, L"nFlag", std::to_wstring(p.nFlag), L"", false}};
        } else {
            record.note = L"not readable as a text parameter";
        }
        out.push_back(std::move(record));
    }
    const auto* styles = db.get<host::Dictionary>(db.dictionaryEntry(dict, L"TEXT"));
    if (!styles) return;
    for (const host::Dictionary::Entry& entry : styles->entries()) {
        ReportedRecord record{base + L"/TEXT", entry.name, L"TEXTPARAM", false, L"", {}};
        vela::TEXTPARAM t;
        if (store->GetTextCustomParam(entry.name, &t)) {
            record.decoded = true;
            record.note = L"text style";
            record.fields = {{1, 40, L"dHeight", NumberText(t.dHeight), L"", false},
                             {2, 41, L"dWidthFactor", NumberText(t.dWidthFactor), L"", false},
                             {3, 50, L"dObliqueAngle", NumberText(t.dObliqueAngle), L"", false},
                             {4, 51, L"dRotation", NumberText(t.dRotation), L"", false},
                             {5, 7, L"szStyle", L"\"" + textOf(t.szStyle, std::size(t.szStyle)) + L"\"", L"", false},
                             {6, 8, L"szLayer", L"\"" + textOf(t.szLayer, std::size(t.szLayer)) + L"\"", L"", false},
                             {7, 90, L"nColor", std::to_wstring(t.nColor), L"", false},
                             {8, 91, L"nAlign", std::to_wstring(t.nAlign), L"", false}};
        } else {
            record.note = L"not readable as a text style";
        }
        out.push_back(std::move(record));
    }
}

}  // namespace

std::wstring NumberText(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::wstring text = widen(std::string_view(buffer, end - buffer));
    return text == L"-0" ? L"0" : text;
}

const ReportedField* ReportedRecord::field(std::wstring_view name) const {
    for (const ReportedField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::optional<std::wstring> ReportedRecord::valueOf(std::wstring_view name) const {
    const ReportedField* f = field(name);
    if (!f) return std::nullopt;
    std::wstring v = f->value.empty() ? f->stored : f->value;
    if (v.size() >= 2 && v.front() == L'"' && v.back() == L'"') v = v.substr(1, v.size() - 2);
    return v;
}

std::vector<std::pair<std::wstring, std::wstring>> RoadParamFields(const ROADPARAM& record) {
    return textFields(vela_dl_RoadDataText(record));
}

const std::vector<std::wstring>& RoadParamStoredNames() {
    // Which field each stored value feeds is the module's table's business: change one stored value at
    // a time, read the chain with the module's reader, and see which field of the record changed.
    static const std::vector<std::wstring> names = [] {
        const ROADPARAM base;
        const host::ValueChain chain = records::writeRoadParam(base, records::RoadParamForm::Full, 1.0);
        const auto before = RoadParamFields(base);
        std::vector<std::wstring> out;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            host::ValueChain probe = chain;
            probe[i] = changed(chain[i]);
            ROADPARAM read = base;
            std::wstring name = L"?";
            if (records::readRoadParam(probe, read, records::RoadParamForm::Full, 1.0)) {
                const auto after = RoadParamFields(read);
                for (std::size_t j = 0; j < after.size() && j < before.size(); ++j)
                    if (after[j].second != before[j].second) name = after[j].first;
            }
            out.push_back(name);
        }
        return out;
    }();
    return names;
}

std::vector<ReportedRecord> StoredRecords() {
    std::vector<ReportedRecord> out;
    const host::Database* db = host::workingDatabase();
    if (!db) return out;
    addRecordDictionary(*db, out);
    addRepairSwitch(*db, out);
    addCustomParameters(*db, out);
    return out;
}

const ReportedRecord* FindRecord(const std::vector<ReportedRecord>& records, std::wstring_view key) {
    for (const ReportedRecord& r : records)
        if (host::equalsNoCase(r.key, key)) return &r;
    return nullptr;
}

void PrintStoredRecords(std::ostream& out, const std::vector<ReportedRecord>& records, std::wstring_view drawingName) {
    if (records.empty()) {
        out << ToUtf8(drawingName) << " holds no stored records (no \"" << ToUtf8(records::kRecordDictionary)
            << "\", \"" << ToUtf8(records::kRoadDataDictionary) << "\" or \"" << ToUtf8(VelaDB::kCustomDictionary)
            << "\" entries).\n";
        return;
    }
    out << "Stored records of " << ToUtf8(drawingName) << ":\n";
    for (const ReportedRecord& r : records) {
        out << "  " << ToUtf8(r.dictionary) << " / " << ToUtf8(r.key);
        if (!r.type.empty() && r.type != r.key) out << " (" << ToUtf8(r.type) << ")";
        if (!r.note.empty()) out << ": " << ToUtf8(r.note);
        out << "\n";
        std::size_t width = 0;
        for (const ReportedField& f : r.fields) width = std::max(width, f.name.size());
        for (const ReportedField& f : r.fields) {
            std::string line = "    ";
            const std::string position = std::to_string(f.position);
            const std::string code = std::to_string(f.code);
            line += std::string(3 - std::min<std::size_t>(3, position.size()), ' ') + position + "  ";
            line += "code " + code + std::string(5 - std::min<std::size_t>(5, code.size()), ' ');
            if (width) line += ToUtf8(f.name) + std::string(width - f.name.size() + 2, ' ');
            line += ToUtf8(f.stored);
            if (f.length) line += " m";
            if (!f.value.empty()) line += f.length ? "  = " + ToUtf8(f.value) + " in drawing units" : "  → " + ToUtf8(f.value);
            if (f.name == L"dCrossRadius" && f.stored == L"-1") line += "  (none: taken from the crossing radius table)";
            out << line << "\n";
        }
    }
}

}  // namespace roadui
