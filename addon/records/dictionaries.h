#pragma once
// The named dictionaries of a drawing in which the dialogs keep their records.

namespace records {

// One xrecord per record type, under the record type's key.
inline constexpr wchar_t kRecordDictionary[] = L"KESTA_ROADDESIGN_2008";
// The road data dialog's switch "REPAIR".
inline constexpr wchar_t kRoadDataDictionary[] = L"ROAD_DATA";

}  // namespace records
