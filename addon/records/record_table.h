#pragma once
// A record type described once: its fields in declaration order (field.h), the dictionary and key it
// is kept under in the drawing, and the forms its stored chain may take (a record that later grew
// keeps reading its shorter, earlier form). One writer and one reader walk the table for the stored
// chain; the same table serves the road entity's data, the road data text, the stored-records report,
// the defaults and the dialogs' data exchange.

#include <algorithm>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "addon/records/field.h"
#include "host/db/typed_value.h"

namespace records {

// A length of the stored chain that is a record: the full form, or an earlier, shorter one.
struct RecordForm {
    std::size_t values;
    const wchar_t* name;  // "the road design dialog's form", ...
};

// What reading a stored chain found: the form it read, or why it is no record.
struct ReadOutcome {
    const RecordForm* form = nullptr;
    std::wstring problem;
    explicit operator bool() const { return form != nullptr; }
};

// What a group code carries, in the words of the report.
const wchar_t* KindName(host::ValueKind kind);

template <class R>
class RecordTable {
public:
    using Record = R;

    // fields: every field of the record in declaration order; the stored ones name their position.
    // forms: the lengths of the stored chain that are records, shortest first, the full form last;
    // none: only the full form. A table that contradicts itself is a programming error
    // (std::logic_error).
    RecordTable(const wchar_t* recordName, const wchar_t* dictionary, const wchar_t* key, std::vector<Field<R>> fields,
                std::vector<RecordForm> forms = {})
        : name_(recordName), dictionary_(dictionary), key_(key), fields_(std::move(fields)), forms_(std::move(forms)) {
        for (const Field<R>& f : fields_)
            if (f.isStored()) stored_.push_back(&f);
        std::sort(stored_.begin(), stored_.end(), [](const Field<R>* a, const Field<R>* b) { return a->position < b->position; });
        if (forms_.empty()) forms_.push_back({stored_.size(), L"the full form"});
        check();
    }
    RecordTable(const RecordTable&) = delete;
    RecordTable& operator=(const RecordTable&) = delete;

    const wchar_t* recordName() const { return name_; }
    const wchar_t* dictionary() const { return dictionary_; }
    const wchar_t* key() const { return key_; }
    std::span<const Field<R>> fields() const { return fields_; }
    const Field<R>* find(std::wstring_view name) const {
        for (const Field<R>& f : fields_)
            if (name == f.name) return &f;
        return nullptr;
    }
    // The stored fields in stored order.
    std::span<const Field<R>* const> stored() const { return stored_; }
    std::size_t storedCount() const { return stored_.size(); }
    // Shortest first; the last is the full form.
    std::span<const RecordForm> forms() const { return forms_; }
    const RecordForm* formOf(std::size_t values) const {
        for (const RecordForm& f : forms_)
            if (f.values == values) return &f;
        return nullptr;
    }

    // The stored chain of the first `values` stored fields (0: all), lengths × dimlfac.
    host::ValueChain write(const R& record, double dimlfac, std::size_t values = 0) const {
        const std::size_t n = values ? std::min(values, stored_.size()) : stored_.size();
        host::ValueChain chain;
        chain.reserve(n);
        for (std::size_t i = 0; i < n; ++i) chain.push_back(storedValue(*stored_[i], record, dimlfac));
        return chain;
    }

    // Reads the record from a stored chain, taking at most `upTo` values (0: all the table has); the
    // values after the full form are not the record's and are left alone. The chain must end at one
    // of the forms and every value must be of its field's kind; otherwise it is no record and the
    // record is left untouched. Fields that a shorter form leaves out take their missing value, or
    // keep theirs when the table gives none.
    ReadOutcome read(std::span<const host::TypedValue> chain, R& record, double dimlfac, std::size_t upTo = 0) const {
        const std::size_t limit = upTo ? std::min(upTo, stored_.size()) : stored_.size();
        const std::size_t n = std::min(chain.size(), limit);
        ReadOutcome outcome;
        const RecordForm* form = formOf(n);
        if (!form) {
            outcome.problem = std::to_wstring(chain.size()) + (chain.size() == 1 ? L" value" : L" values") + L", where the record has " +
                              formsText();
            return outcome;
        }
        R copy = record;
        std::vector<const Field<R>*> filled;
        for (std::size_t i = 0; i < n; ++i) {
            const Field<R>& f = *stored_[i];
            const host::ValueKind want = host::kindOfGroupCode(f.code);
            if (chain[i].kind() != want) {
                outcome.problem = L"value " + std::to_wstring(i + 1) + L" (" + f.name + L") is " + KindName(chain[i].kind()) +
                                  L" where the table has " + KindName(want) + L" (code " + std::to_wstring(f.code) + L")";
                return outcome;
            }
            f.set(copy, rawValue(chain[i]));
            filled.push_back(&f);
        }
        for (std::size_t i = n; i < limit; ++i)
            if (stored_[i]->ifMissing) stored_[i]->set(copy, *stored_[i]->ifMissing), filled.push_back(stored_[i]);
        // Scaled after all values are in, so that a mode read from the chain decides for its lengths.
        const R unscaled = copy;
        for (const Field<R>* f : filled)
            if (f->kind == FieldKind::Real) {
                const double v = std::get<double>(f->get(copy));
                if (f->scales(unscaled, v)) f->set(copy, v / dimlfac);
            }
        record = std::move(copy);
        outcome.form = form;
        return outcome;
    }

    // Sets every field that has a default; lengths in drawing units (metres ÷ dimlfac).
    void applyDefaults(R& record, double dimlfac) const {
        for (const Field<R>& f : fields_) {
            if (!f.initial) continue;
            f.set(record, *f.initial);
            if (f.kind == FieldKind::Real) {
                const double v = std::get<double>(*f.initial);
                if (f.scales(record, v)) f.set(record, v / dimlfac);
            }
        }
    }

    // A stored value as written: integers narrowed to the code's width, lengths × dimlfac.
    static host::TypedValue storedValue(const Field<R>& f, const R& record, double dimlfac) {
        const FieldValue v = f.get(record);
        switch (host::kindOfGroupCode(f.code)) {
        case host::ValueKind::Int16: return {f.code, static_cast<std::int16_t>(std::get<long long>(v))};
        case host::ValueKind::Int32: return {f.code, static_cast<std::int32_t>(std::get<long long>(v))};
        case host::ValueKind::Real: {
            const double d = std::get<double>(v);
            return {f.code, f.scales(record, d) ? d * dimlfac : d};
        }
        default: return {f.code, std::get<std::wstring>(v)};
        }
    }

    // A stored value as its field takes it, before scaling.
    static FieldValue rawValue(const host::TypedValue& v) {
        switch (v.kind()) {
        case host::ValueKind::Int16: return static_cast<long long>(v.int16());
        case host::ValueKind::Int32: return static_cast<long long>(v.int32());
        case host::ValueKind::Real: return v.real();
        default: return v.string();
        }
    }

private:
    std::wstring formsText() const {
        std::wstring text;
        for (std::size_t i = 0; i < forms_.size(); ++i)
            text += (i == 0 ? L"" : i + 1 == forms_.size() ? L" or " : L", ") + std::to_wstring(forms_[i].values);
        return text;
    }

    void check() const {
        auto fail = [&](const std::string& what) { throw std::logic_error("record table of " + narrow(name_) + ": " + what); };
        for (std::size_t i = 0; i < stored_.size(); ++i) {
            const Field<R>& f = *stored_[i];
            if (f.position != static_cast<int>(i) + 1) fail("stored positions must run 1, 2, ... without gaps");
            const host::ValueKind k = host::kindOfGroupCode(f.code);
            const bool fits = (f.kind == FieldKind::Integer && (k == host::ValueKind::Int16 || k == host::ValueKind::Int32)) ||
                              (f.kind == FieldKind::Real && k == host::ValueKind::Real) ||
                              (f.kind == FieldKind::Text && k == host::ValueKind::String);
            if (!fits) fail("field " + narrow(f.name) + " cannot be stored under group code " + std::to_string(f.code));
        }
        for (const Field<R>& f : fields_) {
            if (f.scaling != Scaling::Never && f.kind != FieldKind::Real) fail("only reals are scaled: " + narrow(f.name));
            if (f.scaling == Scaling::ByDimlfacWhen && !f.scaledWhen) fail("no mode for " + narrow(f.name));
        }
        for (std::size_t i = 1; i < forms_.size(); ++i)
            if (forms_[i].values <= forms_[i - 1].values) fail("forms must grow");
        if (forms_.back().values != stored_.size()) fail("the last form must be the full form");
    }

    static std::string narrow(const wchar_t* text) {
        std::string out;
        for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
        return out;
    }

    const wchar_t* name_;
    const wchar_t* dictionary_;
    const wchar_t* key_;
    std::vector<Field<R>> fields_;
    std::vector<const Field<R>*> stored_;
    std::vector<RecordForm> forms_;
};

}  // namespace records
