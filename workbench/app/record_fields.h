#pragma once
// A record as a command hands it on: the fields of its table, each named and as text (numbers in
// their shortest exact form, lists joined by ", ").

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "addon/records/record_table.h"

namespace roadui {

std::wstring FieldText(const records::FieldValue& value);

// The fields named, in the table's order; every field when names is empty.
template <class R>
std::vector<std::pair<std::wstring, std::wstring>> RecordFields(const records::RecordTable<R>& table, const R& record,
                                                                std::initializer_list<std::wstring_view> names = {}) {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    for (const records::Field<R>& f : table.fields()) {
        bool wanted = names.size() == 0;
        for (std::wstring_view name : names) wanted = wanted || name == f.name;
        if (wanted) out.emplace_back(f.name, FieldText(f.get(record)));
    }
    return out;
}

}  // namespace roadui
