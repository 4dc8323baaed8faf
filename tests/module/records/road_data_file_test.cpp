// The road data file read from the add-on's common folder, whatever encoding it was saved in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addon/fileutil/encoding.h"
#include "addon/planbase/planbase.h"
#include "module/records/road_data.h"

namespace fs = std::filesystem;

namespace {

class RoadDataFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("roaddata-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "config");
        CKsSetting::SetSoftPath(fileutil::PathText(root_));
        KS_PATH::VGetCommonKESTAPath();  // seeds the root from the shipped folder before the test writes
    }
    void TearDown() override {
        CKsSetting::SetSoftPath(L"");
        fs::remove_all(root_);
    }
    void save(const std::wstring& text, fileutil::Encoding encoding) {
        std::string bytes;
        ASSERT_TRUE(fileutil::EncodeText(text, encoding, bytes));
        std::ofstream(root_ / "config" / "RoadDesignData.ss", std::ios::binary) << bytes;
    }
    fs::path root_;
};

const std::wstring kFile = L"; 城市道路\r\n$城市型道路\r\n@主干路\r\n#一块板型:6+0+0+12+0+12+0+0+6\r\n@支路\r\n#一块板型:3+0+0+7+0+7+0+0+3\r\n";

}  // namespace

TEST_F(RoadDataFileTest, GbkFileReadsTheSameAsItsUtf8Twin) {
    RoadData::RoadClassList utf8, gbk;
    save(kFile, fileutil::Encoding::Utf8);
    ASSERT_EQ(RoadData::LoadRoadDataFile(utf8), 1);
    save(kFile, fileutil::Encoding::Gbk);
    ASSERT_EQ(RoadData::LoadRoadDataFile(gbk), 1);
    ASSERT_EQ(gbk.size(), 1u);
    EXPECT_EQ(gbk[0].name, L"城市型道路");
    ASSERT_EQ(gbk[0].grades.size(), utf8[0].grades.size());
    for (std::size_t g = 0; g < gbk[0].grades.size(); ++g) {
        EXPECT_EQ(gbk[0].grades[g].name, utf8[0].grades[g].name);
        EXPECT_EQ(gbk[0].grades[g].boards[0].widths, utf8[0].grades[g].boards[0].widths);
    }
}

TEST_F(RoadDataFileTest, MissingFileLeavesTheListAsItWas) {
    RoadData::RoadClassList classes{{L"旧", {}}};
    fs::remove(root_ / "config" / "RoadDesignData.ss");
    EXPECT_EQ(RoadData::LoadRoadDataFile(classes), 0);
    EXPECT_EQ(classes.size(), 1u);
}

TEST_F(RoadDataFileTest, BytesThatAreNotTextAreNamedByLineAndTheFileIsNotUsed) {
    std::string bytes;
    ASSERT_TRUE(fileutil::EncodeText(kFile, fileutil::Encoding::Gbk, bytes));
    bytes.insert(bytes.find("\r\n@") + 3, "\xFF");   // line 3: a byte GBK does not define in a grade's name
    bytes += "#\xFF\r\n";                               // line 7
    std::ofstream(root_ / "config" / "RoadDesignData.ss", std::ios::binary) << bytes;
    RoadData::RoadClassList classes{{L"旧", {}}};
    std::wstring problem;
    EXPECT_EQ(RoadData::LoadRoadDataFile(classes, &problem), 0);
    EXPECT_EQ(classes.size(), 1u) << "the list stays as it was";
    EXPECT_NE(problem.find(L"RoadDesignData.ss: lines 3, 7 hold bytes that are not GBK text"), std::wstring::npos)
        << fileutil::ToUtf8(problem);
    std::ifstream in(root_ / "config" / "RoadDesignData.ss", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << "the file is left as it is";
}
