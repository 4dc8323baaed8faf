// The sketches in data/system are exactly what the generator makes, and are 24-bit BMP files.
#include <gtest/gtest.h>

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
