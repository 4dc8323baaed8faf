/*
 * Wraps each record table in a TableRecordType adapter, so a report can list every stored record
 * kind and decode a raw value chain without knowing the record itself. decode reads the chain into
 * a fresh record through the table, then walks every stored value. Values within the matched
 * form's count are named by the table's stored-order fields and get a second rendering from the
 * in-memory member when that rendering differs. The adapters are function-local statics, and
 * FindStoredRecordType searches them linearly by dictionary and key.
 */
#include "addon/records/stored_records.h"

#include <cwchar>

#include "addon/records/bell_mouth_param.h"
#include "addon/records/harbor_param.h"
#include "addon/records/park_param.h"
#include "addon/records/repair_flag.h"
#include "addon/records/road_around_param.h"
#include "addon/records/road_param.h"
#include "addon/records/road_transect_param.h"
#include "addon/records/turn_around_param.h"
#include "addon/strutil/strutil.h"

namespace records {

namespace {

// A value as a dialog's field shows it: reals to 15 significant digits, so that a length read back
// in drawing units shows as the planner typed it (9.7 m at DIMLFAC 0.001 is 9700, not 9699.999...).
std::wstring shownText(const FieldValue& value) {
    if (const auto* i = std::get_if<long long>(&value)) return std::to_wstring(*i);
    if (const auto* d = std::get_if<double>(&value)) {
        wchar_t buffer[64];
        // Folding -0.0 into 0.0 makes a negative zero print as "0"; %.15g drops trailing zeros.
        std::swprintf(buffer, std::size(buffer), L"%.15g", *d == 0 ? 0.0 : *d);
        return buffer;
    }
    if (const auto* s = std::get_if<std::wstring>(&value)) return L"\"" + *s + L"\"";
    // Any other alternative of the variant shows as an empty string.
    return L"";
}

template <class R>
class TableRecordType final : public StoredRecordType {
public:
    // The table is held by reference, so it must outlive the adapter; every table here is a
    // function-local static returned by reference.
    explicit TableRecordType(const RecordTable<R>& table, const wchar_t* presence = L"") : table_(table), presence_(presence) {}
    const wchar_t* recordName() const override { return table_.recordName(); }
    const wchar_t* dictionary() const override { return table_.dictionary(); }
    const wchar_t* key() const override { return table_.key(); }
    const wchar_t* presence() const override { return presence_; }

    DecodedRecord decode(const host::ValueChain& chain, double dimlfac) const override {
        DecodedRecord out;
        // Value-initialised, so members the read leaves untouched keep their default member
        // initialisers.
        R record{};
        const ReadOutcome outcome = table_.read(chain, record, dimlfac);
        out.readable = static_cast<bool>(outcome);
        out.problem = outcome.problem;
        if (outcome) out.form = outcome.form->name;
        // When the chain is not readable, nothing is named. Values past the matched form's count
        // stay unnamed as well, with only their position, code and stored text.
        const std::size_t named = outcome ? outcome.form->values : 0;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            // Positions count from 1; name, inDrawing and none are filled below only for named
            // values.
            DecodedValue v{static_cast<int>(i + 1), chain[i].code(), L"", StoredText(chain[i]), L"", false, L""};
            if (i < named) {
                // Indexed in stored order, not in listing order; for ROADPARAM, value 5 is named
                // dLeftNonMotor, although dLeftMotor is listed first.
                const Field<R>& f = *table_.stored()[i];
                v.name = f.name;
                const FieldValue inMemory = f.get(record);
                if (f.kind == FieldKind::Real) {
                    const double d = std::get<double>(inMemory);
                    // Only a field scaled with a none exception reports a meaning for its none
                    // value, as ROADPARAM's dCrossRadius does for -1.
                    if (f.scaling == Scaling::ByDimlfacExceptNone && Field<R>::standsForNone(d)) v.none = f.noneMeans;
                    v.scaled = f.scales(record, d);
                }
                // Shown beside the stored value when the dialogs see another one: a length in drawing
                // units, a text cut to its field, an integer narrowed to its member.
                if (const std::wstring shown = shownText(inMemory); v.scaled || shown != v.stored) v.inDrawing = shown;
            }
            out.values.push_back(std::move(v));
        }
        return out;
    }

private:
    const RecordTable<R>& table_;
    const wchar_t* presence_;
};

}  // namespace

std::wstring StoredText(const host::TypedValue& v) {
    switch (v.kind()) {
    case host::ValueKind::Int16: return std::to_wstring(v.int16());
    case host::ValueKind::Int32: return std::to_wstring(v.int32());
    case host::ValueKind::Real: return strutil::FormatExact(v.real());
    case host::ValueKind::String: return L"\"" + v.string() + L"\"";
    case host::ValueKind::Point: {
        const host::Point3d& p = v.point();
        return strutil::FormatExact(p.x) + L"," + strutil::FormatExact(p.y) + L"," + strutil::FormatExact(p.z);
    }
    case host::ValueKind::Handle: {
        wchar_t buffer[24];
        // Upper-case hex without leading zeros; 64-bit handles need at most 16 digits, which fits
        // the buffer.
        std::swprintf(buffer, std::size(buffer), L"%llX", static_cast<unsigned long long>(v.handle().handle()));
        return std::wstring(L"handle ") + buffer;
    }
    // Any value kind not listed here shows as "(none)".
    default: return L"(none)";
    }
}

// The order of this array is the listing order the header describes. Only the repair flag carries
// a presence text; the others use the constructor's empty default.
std::span<const StoredRecordType* const> StoredRecordTypes() {
    static const TableRecordType<ROADPARAM> road(roadParamTable());
    static const TableRecordType<BELLMOUTHEDPARAM> bellMouth(bellMouthParamTable());
    static const TableRecordType<HARBORPARAM> harbor(harborParamTable());
    static const TableRecordType<PARKPARAM> park(parkParamTable());
    static const TableRecordType<ROADAROUNDPARAM2> roundabout(roadAroundParamTable());
    static const TableRecordType<TURNAROUNDPARAM> turnaround(turnAroundParamTable());
    static const TableRecordType<ROADTRANSECTPARAM3> transect(roadTransectParamTable());
    static const TableRecordType<REPAIRFLAG> repair(repairFlagTable(), L"on: after the road data dialog, only the road's data is repaired");
    static const StoredRecordType* const types[] = {&road, &bellMouth, &harbor, &park, &roundabout, &turnaround, &transect, &repair};
    return types;
}

// The first type whose dictionary and key both match wins; null when none matches.
const StoredRecordType* FindStoredRecordType(std::wstring_view dictionary, std::wstring_view key) {
    for (const StoredRecordType* type : StoredRecordTypes())
        if (strutil::EqualNoCase(type->dictionary(), dictionary) && strutil::EqualNoCase(type->key(), key)) return type;
    return nullptr;
}

}  // namespace records
