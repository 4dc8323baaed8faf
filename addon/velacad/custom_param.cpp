#include "addon/velacad/custom_param.h"

#include <cwchar>
#include <functional>

#include "host/db/documents.h"

namespace VelaDB {

namespace {

constexpr wchar_t kOther[] = L"OTHER";
constexpr wchar_t kText[] = L"TEXT";

template <std::size_t N>
void copyText(wchar_t (&out)[N], const std::wstring& text) {
    const std::size_t n = std::min(text.size(), N - 1);
    std::wmemcpy(out, text.data(), n);
    out[n] = L'\0';
}

template <std::size_t N>
std::wstring textOf(const wchar_t (&in)[N]) {
    return std::wstring(in, wcsnlen(in, N));
}

// One field of a record: its group code, how it is written and how it is read back (false when the
// stored value is not of the field's kind).
template <class Record>
struct Field {
    int code;
    std::function<host::TypedValue(const Record&)> write;
    std::function<bool(const host::TypedValue&, Record&)> read;
};

template <class Record>
Field<Record> realField(int code, double Record::*member) {
    return {code, [=](const Record& r) { return host::TypedValue(code, r.*member); },
            [=](const host::TypedValue& v, Record& r) { return v.holdsReal() ? (r.*member = v.real(), true) : false; }};
}

template <class Record>
Field<Record> intField(int code, std::int32_t Record::*member) {
    return {code, [=](const Record& r) { return host::TypedValue(code, r.*member); },
            [=](const host::TypedValue& v, Record& r) { return v.holdsInt32() ? (r.*member = v.int32(), true) : false; }};
}

template <class Record, std::size_t N>
Field<Record> textField(int code, wchar_t (Record::*member)[N]) {
    return {code, [=](const Record& r) { return host::TypedValue(code, textOf(r.*member)); },
            [=](const host::TypedValue& v, Record& r) { return v.holdsString() ? (copyText(r.*member, v.string()), true) : false; }};
}

const std::vector<Field<vela::OTHERPARAM>>& otherFields() {
    using R = vela::OTHERPARAM;
    static const std::vector<Field<R>> fields = {textField(1, &R::szText), intField(90, &R::nType), intField(91, &R::nFlag)};
    return fields;
}

const std::vector<Field<vela::TEXTPARAM>>& textFields() {
    using R = vela::TEXTPARAM;
    static const std::vector<Field<R>> fields = {
        realField(40, &R::dHeight),   realField(41, &R::dWidthFactor), realField(50, &R::dObliqueAngle),
        realField(51, &R::dRotation), textField(7, &R::szStyle),       textField(8, &R::szLayer),
        intField(90, &R::nColor),     intField(91, &R::nAlign)};
    return fields;
}

template <class Record>
int readRecord(const wchar_t* kind, const std::wstring& name, Record* out, const std::vector<Field<Record>>& fields) {
    const host::Database* db = host::workingDatabase();
    if (!db || !out || name.empty()) return 0;
    const host::ObjectId store = db->dictionaryEntry(db->namedObjectsDictionary(), kCustomDictionary);
    const host::ValueChain* data = db->xrecordData(db->dictionaryEntry(store, kind), name);
    if (!data || data->size() != fields.size()) return 0;
    Record r = *out;
    for (std::size_t i = 0; i < fields.size(); ++i)
        if ((*data)[i].code() != fields[i].code || !fields[i].read((*data)[i], r)) return 0;
    *out = r;
    return 1;
}

template <class Record>
int writeRecord(const wchar_t* kind, const std::wstring& name, const Record* in, const std::vector<Field<Record>>& fields) {
    host::Database* db = host::workingDatabase();
    if (!db || !in || name.empty()) return 0;
    const host::ObjectId store = db->ensureDictionary(db->namedObjectsDictionary(), kCustomDictionary);
    const host::ObjectId dict = store.isNull() ? host::ObjectId() : db->ensureDictionary(store, kind);
    if (dict.isNull()) return 0;
    const host::ObjectId existing = db->dictionaryEntry(dict, name);
    if (!existing.isNull() && !db->get<host::Xrecord>(existing)) return 0;
    host::ValueChain chain;
    for (const auto& f : fields) chain.push_back(f.write(*in));
    return db->setXrecord(dict, name, std::move(chain)).isNull() ? 0 : 1;
}

int removeRecord(const wchar_t* kind, const std::wstring& name) {
    host::Database* db = host::workingDatabase();
    if (!db || name.empty()) return 0;
    const host::ObjectId store = db->dictionaryEntry(db->namedObjectsDictionary(), kCustomDictionary);
    return db->removeEntry(db->dictionaryEntry(store, kind), name) ? 1 : 0;
}

}  // namespace

int CKsCustomDatabase::GetOtherCustomParam(const std::wstring& name, vela::OTHERPARAM* param) const {
    return readRecord(kOther, name, param, otherFields());
}

int CKsCustomDatabase::SetOtherCustomParam(const std::wstring& name, const vela::OTHERPARAM* param) {
    return writeRecord(kOther, name, param, otherFields());
}

int CKsCustomDatabase::GetTextCustomParam(const std::wstring& name, vela::TEXTPARAM* param) const {
    return readRecord(kText, name, param, textFields());
}

int CKsCustomDatabase::SetTextCustomParam(const std::wstring& name, const vela::TEXTPARAM* param) {
    return writeRecord(kText, name, param, textFields());
}

int CKsCustomDatabase::DeleteOtherCustomParam(const std::wstring& name) { return removeRecord(kOther, name); }

int CKsCustomDatabase::DeleteTextCustomParam(const std::wstring& name) { return removeRecord(kText, name); }

std::vector<std::wstring> CKsCustomDatabase::GetOtherCustomParamNames() const {
    std::vector<std::wstring> names;
    const host::Database* db = host::workingDatabase();
    if (!db) return names;
    const host::ObjectId store = db->dictionaryEntry(db->namedObjectsDictionary(), kCustomDictionary);
    if (const auto* dict = db->get<host::Dictionary>(db->dictionaryEntry(store, kOther)))
        for (const auto& entry : dict->entries()) names.push_back(entry.name);
    return names;
}

CKsCustomDatabase* ksGetCustomDatabase() {
    static CKsCustomDatabase store;
    return host::workingDatabase() ? &store : nullptr;
}

}  // namespace VelaDB
