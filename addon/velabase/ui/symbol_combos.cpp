#include "addon/velabase/ui/symbol_combos.h"

#include <vector>

#include "host/db/database.h"
#include "host/db/documents.h"

namespace vela {

namespace {

std::vector<std::wstring> namesOf(host::SymbolTable table) {
    std::vector<std::wstring> names;
    const host::Database* db = host::workingDatabase();
    if (!db) return names;
    for (host::ObjectId id : db->records(table))
        if (const auto* r = db->get<host::SymbolRecord>(id)) names.push_back(r->name);
    return names;
}

}  // namespace

void CLayerComboBox::Fill() {
    resetContent();
    for (const std::wstring& name : namesOf(host::SymbolTable::Layer)) addString(name);
}

void CLinetypeComboBox::Fill() {
    resetContent();
    addString(L"ByLayer");
    addString(L"ByBlock");
    for (const std::wstring& name : namesOf(host::SymbolTable::Linetype))
        if (!host::equalsNoCase(name, L"ByLayer") && !host::equalsNoCase(name, L"ByBlock")) addString(name);
}

}  // namespace vela
