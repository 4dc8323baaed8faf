// The road base library's settings file, its file names, and DIMLFAC.
#include <cmath>
#include <filesystem>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/files.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "host/editor/aced.h"

namespace {

// Every setting lives in this one section of the file named by GetRoadBaseSettingsFile.
constexpr wchar_t kSection[] = L"ROADBASE";

// Every setting with its default, as the file holds it when the user never changed it.
struct Setting {
    const wchar_t* key;
    const wchar_t* fallback;
};
// The numeric settings are read through number(), which dereferences the parse of the fallback, so
// their fallbacks must be numbers; kHdmNum and kVersion are only ever read through text().
constexpr Setting kDrawNoWidthRx{L"DrawNoWidthRx", L"1"};
constexpr Setting kDrawFgd{L"DrawFgd", L"1"};
constexpr Setting kTwoYqjRadius{L"TwoYqjRadius", L"0"};
constexpr Setting kNqWqTangentDist{L"NqWqTangentDist", L"5"};  // metres
constexpr Setting kRadiuType{L"RadiuType", L"0"};
constexpr Setting kViewTriAngle{L"ViewTriAngle", L"0"};
constexpr Setting kHdmNum{L"HdmNum", L""};
constexpr Setting kVersion{L"Version", L"标准版"};

std::wstring text(const Setting& s) {
    // A new CIniFile is built on each call and nothing is cached here, so a value written by store
    // is what the next read sees; a missing key or an empty value gives the fallback.
    const std::wstring value = fileutil::CIniFile(GetRoadBaseSettingsFile(), false).GetValue(kSection, s.key);
    return value.empty() ? s.fallback : value;
}

// A malformed number in the file reads as the default.
double number(const Setting& s) {
    if (const auto v = strutil::ParseNumber(text(s))) return *v;
    // The unchecked dereference relies on every Setting read through number() having a numeric
    // fallback.
    return *strutil::ParseNumber(s.fallback);
}

// Any nonzero number, such as "2" or "-1", reads as 1; a malformed value reads as the default.
int flag(const Setting& s) { return number(s) != 0 ? 1 : 0; }

void store(const Setting& s, const std::wstring& value) {
    const std::wstring file = GetRoadBaseSettingsFile();
    // With no settings path, nothing is written and no message is printed.
    if (file.empty()) return;
    std::error_code ec;
    // The config directory is created first, with its error ignored; a failure shows up only when
    // SetValue fails, which prints the write error.
    std::filesystem::create_directories(fileutil::NativePath(file).parent_path(), ec);
    if (!fileutil::CIniFile(file, true).SetValue(kSection, s.key, value))
        acutPrintf(L"\n设置无法保存：%ls\n", fileutil::LastWriteError().c_str());
}

void storeNumber(const Setting& s, double value) { store(s, strutil::FormatExact(value)); }

// Held only in memory for the running session and never written to the settings file, unlike the
// settings above.
bool roadDrawingStarted = false;

}  // namespace

double GetSysVarDimlfac() {
    resbuf value;
    // An unreadable variable or one that is not a real gives 1.0.
    if (acedGetVar(L"DIMLFAC", &value) != RTNORM || value.empty() || !value[0].holdsReal()) return 1.0;
    const double d = std::fabs(value[0].real());
    // The value is taken as absolute, so -0.001 gives 0.001; zero and non-finite values give 1.0,
    // so callers can always divide by the result.
    return d > 0 && std::isfinite(d) ? d : 1.0;
}

std::wstring GetRoadBaseSettingsFile() {
    const std::wstring root = KS_PATH::VGetCommonKESTAPath();
    // An empty root gives an empty path, which store treats as nothing to save.
    return root.empty() ? std::wstring() : root + L"config/RoadBaseSettings.ini";
}

int IsStartDrawRoad() { return roadDrawingStarted ? 1 : 0; }
void SetStartDrawRoad(int started) { roadDrawingStarted = started != 0; }

int IsDrawNoWidthRx() { return flag(kDrawNoWidthRx); }
void SetDrawNoWidthRx(int draw) { store(kDrawNoWidthRx, draw ? L"1" : L"0"); }

int JudgeDrawFgd() { return flag(kDrawFgd); }
void SetDrawFgd(int draw) { store(kDrawFgd, draw ? L"1" : L"0"); }

double GetTwoYqjRadius() { return number(kTwoYqjRadius); }
void SetTwoYqjRadius(double value) { storeNumber(kTwoYqjRadius, value); }

double GetNqWqTangentDist() { return number(kNqWqTangentDist) / GetSysVarDimlfac(); }
// Multiplying back by DIMLFAC means a Get followed by a Set with the same DIMLFAC keeps the stored
// metres.
void SetNqWqTangentDist(double drawingUnits) { storeNumber(kNqWqTangentDist, drawingUnits * GetSysVarDimlfac()); }

int CRoadYQJRadiuOpr::GetRadiuType() { return flag(kRadiuType); }
void CRoadYQJRadiuOpr::SetRadiuType(int type) { store(kRadiuType, type ? L"1" : L"0"); }
int CRoadYQJRadiuOpr::IsViewTriAngle() { return flag(kViewTriAngle); }
void CRoadYQJRadiuOpr::SetViewTriAngle(int view) { store(kViewTriAngle, view ? L"1" : L"0"); }

std::wstring CRoadXdata::GetRoadHdmNum() { return text(kHdmNum); }
void CRoadXdata::SetRoadHdmNum(const std::wstring& number) { store(kHdmNum, number); }

std::wstring GetRoadVersion() { return text(kVersion); }

namespace {

int configFile(const wchar_t* name, std::wstring& path) {
    const std::wstring root = KS_PATH::VGetCommonKESTAPath();
    // The path is set only when the file exists; otherwise the path is left untouched and 0 is
    // returned.
    if (root.empty() || !fileutil::FileExist(root + L"config/" + name)) return 0;
    path = root + L"config/" + name;
    return 1;
}

}  // namespace

int GetRoadAttributeFile(std::wstring& path) { return configFile(L"RoadAttribute.ini", path); }
int GetRoadBoardFile(std::wstring& path) { return configFile(L"RoadBoard.ini", path); }

int GetRoadTypeIndex(double totalWidth) {
    // These are descending minimum red-line widths in metres, and the answer is the index of the
    // first one the road reaches.
    std::vector<double> minimums{50, 40, 24, 0};
    std::wstring file;
    if (GetRoadAttributeFile(file)) {
        std::vector<std::wstring> parts;
        // The file's QS_TYPE/WIDTH entry is a semicolon-separated list such as "50;40;24;0", and
        // it replaces the built-in list only if every entry parses.
        strutil::Str2StrArr(fileutil::CIniFile(file, false).GetValue(L"QS_TYPE", L"WIDTH"), parts, L";");
        std::vector<double> fromFile;
        for (const std::wstring& p : parts) {
            const auto v = strutil::ParseNumber(p);
            if (!v) {
                fromFile.clear();  // a malformed list: the built-in one
                break;
            }
            fromFile.push_back(*v);
        }
        if (!fromFile.empty()) minimums = fromFile;
    }
    // Example with the built-in list and DIMLFAC 1: a width of 30 fails 50 and 40 but meets 24,
    // giving 2; the 1e-9 lets 23.9999999999 count as 24.
    const double metres = totalWidth * GetSysVarDimlfac();
    for (std::size_t i = 0; i < minimums.size(); ++i)
        if (metres + 1e-9 >= minimums[i]) return static_cast<int>(i);
    // This is reached only when the width is below every minimum, for instance with a file list
    // lacking 0, and gives the last index.
    return static_cast<int>(minimums.size()) - 1;
}

double CRoadYQJRadiuOpr::AdjustRadius(double radius, double angleDegrees) {
    // The radius is returned unchanged when the radius-type flag is off or the radius is not
    // positive; a NaN radius also fails radius > 0.
    if (!GetRadiuType() || !(radius > 0)) return radius;
    // The angle is folded into [0, 180): -100 gives fmod -100, then 100; 370 gives 10.
    const double c = std::fabs(std::fmod(angleDegrees, 180.0));
    if (std::fabs(c - 90) < 1e-9) return radius;
    std::wstring file;
    // Without the standard's radius-derivation file, the radius stays as given.
    if (!CVelaDataSet::VGetGStandardOneFilePath(file, L"参数配置\\", L"道路半径推算.ini", CVelaDataSet::VGetStandardName(), 1))
        return radius;
    std::vector<std::wstring> parts;
    // Acute and obtuse angles read different keys, each a comma list of a, b, f and a rounding
    // method.
    strutil::Str2StrArr(fileutil::CIniFile(file, false).GetValue(L"config", c < 90 ? L"小于90度" : L"大于90度"), parts, L",");
    if (parts.size() < 4) return radius;
    const auto a = strutil::ParseNumber(parts[0]), b = strutil::ParseNumber(parts[1]), f = strutil::ParseNumber(parts[2]);
    const auto method = strutil::ParseInteger(parts[3]);
    // b must be positive because the step count divides by it.
    if (!a || !b || !f || !method || *b <= 0) return radius;
    // Example with a=90, b=15, f=10 and c=60: trunc((15+90-60)/15) = 3, so a radius of 20 becomes
    // 20×1.3 = 26; c=120 gives (15+120-90)/15 = 3 as well.
    const double steps = std::trunc((c < 90 ? *b + *a - c : *b + c - *a) / *b);
    // A negative step count is treated as zero.
    double d = radius * (1 + std::max(0.0, steps) * *f / 100);
    switch (*method) {
    case 0: d = std::trunc(d); break;
    case 1: d = std::round(d); break;
    case 2: d = std::round(d * 10) / 10; break;
    // Examples: 26.2 gives 26; 26.3 has 0.6 halves and gives 26.5; 26.8 has 1.6 halves and gives
    // 27.
    case 3: {
        // The decimal part in halves: from 1.5 halves up carries to the next integer, from 0.5 it is .5.
        const double whole = std::floor(d);
        const double halves = (d - whole) / 0.5;
        d = halves >= 1.5 ? whole + 1 : halves >= 0.5 ? whole + 0.5 : whole;
        break;
    }
    // Any other method value leaves d unrounded.
    default: break;
    }
    return d;
}
