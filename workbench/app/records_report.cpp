/*
 * Collects the records stored in the working drawing and prints them. StoredRecords visits each
 * distinct dictionary named by the stored record types, then the custom-parameter store. An entry
 * whose key matches a record type is decoded through that type. An entry with no matching type is
 * listed as raw group codes, and one that is not an xrecord gets only a note. Custom parameters
 * are read back through the store, with group codes fixed by this listing. PrintStoredRecords lays
 * the result out as a heading line per record and an aligned line per field, and valueOf reads
 * single fields back.
 */
#include "records_report.h"

#include <algorithm>

#include "addon/fileutil/encoding.h"
#include "addon/records/dictionaries.h"
#include "addon/records/stored_records.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon/velacad/custom_param.h"
#include "host/db/documents.h"

namespace roadui {

namespace {

using fileutil::ToUtf8;

// Lists the chain as stored, with no names or drawing values; positions count from 1.
void addRaw(ReportedRecord& record, const host::ValueChain& chain) {
    for (std::size_t i = 0; i < chain.size(); ++i)
        record.fields.push_back({static_cast<int>(i + 1), chain[i].code(), L"", records::StoredText(chain[i]), L"", false, L""});
}

// The note of a decoded record: its form, the DIMLFAC of its lengths, the values it does not have.
std::wstring noteOf(const records::StoredRecordType& type, const records::DecodedRecord& decoded, double dimlfac) {
    // An unreadable record's note is only its problem; nothing about lengths or extra values is
    // added.
    if (!decoded.readable) return L"not readable: " + decoded.problem;
    // Only values the type names are counted, so unnamed trailing values are flagged below.
    std::size_t named = 0;
    bool lengths = false;
    for (const records::DecodedValue& v : decoded.values) {
        if (!v.name.empty()) ++named;
        lengths = lengths || v.scaled;
    }
    // A type with its own presence text uses it instead of the count and form; otherwise 3 named
    // values of form F read "3 values, F", and a count of 1 reads "1 value, F".
    std::wstring note = std::wstring(type.presence()).empty() ? std::to_wstring(named) + (named == 1 ? L" value, " : L" values, ") + decoded.form
                                                              : std::wstring(type.presence());
    // Added once if any value was a scaled length, however many there are.
    if (lengths) note += L"; lengths in metres, × 1/DIMLFAC " + NumberText(dimlfac) + L" in drawing units";
    if (named < decoded.values.size()) note += L"; the values after " + std::to_wstring(named) + L" are not part of the record";
    return note;
}

// Every entry of one of the record types' dictionaries.
void addRecordDictionary(const host::Database& db, const wchar_t* dictionaryName, std::vector<ReportedRecord>& out) {
    // A drawing without this dictionary contributes nothing, not even a note.
    const auto* dictionary = db.get<host::Dictionary>(db.dictionaryEntry(db.namedObjectsDictionary(), dictionaryName));
    if (!dictionary) return;
    // DIMLFAC is read once per dictionary and used by decode to turn stored lengths into drawing
    // units.
    const double dimlfac = GetSysVarDimlfac();
    for (const host::Dictionary::Entry& entry : dictionary->entries()) {
        ReportedRecord record;
        record.dictionary = dictionaryName;
        record.key = entry.name;
        const auto* xrecord = db.get<host::Xrecord>(entry.id);
        const records::StoredRecordType* type = records::FindStoredRecordType(dictionaryName, entry.name);
        // Every entry is reported; a non-xrecord gets a note and no fields.
        if (!xrecord) {
            record.note = L"not an xrecord";
        } else if (!type) {
            record.note = L"a key the module does not use";
            addRaw(record, xrecord->data);
        } else {
            record.type = type->recordName();
            const records::DecodedRecord decoded = type->decode(xrecord->data, dimlfac);
            // A known key that could not be read keeps its type name, with the problem in its
            // note.
            record.decoded = decoded.readable;
            record.note = noteOf(*type, decoded, dimlfac);
            for (const records::DecodedValue& v : decoded.values)
                record.fields.push_back({v.position, v.code, v.name, v.stored, v.inDrawing, v.scaled, v.none});
        }
        out.push_back(std::move(record));
    }
}

// Stops at the first null or at the buffer's capacity, whichever comes first, so a full buffer
// without a terminator still ends there.
std::wstring textOf(const wchar_t* text, std::size_t capacity) { return std::wstring(text, wcsnlen(text, capacity)); }

void addCustomParameters(const host::Database& db, std::vector<ReportedRecord>& out) {
    VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
    const host::ObjectId dict = db.dictionaryEntry(db.namedObjectsDictionary(), VelaDB::kCustomDictionary);
    // Nothing is added unless both the store and the custom dictionary exist.
    if (!store || dict.isNull()) return;
    const std::wstring base = VelaDB::kCustomDictionary;
    for (const std::wstring& name : store->GetOtherCustomParamNames()) {
        ReportedRecord record{base + L"/OTHER", name, L"OTHERPARAM", false, L"", {}};
        vela::OTHERPARAM p;
        if (store->GetOtherCustomParam(name, &p)) {
            record.decoded = true;
            record.note = L"text parameter";
            // Text values are wrapped in quotes, which valueOf strips again.
            record.fields = {{1, 1, L"szText", L"\"" + textOf(p.szText, std::size(p.szText)) + L"\"", L"", false, L""},
                             {2, 90, L"nType", std::to_wstring(p.nType), L"", false, L""},
                             {3, 91, L"nFlag", std::to_wstring(p.nFlag), L"", false, L""}};
        } else {
            record.note = L"not readable as a text parameter";
        }
        out.push_back(std::move(record));
    }
    // Styles are enumerated from the drawing's TEXT sub-dictionary and read through the store by
    // entry name; without it the text parameters alone are listed.
    const auto* styles = db.get<host::Dictionary>(db.dictionaryEntry(dict, L"TEXT"));
    if (!styles) return;
    for (const host::Dictionary::Entry& entry : styles->entries()) {
        ReportedRecord record{base + L"/TEXT", entry.name, L"TEXTPARAM", false, L"", {}};
        vela::TEXTPARAM t;
        if (store->GetTextCustomParam(entry.name, &t)) {
            record.decoded = true;
            record.note = L"text style";
            record.fields = {{1, 40, L"dHeight", NumberText(t.dHeight), L"", false, L""},
                             {2, 41, L"dWidthFactor", NumberText(t.dWidthFactor), L"", false, L""},
                             {3, 50, L"dObliqueAngle", NumberText(t.dObliqueAngle), L"", false, L""},
                             {4, 51, L"dRotation", NumberText(t.dRotation), L"", false, L""},
                             {5, 7, L"szStyle", L"\"" + textOf(t.szStyle, std::size(t.szStyle)) + L"\"", L"", false, L""},
                             {6, 8, L"szLayer", L"\"" + textOf(t.szLayer, std::size(t.szLayer)) + L"\"", L"", false, L""},
                             {7, 90, L"nColor", std::to_wstring(t.nColor), L"", false, L""},
                             {8, 91, L"nAlign", std::to_wstring(t.nAlign), L"", false, L""}};
        } else {
            record.note = L"not readable as a text style";
        }
        out.push_back(std::move(record));
    }
}

}  // namespace

std::wstring NumberText(double value) { return strutil::FormatExact(value); }

// Returns the first field with exactly this name, or null.
const ReportedField* ReportedRecord::field(std::wstring_view name) const {
    for (const ReportedField& f : fields)
        if (f.name == name) return &f;
    return nullptr;
}

std::optional<std::wstring> ReportedRecord::valueOf(std::wstring_view name) const {
    const ReportedField* f = field(name);
    if (!f) return std::nullopt;
    // The drawing-unit value wins when present. Surrounding quotes are stripped: "abc" in quotes
    // comes back as abc, while a lone quote character stays, since two characters are needed.
    std::wstring v = f->value.empty() ? f->stored : f->value;
    if (v.size() >= 2 && v.front() == L'"' && v.back() == L'"') v = v.substr(1, v.size() - 2);
    return v;
}

std::vector<ReportedRecord> StoredRecords() {
    std::vector<ReportedRecord> out;
    const host::Database* db = host::workingDatabase();
    if (!db) return out;
    // Several record types can share a dictionary; each name is kept once, in first-seen order, so
    // no entry is listed twice.
    std::vector<const wchar_t*> dictionaries;
    for (const records::StoredRecordType* type : records::StoredRecordTypes())
        if (std::find_if(dictionaries.begin(), dictionaries.end(), [&](const wchar_t* d) { return std::wstring_view(d) == type->dictionary(); }) ==
            dictionaries.end())
            dictionaries.push_back(type->dictionary());
    for (const wchar_t* dictionary : dictionaries) addRecordDictionary(*db, dictionary, out);
    // Custom parameters always follow the record dictionaries.
    addCustomParameters(*db, out);
    return out;
}

// Keys match ignoring case and the dictionary is not compared, so a key repeated across
// dictionaries yields the earliest record.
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
        // A record stored under its own type's name shows only the key.
        if (!r.type.empty() && r.type != r.key) out << " (" << ToUtf8(r.type) << ")";
        if (!r.note.empty()) out << ": " << ToUtf8(r.note);
        out << "\n";
        // The name column is as wide as the longest name plus two spaces; raw records have empty
        // names, so width stays 0 and the column is dropped.
        std::size_t width = 0;
        for (const ReportedField& f : r.fields) width = std::max(width, f.name.size());
        for (const ReportedField& f : r.fields) {
            std::string line = "    ";
            const std::string position = std::to_string(f.position);
            const std::string code = std::to_string(f.code);
            // Positions are right-aligned in three characters and codes left-aligned in five; min
            // keeps longer numbers from making the padding negative: position 12 gives " 12", code
            // 1000 gives "1000 ".
            line += std::string(3 - std::min<std::size_t>(3, position.size()), ' ') + position + "  ";
            line += "code " + code + std::string(5 - std::min<std::size_t>(5, code.size()), ' ');
            if (width) line += ToUtf8(f.name) + std::string(width - f.name.size() + 2, ' ');
            line += ToUtf8(f.stored);
            if (f.length) line += " m";
            // Lengths show their drawing-unit equivalent after "=", other fields their dialog
            // value after an arrow.
            if (!f.value.empty()) line += f.length ? "  = " + ToUtf8(f.value) + " in drawing units" : "  → " + ToUtf8(f.value);
            if (!f.none.empty()) line += "  (none: " + ToUtf8(f.none) + ")";
            out << line << "\n";
        }
    }
}

}  // namespace roadui
