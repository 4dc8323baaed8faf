// The road attribute file (config/RoadAttribute.ini): the road class by width as the road base
// library reads it, and the attribute list, defaults and choices as the attribute dialog reads them.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool root = (CKsSetting::SetSoftPath(fileutil::PathText(fuzz::ScratchFolder()) + L"/"), true);
    (void)root;
    const std::wstring path = fileutil::PathText(fuzz::WriteInput(data, size, "config/RoadAttribute.ini"));
    for (double width : {-1.0, 0.0, 12.0, 24.0, 45.5, 1e300}) (void)GetRoadTypeIndex(width);

    const fileutil::CIniFile ini(path, false);
    std::vector<std::wstring> names, descriptions;
    ini.GetValue(L"道路扩展数据", names, descriptions);
    for (const std::wstring& name : names) {
        (void)ini.GetValue(L"DEFAULT", name);
        std::vector<std::wstring> choices;
        strutil::Str2StrArr(ini.GetValue(L"ENUM", name), choices, L";");
    }
    return 0;
}
