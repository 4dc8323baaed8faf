/*
 * Provides the helpers the road palette shares: reading enumerations and defaults from an INI
 * attribute file, filling and searching combo lists, and reading and writing named parameters in
 * the custom database. Flag parameters hold "1" or "0". The crossing treatment is stored by name
 * and mapped to and from its index through one five-entry table, with index 3 as the fallback both
 * ways. The remaining helpers total board widths, load a layout picture and load extension
 * attribute defaults into a record.
 */
#include "module/road/road_palette_support.h"

#include <array>
#include <cwchar>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon/velacad/custom_param.h"
#include "module/road/board/road_board.h"

namespace roadpalette {

namespace {

constexpr std::array<const wchar_t*, 5> kCrossTypes = {L"不作处理", L"仅交叉处理", L"内圆外圆", L"内圆外切", L"内切外切"};
constexpr int kDefaultCrossType = 3;
// The integers the flag parameters and the treatment parameter are written with.
constexpr std::int32_t kFlagType = 5001, kFlagUse = 2;
constexpr std::int32_t kNameType = 0, kNameUse = 2;

vela::OTHERPARAM param(const std::wstring& text, std::int32_t type, std::int32_t use) {
    vela::OTHERPARAM p;
    // Text longer than 255 characters is cut, and the last slot always terminates the buffer.
    std::wcsncpy(p.szText, text.c_str(), 255);
    p.szText[255] = L'\0';
    p.nType = type;
    p.nFlag = use;
    return p;
}

// The integer value of a text as the add-on has always read it: its leading number, 0 without one.
int integerOf(const wchar_t* text) {
    // For example, "12abc" gives 12 and "abc" gives 0.
    const auto v = strutil::LeadingNumber(text);
    return v ? static_cast<int>(*v) : 0;
}

}  // namespace

bool IsPlainEdition() { return strutil::EqualNoCase(GetRoadVersion(), kPlainEdition); }

std::vector<std::wstring> AttributeEntries(const std::wstring& attributeFile, const wchar_t* section) {
    std::vector<std::wstring> entries;
    // The ENUM value is split on ";"; an empty file name yields an empty list.
    if (!attributeFile.empty()) strutil::Str2StrArr(fileutil::CIniFile(attributeFile, false).GetValue(section, L"ENUM"), entries, L";");
    return entries;
}

std::wstring AttributeDefault(const std::wstring& attributeFile, const wchar_t* section) {
    return attributeFile.empty() ? std::wstring() : fileutil::CIniFile(attributeFile, false).GetValue(section, L"DEFAULT");
}

void FillList(CComboBox& list, const std::vector<std::wstring>& entries) {
    list.resetContent();
    for (const std::wstring& e : entries) list.addString(e);
}

int EntryBeginningWith(const CComboBox& list, const std::wstring& text) {
    // Empty text matches nothing, since every entry would start with it.
    if (text.empty()) return -1;
    for (int i = 0; i < list.count(); ++i)
        if (strutil::StartsWith(list.lbText(i), text)) return i;
    return -1;
}

int ReadFlagParam(const wchar_t* name) {
    VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
    // With no custom database the flag reads as on.
    if (!store) return 1;
    vela::OTHERPARAM p = param(L"1", kFlagType, kFlagUse);
    // A missing flag is created with "1", so a first read both returns 1 and stores it.
    if (!store->GetOtherCustomParam(name, &p)) store->SetOtherCustomParam(name, &p);
    return integerOf(p.szText);
}

void WriteFlagParam(const wchar_t* name, bool on) {
    if (VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase()) {
        const vela::OTHERPARAM p = param(on ? L"1" : L"0", kFlagType, kFlagUse);
        store->SetOtherCustomParam(name, &p);
    }
}

std::wstring CrossTypeName(int index) {
    return index >= 0 && index < static_cast<int>(kCrossTypes.size()) ? kCrossTypes[static_cast<std::size_t>(index)]
                                                                        : kCrossTypes[kDefaultCrossType];
}

int CrossTypeIndex(const std::wstring& name) {
    for (std::size_t i = 0; i < kCrossTypes.size(); ++i)
        if (name == kCrossTypes[i]) return static_cast<int>(i);
    // An unknown name maps to treatment 3, the same fallback as CrossTypeName.
    return kDefaultCrossType;
}

int StoredCrossType() {
    const VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase();
    vela::OTHERPARAM p = param(CrossTypeName(kDefaultCrossType), kNameType, kNameUse);
    // -1 means nothing is stored, which callers use to keep their own treatment; a stored but
    // unknown name gives 3.
    if (!store || !store->GetOtherCustomParam(kCrossTypeParam, &p)) return -1;
    return CrossTypeIndex(p.szText);
}

void StoreCrossType(int index) {
    if (VelaDB::CKsCustomDatabase* store = VelaDB::ksGetCustomDatabase()) {
        const vela::OTHERPARAM p = param(CrossTypeName(index), kNameType, kNameUse);
        store->SetOtherCustomParam(kCrossTypeParam, &p);
    }
}

double ClassWidthTotal(const CRoadBoard& b) {
    // The total used for the class lookup: both motor lanes, twice the left non-motor lane, both
    // walks and all three separators.
    return b.dLeftMotor + b.dRightMotor + b.dLeftNonMotor * 2 + b.dLeftWalk + b.dRightWalk + b.dLeftSep + b.dMidSep + b.dRightSep;
}

bool ShowLayoutPicture(CStatic* picture, int boardIndex) {
    std::wstring folder;
    if (!picture || boardIndex < 0 || boardIndex > 3 || !CKsSetting::GetSoftPath(folder)) return false;
    const CBitmap bitmap =
        CBitmap::fromFile(fileutil::NativePath(folder + L"system\\RoadBk" + std::to_wstring(boardIndex + 1) + L".bmp"));
    if (bitmap.isNull()) return false;
    picture->setBitmap(bitmap);
    return true;
}

bool LoadAttributeDefaults(ROADPARAM& road) {
    std::wstring path;
    if (!CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路扩展数据.ini", CVelaDataSet::VGetStandardName(), 1)) return false;
    const fileutil::CIniFile ini(path, false);
    std::vector<std::wstring> names, descs;
    ini.GetValue(L"道路扩展数据", names, descs);
    road.vecAttrName = names;
    road.vecAttrDesc = descs;
    road.vecAttrValue.clear();
    // One default value is read per name from the DEFAULT section, so the three vectors stay the
    // same length and in the same order.
    for (const std::wstring& name : names) road.vecAttrValue.push_back(ini.GetValue(L"DEFAULT", name));
    return true;
}

}  // namespace roadpalette
