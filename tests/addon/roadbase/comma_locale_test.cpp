// A host process whose locale writes numbers with a decimal comma (de_DE): every file we write and
// read keeps its decimal point, and what is written reads back as the same number.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "addon/roadbase/jck_data.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon_folders.h"
#include "host/db/database.h"
#include "host/dxf/dxf.h"
#include "host_session.h"

namespace {

class CommaLocale : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale (the locales package makes it)";
        old_ = std::locale::global(std::locale("de_DE.UTF-8"));
        ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        std::locale::global(old_);
    }

private:
    std::locale old_;
};

TEST_F(CommaLocale, NumbersInTextsAndFilesKeepTheirPoint) {
    host::testing::HostSession session;
    addontest::AddonFolders folders;
    EXPECT_EQ(strutil::FormatExact(2.5), L"2.5");
    EXPECT_EQ(strutil::ParseNumber(L"2.5"), 2.5);

    SetTwoYqjRadius(1.25);
    EXPECT_EQ(GetTwoYqjRadius(), 1.25);

    CKsRoadJckData table;
    table.ResumeData();
    ASSERT_TRUE(table.InsertLK(33.5));
    const std::wstring jck = fileutil::PathText(folders.temp() / "jckdata.ss");
    ASSERT_TRUE(table.WriteToFile(jck));
    CKsRoadJckData read;
    ASSERT_TRUE(read.ReadFromFile(jck));
    std::vector<double> radii;
    EXPECT_TRUE(read.GetData(33.5, radii));

    ROADPARAM road;
    road.dLeftMotor = 3.75;
    ROADPARAM back;
    ASSERT_TRUE(vela_dl_getRdData(vela_dl_RoadDataText(road), back));
    EXPECT_EQ(back.dLeftMotor, 3.75);

    host::Database db;
    db.addEntity(host::Entity(host::Line{{0.5, 1.25, 0}, {10.75, 0, 0}}));
    const host::dxf::WriteResult written = host::dxf::writeDrawingToString(db);
    ASSERT_TRUE(written) << written.error;
    EXPECT_NE(written.text.find("10.75"), std::string::npos);
    const host::dxf::ReadResult again = host::dxf::readDrawingFromMemory(written.text);
    ASSERT_TRUE(again) << again.error;
    double x = 0;
    again.database->forEachEntity([&](const host::Entity& e) { x = e.geometry.get<host::Line>().end.x; });
    EXPECT_EQ(x, 10.75);
}

}  // namespace
