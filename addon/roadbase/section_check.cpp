/*
 * Reads a road grade's minimum widths from an ini file and lists the parts of a road section
 * narrower than them. VGetMinimumWidths locates the file through CVelaDataSet, takes the section
 * named by the grade and reads five minimums. VCheckSectionWidths then walks a fixed table that
 * pairs each width field of the record with one of those minimums, and returns one warning text
 * per part that falls short.
 */
#include "addon/roadbase/section_check.h"

#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/strutil/strutil.h"

namespace {

constexpr wchar_t kFolder[] = L"参数配置\\";
constexpr wchar_t kFile[] = L"道路最小宽度.ini";

// Empty or unparsable text reads as 0, which the check treats as no minimum.
double number(const std::wstring& text) {
    try {
        return text.empty() ? 0 : std::stod(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The parts of a section, each with its width field, its name and the minimum that applies to it.
struct Part {
    double ROADPARAM::*width;
    const wchar_t* name;
    double MinimumWidths::*minimum;
    const wchar_t* what;
};

// The left and right parts of a pair share one minimum. The name and the wording of the minimum go
// into the warning text.
constexpr Part kParts[] = {
    {&ROADPARAM::dLeftMotor, L"左侧机动车道", &MinimumWidths::motorLane, L"一条车道的最小宽度"},
    {&ROADPARAM::dRightMotor, L"右侧机动车道", &MinimumWidths::motorLane, L"一条车道的最小宽度"},
    {&ROADPARAM::dLeftNonMotor, L"左侧非机动车道", &MinimumWidths::nonMotorLane, L"最小宽度"},
    {&ROADPARAM::dRightNonMotor, L"右侧非机动车道", &MinimumWidths::nonMotorLane, L"最小宽度"},
    {&ROADPARAM::dLeftWalk, L"左侧人行道", &MinimumWidths::sidewalk, L"最小宽度"},
    {&ROADPARAM::dRightWalk, L"右侧人行道", &MinimumWidths::sidewalk, L"最小宽度"},
    {&ROADPARAM::dMidSep, L"中间分隔带", &MinimumWidths::midSeparator, L"最小宽度"},
    {&ROADPARAM::dLeftSep, L"左侧分隔带", &MinimumWidths::sideSeparator, L"最小宽度"},
    {&ROADPARAM::dRightSep, L"右侧分隔带", &MinimumWidths::sideSeparator, L"最小宽度"},
};

}  // namespace

std::optional<MinimumWidths> VGetMinimumWidths(std::wstring_view grade) {
    std::wstring path;
    // nullopt when the file cannot be located or loaded, or has no section for the grade.
    if (!CVelaDataSet::VGetGStandardOneFilePath(path, kFolder, kFile, L"", 1)) return std::nullopt;
    const fileutil::CIniFile ini(path, false);
    const std::wstring section(grade);
    if (!ini.IsLoaded() || !ini.HasSection(section)) return std::nullopt;
    MinimumWidths m;
    m.motorLane = number(ini.GetValue(section, L"机动车道"));
    m.nonMotorLane = number(ini.GetValue(section, L"非机动车道"));
    m.sidewalk = number(ini.GetValue(section, L"人行道"));
    m.midSeparator = number(ini.GetValue(section, L"中间分隔带"));
    m.sideSeparator = number(ini.GetValue(section, L"两侧分隔带"));
    return m;
}

std::vector<std::wstring> VCheckSectionWidths(const ROADPARAM& road, const MinimumWidths& minimums) {
    std::vector<std::wstring> warnings;
    for (const Part& p : kParts) {
        const double width = road.*p.width;
        const double minimum = minimums.*p.minimum;
        // Parts that are absent (width 0 or less) or have no minimum are skipped. The 1e-9 keeps a
        // width equal to its minimum from warning through rounding. For example, a motor lane of
        // 3.25 against 3.50 warns with both values to two decimals.
        if (width <= 0 || minimum <= 0 || width + 1e-9 >= minimum) continue;
        warnings.push_back(std::wstring(p.name) + L" " + strutil::FormatFixed(width, 2) + L" 米，小于" + p.what + L" " +
                           strutil::FormatFixed(minimum, 2) + L" 米");
    }
    return warnings;
}
