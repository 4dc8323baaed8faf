#pragma once
// Every record type the dialogs keep in a drawing, found by its dictionary and key, and a stored
// chain decoded by the type's own table: each value named, as stored and as the dialogs see it. What
// `roadui records` prints, with no knowledge of any record of its own.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/db/typed_value.h"

namespace records {

struct DecodedValue {
    int position = 0;        // in the stored chain, from 1
    int code = 0;            // group code
    std::wstring name;       // the field; empty for a value the record does not have
    std::wstring stored;     // as stored: numbers in their shortest form, texts in quotes
    std::wstring inDrawing;  // as a dialog's field shows it (a length in drawing units); empty: as stored
    bool scaled = false;     // a length, stored in metres
    std::wstring none;       // what a -1 kept as it is stands for ("none": taken from elsewhere); empty otherwise
};

struct DecodedRecord {
    bool readable = false;
    std::wstring form;     // which form of the record the chain is
    std::wstring problem;  // why it is no record
    std::vector<DecodedValue> values;  // every stored value; unnamed when the record is not readable
};

class StoredRecordType {
public:
    virtual ~StoredRecordType() = default;
    virtual const wchar_t* recordName() const = 0;  // "PARKPARAM"
    virtual const wchar_t* dictionary() const = 0;  // "KESTA_ROADDESIGN_2008"
    virtual const wchar_t* key() const = 0;         // "PARKPARAMXREC"
    // What the record's presence means to the add-on, where that is more than its values; or "".
    virtual const wchar_t* presence() const = 0;
    virtual DecodedRecord decode(const host::ValueChain& chain, double dimlfac) const = 0;
};

// In the order the record types are listed: ROADPARAM, the facility records, the cross-section's,
// the road data dialog's switch.
std::span<const StoredRecordType* const> StoredRecordTypes();
// Keys compare as the drawing compares them, without regard to case.
const StoredRecordType* FindStoredRecordType(std::wstring_view dictionary, std::wstring_view key);

// A value as the report shows it: numbers in their shortest exact form, texts in quotes.
std::wstring StoredText(const host::TypedValue& value);

}  // namespace records
