// The road data file "RoadDesignData.ss" as the road dialogs load it from the add-on's folder.

#include <cstddef>
#include <cstdint>

#include "addon/fileutil/encoding.h"
#include "addon/planbase/planbase.h"
#include "module/records/road_data.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The static runs its comma expression once per process, so the soft path points at the
    // scratch folder before the first load.
    static const bool root = (CKsSetting::SetSoftPath(fileutil::PathText(fuzz::ScratchFolder()) + L"/"), true);
    (void)root;
    fuzz::WriteInput(data, size, "config/RoadDesignData.ss");
    RoadData::RoadClassList classes;
    // The loader takes no path: it finds the file written above under the soft path.
    RoadData::LoadRoadDataFile(classes);
    for (const RoadData::CRoadClassData& c : classes)
        for (const RoadData::CRoadGradeData& g : c.grades)
            for (const RoadData::CRoadBroadData& b : g.boards) (void)RoadData::ToRecordOrder(b.widths);
    // Codes 0 to 7 are asked of whatever the list holds, including an empty list.
    for (int code = 0; code < 8; ++code) (void)roadtables::GetRoadClassTypeToCom(code, classes);
    return 0;
}
