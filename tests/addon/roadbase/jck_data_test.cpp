// The crossing radius table: the triangle of radii over the sorted widths, its file, its default.
#include <gtest/gtest.h>

#include "addon/fileutil/encoding.h"
#include "addon/roadbase/jck_data.h"
#include "temp_folder.h"

using namespace addontest;

namespace {

std::vector<std::vector<double>> rows(const CKsRoadJckData& t) {
    std::vector<double> widths;
    t.GetLKArr(widths);
    std::vector<std::vector<double>> out;
    for (double w : widths) {
        std::vector<double> r;
        t.GetData(w, r);
        r.insert(r.begin(), w);
        out.push_back(r);
    }
    return out;
}

const std::string kTable =
    "; 交叉口缘石半径（米）\n"
    "[交叉口半径]\n"
    "30=15,15,20\n"
    "10=8\n"
    "20=10,12\n";

}  // namespace

TEST(JckData, ReadsSortsAndWritesTheTriangleKeepingTheFilesOtherLines) {
    TempFolder dir;
    writeBytes(dir / "jckdata.ss", kTable);
    CKsRoadJckData table;
    ASSERT_EQ(table.ReadFromFile(wide(dir / "jckdata.ss")), 1);
    EXPECT_EQ(rows(table), (std::vector<std::vector<double>>{{10, 8}, {20, 10, 12}, {30, 15, 15, 20}}));

    ASSERT_EQ(table.InsertLK(15), 1);
    EXPECT_EQ(table.InsertLK(15.0000001), 0) << "the same width";
    EXPECT_EQ(table.InsertLK(-3), 0);
    EXPECT_EQ(rows(table), (std::vector<std::vector<double>>{{10, 8}, {15, 10, 10}, {20, 10, 10, 12}, {30, 15, 10, 15, 20}}))
        << "the new row and column take the default rule's radii; the others keep theirs";
    ASSERT_EQ(table.SetData(20, {11, 11}), 1);
    ASSERT_EQ(table.DelLK(10), 1);
    EXPECT_EQ(table.DelLK(10), 0);
    EXPECT_EQ(table.SetData(99, {1}), 0);
    EXPECT_EQ(rows(table), (std::vector<std::vector<double>>{{15, 10}, {20, 11, 0}, {30, 10, 15, 20}}))
        << "SetData pads a short list with 0";

    ASSERT_EQ(table.WriteToFile(wide(dir / "jckdata.ss")), 1);
    EXPECT_EQ(readBytes(dir / "jckdata.ss"), "; 交叉口缘石半径（米）\n[交叉口半径]\n15=10\n20=11,0\n30=10,15,20\n");
    CKsRoadJckData again;
    ASSERT_EQ(again.ReadFromFile(wide(dir / "jckdata.ss")), 1);
    EXPECT_EQ(rows(again), rows(table));

    double radius = 0;
    ASSERT_EQ(table.GetRadius(30, 15, radius), 1);
    EXPECT_EQ(radius, 10);
    ASSERT_EQ(table.GetRadius(18, 25, radius), 1) << "widths between rows take the next wider row";
    EXPECT_EQ(radius, 15);
    ASSERT_EQ(table.GetRadius(80, 90, radius), 1);
    EXPECT_EQ(radius, 20);
    EXPECT_EQ(CKsRoadJckData().GetRadius(10, 10, radius), 0);
}

TEST(JckData, MalformedFilesAreSkippedLineByLineOrRefusedWhole) {
    TempFolder dir;
    CKsRoadJckData table;
    table.ResumeData();
    const auto defaults = rows(table);
    for (const std::string& bad :
         {std::string("[交叉口半径]\n"), std::string("30=15\n"), std::string("[交叉口半径]\n宽=1\n-5=1\n0=2\n"),
          std::string("\x00\xFF\xFE garbage", 12), std::string("[其他]\n10=10\n")}) {
        writeBytes(dir / "bad.ss", bad);
        EXPECT_EQ(table.ReadFromFile(wide(dir / "bad.ss")), 0);
        EXPECT_EQ(rows(table), defaults) << "a refused file leaves the table";
        EXPECT_EQ(readBytes(dir / "bad.ss"), bad);
    }
    EXPECT_EQ(table.ReadFromFile(wide(dir / "missing.ss")), 0);

    writeBytes(dir / "partly.ss", "[交叉口半径]\n20=x,12,99\n宽=5\n10=\n20=1,1\n");
    ASSERT_EQ(table.ReadFromFile(wide(dir / "partly.ss")), 1);
    EXPECT_EQ(rows(table), (std::vector<std::vector<double>>{{10, 0}, {20, 0, 12}}))
        << "unreadable cells are 0, extra cells go, lines without a width and repeated widths are skipped";

    // A table file kept in GBK reads the same, and is written back in GBK.
    std::string gbk;
    ASSERT_TRUE(fileutil::EncodeText(fileutil::DecodeText(kTable).text, fileutil::Encoding::Gbk, gbk));
    writeBytes(dir / "道路交叉口参数.ini", gbk);
    const std::wstring path = fileutil::PathText(dir / "道路交叉口参数.ini");
    ASSERT_EQ(table.ReadFromFile(path), 1);
    EXPECT_EQ(rows(table).size(), 3u);
    ASSERT_EQ(table.WriteToFile(path), 1);
    EXPECT_EQ(fileutil::DecodeText(readBytes(dir / "道路交叉口参数.ini")).encoding, fileutil::Encoding::Gbk);
}

TEST(JckData, TheDefaultTableFollowsTheNarrowerRoad) {
    CKsRoadJckData table;
    table.ResumeData();
    std::vector<double> widths;
    table.GetLKArr(widths);
    EXPECT_EQ(widths, (std::vector<double>{12, 16, 20, 24, 30, 40, 50, 60}));
    std::vector<double> radii;
    ASSERT_EQ(table.GetData(60, radii), 1);
    EXPECT_EQ(radii, (std::vector<double>{10, 10, 15, 15, 20, 20, 25, 25}));
    ASSERT_EQ(table.GetData(12, radii), 1);
    EXPECT_EQ(radii, (std::vector<double>{10}));
}
