#pragma once
// What the road drawing palette (CRoadDsDlg) and the road data dialog (CRoadDataDlg) do alike
// around their board sub-dialogs: the lists of the road attribute file, the switches they keep in
// the drawing's custom-parameter store, the crossing treatment names, the width total that names a
// road class, the layout picture and the road's extended attributes from "道路扩展数据.ini".

#include <string>
#include <vector>

#include "addon/records/road_param.h"
#include "host/ui/classic_names.h"

class CRoadBoard;

namespace roadpalette {

inline constexpr wchar_t kPlainEdition[] = L"云岫版";
// Custom parameters of the drawing's store.
inline constexpr wchar_t kRedLineOnlyParam[] = L"仅绘制道路红线";
inline constexpr wchar_t kCrossTypeParam[] = L"交叉口处理方式";
inline constexpr wchar_t kRegenerateParam[] = L"修改路宽参数时,重新生成道路";

// Whether the road base library's edition is "云岫版" (case-insensitive).
bool IsPlainEdition();

// The entries of a section's "ENUM" key of the road attribute file, split at ";", in order; none
// when the path is empty.
std::vector<std::wstring> AttributeEntries(const std::wstring& attributeFile, const wchar_t* section);
std::wstring AttributeDefault(const std::wstring& attributeFile, const wchar_t* section);
// Fills a list with entries, in order.
void FillList(CComboBox& list, const std::vector<std::wstring>& entries);
// The first entry that begins with the text; -1 when none does (or the text is empty).
int EntryBeginningWith(const CComboBox& list, const std::wstring& text);

// A flag kept as the custom parameter's text "1" or "0" (written with the integers 5001 and 2):
// the text read as an integer; a parameter that is absent is written with the text "1" first and
// reads 1, as it does when the drawing has no store.
int ReadFlagParam(const wchar_t* name);
void WriteFlagParam(const wchar_t* name, bool on);

// Crossing treatments: index 0..4 and the names the custom parameter "交叉口处理方式" holds.
std::wstring CrossTypeName(int index);  // "内圆外切" for any index it does not know
int CrossTypeIndex(const std::wstring& name);  // 3 for any name it does not know
// The treatment the custom parameter names; -1 when the store or the parameter is absent.
int StoredCrossType();
// Writes the treatment's name (integers 0 and 2); nothing without a store.
void StoreCrossType(int index);

// The width total whose road class the board's widths give: the nine widths of the last
// CollectWidths, the left non-motor lane counted twice.
double ClassWidthTotal(const CRoadBoard& board);

// The layout picture of a board index ("RoadBk1.bmp" to "RoadBk4.bmp" in the add-on's "system\\")
// into the picture control; false, with nothing changed, for another index or without the file.
bool ShowLayoutPicture(CStatic* picture, int boardIndex);

// The road's three attribute lists from "道路扩展数据.ini" of the current standard: names and
// descriptions of section "道路扩展数据" in file order, values of section "DEFAULT". False, with the
// lists as they were, when the file is not there.
bool LoadAttributeDefaults(ROADPARAM& road);

}  // namespace roadpalette
