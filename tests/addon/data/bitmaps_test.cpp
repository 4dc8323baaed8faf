// The sketches in data/system and the facility panels' sketches compiled into the module are exactly
// what the generator makes, and are 24-bit BMP files.
#include <gtest/gtest.h>

#include "facility_sketches.h"
#include "pictures.h"
#include "temp_folder.h"

TEST(Bitmaps, TheShippedSketchesAreTheGeneratorsOutput) {
    const std::filesystem::path system = std::filesystem::path(RDUI_SOURCE_DATA_DIR) / "system";
    const auto pictures = sketch::AllPictures();
    ASSERT_EQ(pictures.size(), 5u);
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        const std::string shipped = addontest::readBytes(system / name);
        ASSERT_FALSE(shipped.empty()) << "missing: run the rdui_make_bitmaps target";
        EXPECT_TRUE(shipped == std::string(bytes.begin(), bytes.end())) << "out of date: run the rdui_make_bitmaps target";
        ASSERT_GE(bytes.size(), 54u);
        EXPECT_EQ(bytes[0], 'B');
        EXPECT_EQ(bytes[1], 'M');
        EXPECT_EQ(bytes[28], 24) << "bits per pixel";
    }
    EXPECT_EQ(sketch::RoundaboutPicture(), sketch::RoundaboutPicture());
}

TEST(Bitmaps, TheFacilitySketchesInTheModulesResourcesAreTheGeneratorsOutput) {
    const std::filesystem::path folder(RDUI_SOURCE_SKETCH_DIR);
    const auto pictures = sketch::AllFacilitySketches();
    ASSERT_EQ(pictures.size(), 8u + 5u + 8u + 3u) << "the parking ways, the turnaround shapes, the bell-mouth, the bus bay and the upgrade wizard's side";
    for (const auto& [name, bytes] : pictures) {
        SCOPED_TRACE(name);
        const std::string shipped = addontest::readBytes(folder / name);
        ASSERT_FALSE(shipped.empty()) << "missing: run the rdui_make_bitmaps target";
        EXPECT_TRUE(shipped == std::string(bytes.begin(), bytes.end())) << "out of date: run the rdui_make_bitmaps target";
        EXPECT_EQ(bytes[28], 24) << "bits per pixel";
    }
    // No two ways or shapes share a picture.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j) EXPECT_NE(pictures[i].second, pictures[j].second) << pictures[i].first << " " << pictures[j].first;
}
