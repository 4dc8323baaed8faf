#pragma once
// What the dialogs left in a drawing: every stored record, decoded field by field by its record
// type's table, raw (group code and value) under a key no record type has.
//   "KESTA_ROADDESIGN_2008"  the dialogs' records, one per record type
//   "ROAD_DATA"/"REPAIR"     the road data dialog's "only repair the data" switch
//   "KESTA_CUSTOMPARAM"      the custom-parameter store (text parameters and text styles)

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "addon/records/road_param.h"

namespace roadui {

struct ReportedField {
    int position = 0;    // in the stored chain, from 1
    int code = 0;        // group code
    std::wstring name;   // field name; empty when the record type is not decoded
    std::wstring stored; // the value as stored (lengths in metres)
    std::wstring value;  // the value as the dialogs see it (lengths in drawing units); empty: as stored
    bool length = false; // a length, stored × DIMLFAC (not the -1 that stands for none)
    std::wstring none;   // what a stored -1 stands for, where the field has such a value
};

struct ReportedRecord {
    std::wstring dictionary;  // "KESTA_ROADDESIGN_2008", "ROAD_DATA", "KESTA_CUSTOMPARAM/OTHER", ...
    std::wstring key;         // "ROADPARAM", "REPAIR", a parameter name
    std::wstring type;        // "ROADPARAM", "PARKPARAM", ...; empty for an unknown key
    bool decoded = false;
    std::wstring note;        // what the record is, or why it is not decoded
    std::vector<ReportedField> fields;

    const ReportedField* field(std::wstring_view name) const;
    // The value of a field as the dialogs see it.
    std::optional<std::wstring> valueOf(std::wstring_view name) const;
};

// The stored records of the current drawing, in dictionary order; empty when it holds none.
std::vector<ReportedRecord> StoredRecords();
const ReportedRecord* FindRecord(const std::vector<ReportedRecord>& records, std::wstring_view key);

// Prints them under the drawing's name; says so when there are none.
void PrintStoredRecords(std::ostream& out, const std::vector<ReportedRecord>& records, std::wstring_view drawingName);

// A number as the shortest text that reads back to it ("7", "0.001", "3500").
std::wstring NumberText(double value);

}  // namespace roadui
