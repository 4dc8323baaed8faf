// The road data text kept on road entities ("ROADPARAM/1;key=value;...") and the section strings the
// same reader takes. A full text that reads writes the same text again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "addon/fileutil/encoding.h"
#include "addon/roadbase/road_base.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::wstring text = fileutil::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    ROADPARAM param;
    if (!vela_dl_getRdData(text, param)) return 0;
    (void)vela_dl_SectionText(param);
    const std::wstring written = vela_dl_RoadDataText(param);
    ROADPARAM again;
    if (!vela_dl_getRdData(written, again)) fuzz::Fail("a road data text written reads");
    if (vela_dl_RoadDataText(again) != written) fuzz::Fail("the road data text reads back the same");
    return 0;
}
