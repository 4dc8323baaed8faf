// The crossing radius table file ("道路交叉口参数.ini", "jckdata.ss"): whatever reads writes back and
// reads again as the same table.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "addon/fileutil/encoding.h"
#include "addon/roadbase/jck_data.h"
#include "scratch.h"

namespace {

// Flattens the table into rows in the order GetLKArr gives the widths, each row being a width
// followed by its radii, so that two tables compare with one equality.
std::vector<std::vector<double>> rowsOf(const CKsRoadJckData& table) {
    std::vector<double> widths;
    table.GetLKArr(widths);
    std::vector<std::vector<double>> rows;
    for (double w : widths) {
        std::vector<double> radii;
        table.GetData(w, radii);
        radii.insert(radii.begin(), w);
        rows.push_back(radii);
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CKsRoadJckData table;
    // Input the reader rejects ends the run; only a table that reads is held to the round trip.
    if (!table.ReadFromFile(fileutil::PathText(fuzz::WriteInput(data, size, "jckdata.ss")))) return 0;
    double radius = 0;
    // The radii found are never checked: each width pair, including a negative and a huge width,
    // only has to return.
    for (double w1 : {0.0, 7.5, 24.0, 1e9})
        for (double w2 : {-1.0, 16.0, 60.0}) table.GetRadius(w1, w2, radius);

    const std::filesystem::path out = fuzz::ScratchFolder() / "written.ss";
    // Removing the last run's output first keeps a write that leaves no file from reading back an
    // earlier input's table.
    std::filesystem::remove(out);
    if (!table.WriteToFile(fileutil::PathText(out))) fuzz::Fail("a table read writes");
    CKsRoadJckData again;
    if (!again.ReadFromFile(fileutil::PathText(out))) fuzz::Fail("a table written reads");
    if (rowsOf(again) != rowsOf(table)) fuzz::Fail("the table reads back the same");
    return 0;
}
