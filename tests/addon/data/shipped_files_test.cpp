// The shipped files as their readers see them, in a user root seeded from data/.
#include <gtest/gtest.h>

#include <cmath>

#include "addon/fileutil/fileutil.h"
#include "addon/records/road_tables.h"
#include "addon/roadbase/road_base.h"
#include "addon/strutil/strutil.h"
#include "addon_folders.h"
#include "module/records/road_data.h"
#include "module/road/board/board_layout.h"
#include "module/road/board/board_text.h"

using namespace addontest;
namespace fs = std::filesystem;

namespace {

std::vector<std::wstring> split(const std::wstring& text, const wchar_t* separator) {
    std::vector<std::wstring> parts;
    strutil::Str2StrArr(text, parts, separator);
    return parts;
}

const fs::path kShipped = RDUI_SOURCE_DATA_DIR;

}  // namespace

TEST(ShippedFiles, TheRoadDataFileHoldsTheBuiltInTablesAndReadsTheSameInGbk) {
    AddonFolders folders;
    RoadData::RoadClassList classes;
    ASSERT_EQ(RoadData::LoadRoadDataFile(classes), 1);
    ASSERT_EQ(classes.size(), 3u);
    int entries = 0;
    for (std::size_t t = 0; t < classes.size(); ++t) {
        EXPECT_EQ(classes[t].name, roadtables::roadTypes()[t]);
        ASSERT_EQ(classes[t].grades.size(), roadtables::grades(static_cast<int>(t)).size());
        for (std::size_t g = 0; g < classes[t].grades.size(); ++g) {
            const auto& boards = classes[t].grades[g].boards;
            ASSERT_EQ(boards.size(), roadtables::boards(static_cast<int>(t), static_cast<int>(g)).size()) << classes[t].grades[g].name;
            for (std::size_t b = 0; b < boards.size(); ++b, ++entries) {
                const auto* builtIn = roadtables::builtInEntry(static_cast<int>(t), static_cast<int>(g), static_cast<int>(b));
                ASSERT_NE(builtIn, nullptr);
                EXPECT_EQ(RoadData::ToRecordOrder(boards[b].widths), builtIn->widths) << classes[t].grades[g].name << " " << b;
            }
        }
    }
    EXPECT_EQ(entries, 37);

    // The same file as the Windows side kept it, in GBK.
    std::string gbk;
    ASSERT_TRUE(fileutil::EncodeText(fileutil::DecodeText(readBytes(kShipped / "config" / "RoadDesignData.ss")).text,
                                     fileutil::Encoding::Gbk, gbk));
    writeBytes(folders.root() / "config" / "RoadDesignData.ss", gbk);
    RoadData::RoadClassList fromGbk;
    ASSERT_EQ(RoadData::LoadRoadDataFile(fromGbk), 1);
    ASSERT_EQ(fromGbk.size(), classes.size());
    for (std::size_t t = 0; t < classes.size(); ++t) {
        EXPECT_EQ(fromGbk[t].name, classes[t].name);
        for (std::size_t g = 0; g < classes[t].grades.size(); ++g) {
            EXPECT_EQ(fromGbk[t].grades[g].name, classes[t].grades[g].name);
            for (std::size_t b = 0; b < classes[t].grades[g].boards.size(); ++b) {
                EXPECT_EQ(fromGbk[t].grades[g].boards[b].name, classes[t].grades[g].boards[b].name);
                EXPECT_EQ(fromGbk[t].grades[g].boards[b].widths, classes[t].grades[g].boards[b].widths);
            }
        }
    }
}

TEST(ShippedFiles, AMalformedRoadDataFileYieldsNoClassesAndIsKept) {
    AddonFolders folders;
    const std::string garbage("\xFF\xFE\x00\xD8$\x00\n\x00#\x00:\x00", 12);
    writeBytes(folders.root() / "config" / "RoadDesignData.ss", garbage);
    RoadData::RoadClassList classes{{L"旧", {}}};
    EXPECT_EQ(RoadData::LoadRoadDataFile(classes), 0);
    EXPECT_EQ(readBytes(folders.root() / "config" / "RoadDesignData.ss"), garbage);
}

TEST(ShippedFiles, TheBoardDefaultsHaveEightSectionsWhoseEntriesAddUp) {
    AddonFolders folders;
    std::wstring path;
    ASSERT_EQ(GetRoadBoardFile(path), 1);
    const fileutil::CIniFile ini(path, true);
    const std::pair<const wchar_t*, std::size_t> layouts[] = {
        {L"一板块道路", 5}, {L"二板块道路", 7}, {L"三板块道路", 9}, {L"四板块道路", 11}};
    for (const auto& [name, count] : layouts) {
        for (const bool mm : {false, true}) {
            const std::wstring section = std::wstring(name) + (mm ? L"(毫米)" : L"");
            SCOPED_TRACE(fileutil::ToUtf8(section));
            std::vector<std::wstring> keys, values;
            ASSERT_TRUE(ini.GetValue(section, keys, values));
            const std::wstring def = ini.GetValue(section, L"DEFAULT");
            EXPECT_NE(std::find(keys.begin() + 1, keys.end(), def), keys.end()) << "DEFAULT names an entry";
            for (std::size_t i = 1; i < keys.size(); ++i) {
                const std::wstring& key = keys[i];
                const std::size_t open = key.find(L'(');
                ASSERT_NE(open, std::wstring::npos);
                const auto widths = split(key.substr(open + 1, key.find(L')') - open - 1), L"+");
                EXPECT_EQ(widths.size(), count) << fileutil::ToUtf8(key);
                double sum = 0;
                for (const auto& w : widths) sum += strutil::ParseNumber(w).value_or(-1e9);
                EXPECT_DOUBLE_EQ(sum, *strutil::ParseNumber(key.substr(0, open))) << fileutil::ToUtf8(key);
                if (mm) {
                    std::vector<std::wstring> metreKeys, metreValues;
                    ini.GetValue(name, metreKeys, metreValues);
                    const std::wstring& metreKey = metreKeys.at(i);
                    EXPECT_DOUBLE_EQ(*strutil::ParseNumber(key.substr(0, open)),
                                     *strutil::ParseNumber(metreKey.substr(0, metreKey.find(L'('))) * 1000);
                }
            }
        }
    }
}

TEST(ShippedFiles, EveryBoardEntryOfTheRoadDataFileIsABoardSection) {
    AddonFolders folders;
    RoadData::RoadClassList classes;
    ASSERT_EQ(RoadData::LoadRoadDataFile(classes), 1);
    std::wstring path;
    ASSERT_EQ(GetRoadBoardFile(path), 1);
    const fileutil::CIniFile ini(path, true);
    std::size_t entries = 0;
    for (const auto& roadClass : classes)
        for (const auto& grade : roadClass.grades)
            for (std::size_t b = 0; b < grade.boards.size(); ++b) {
                // The entry's widths in the layout of its board index, green belts of 0 at both ends.
                ROADPARAM road;
                road.nBoard = static_cast<std::uint16_t>(b);
                roadtables::setWidths(road, RoadData::ToRecordOrder(grade.boards[b].widths));
                const std::wstring widths = vela_dl_SectionText(road);
                for (const bool mm : {false, true}) {
                    const std::wstring section = board::LayoutOf(static_cast<int>(b)).sectionFor(mm ? 0.001 : 1.0);
                    std::vector<std::wstring> keys, values;
                    ini.GetValue(section, keys, values);
                    const auto found = std::find_if(keys.begin(), keys.end(), [&](const std::wstring& key) {
                        const auto parts = split(board::WidthList(key), L"+");
                        const auto expected = split(widths, L"+");
                        if (parts.size() != expected.size()) return false;
                        for (std::size_t i = 0; i < parts.size(); ++i)
                            if (*strutil::ParseNumber(parts[i]) != *strutil::ParseNumber(expected[i]) * (mm ? 1000 : 1)) return false;
                        return true;
                    });
                    EXPECT_NE(found, keys.end()) << fileutil::ToUtf8(grade.name + L" " + grade.boards[b].name + L" " + section);
                }
                ++entries;
            }
    EXPECT_EQ(entries, 37u);
}

TEST(ShippedFiles, RoadAttributesOfferTheirDefaultsAndAWidthPerClass) {
    AddonFolders folders;
    std::wstring path;
    ASSERT_EQ(GetRoadAttributeFile(path), 1);
    const fileutil::CIniFile ini(path, true);
    for (const wchar_t* section : {L"QS_TYPE", L"QS_DLBK", L"QS_SSQK"}) {
        const auto entries = split(ini.GetValue(section, L"ENUM"), L";");
        EXPECT_GE(entries.size(), 3u);
        EXPECT_NE(std::find(entries.begin(), entries.end(), ini.GetValue(section, L"DEFAULT")), entries.end());
    }
    EXPECT_EQ(split(ini.GetValue(L"QS_DLBK", L"ENUM"), L";"),
              (std::vector<std::wstring>{L"一块板型", L"二块板型", L"三块板型", L"四块板型"}));
    EXPECT_EQ(split(ini.GetValue(L"QS_TYPE", L"WIDTH"), L";").size(), split(ini.GetValue(L"QS_TYPE", L"ENUM"), L";").size());
    EXPECT_EQ(GetRoadTypeIndex(60), 0);
    EXPECT_EQ(GetRoadTypeIndex(16), 3);
}

TEST(ShippedFiles, TheStandardsFilesAndTheCrossingTables) {
    AddonFolders folders;
    std::wstring path;
    ASSERT_EQ(CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路扩展数据.ini", CVelaDataSet::VGetStandardName(), 1), 1);
    const fileutil::CIniFile attrs(path, true);
    std::vector<std::wstring> names, descs;
    ASSERT_TRUE(attrs.GetValue(L"道路扩展数据", names, descs));
    EXPECT_GE(names.size(), 3u);
    for (const wchar_t* section : {L"DEFAULT", L"ENUM"}) {
        std::vector<std::wstring> keys, values;
        attrs.GetValue(section, keys, values);
        for (const auto& k : keys) EXPECT_NE(std::find(names.begin(), names.end(), k), names.end()) << fileutil::ToUtf8(k);
    }
    for (const auto& name : names) {
        const auto allowed = split(attrs.GetValue(L"ENUM", name), L";");
        const std::wstring def = attrs.GetValue(L"DEFAULT", name);
        if (!allowed.empty() && !def.empty()) {
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), def), allowed.end());
        }
    }

    ASSERT_EQ(CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路半径推算.ini", L"", 1), 1);
    const fileutil::CIniFile radius(path, true);
    for (const wchar_t* key : {L"小于90度", L"大于90度"}) {
        const auto parts = split(radius.GetValue(L"config", key), L",");
        ASSERT_EQ(parts.size(), 4u);
        for (const auto& p : parts) EXPECT_TRUE(strutil::ParseNumber(p).has_value());
    }

    CKsRoadJckData defaults;
    defaults.ResumeData();
    std::vector<double> expectedWidths;
    defaults.GetLKArr(expectedWidths);
    ASSERT_EQ(CVelaDataSet::VGetGStandardOneFilePath(path, L"参数配置\\", L"道路交叉口参数.ini", L"", 1), 1);
    for (const std::wstring& file : {path, KS_PATH::VGetCommonKESTAPath() + L"config\\jckdata.ss"}) {
        CKsRoadJckData table;
        ASSERT_EQ(table.ReadFromFile(file), 1) << fileutil::ToUtf8(file);
        std::vector<double> widths;
        table.GetLKArr(widths);
        EXPECT_EQ(widths, expectedWidths);
        for (double w : widths) {
            std::vector<double> a, b;
            table.GetData(w, a);
            defaults.GetData(w, b);
            EXPECT_EQ(a, b) << w;
        }
    }
}

TEST(ShippedFiles, TheHelpFileHasAnAnchorPerKeyword) {
    AddonFolders folders;
    std::wstring path;
    ASSERT_EQ(CKsSetting::GetHelpFile(path), 1);
    const std::string html = readBytes(fileutil::NativePath(path));
    for (const char* keyword : {"道路绘制", "道路喇叭口", "道路车港", "道路停车场", "道路环岛", "道路回车场"})
        EXPECT_NE(html.find(std::string("id=\"") + keyword + "\""), std::string::npos) << keyword;
    EXPECT_TRUE(fs::exists(folders.root() / "system" / "RoadBk1.bmp"));
    EXPECT_TRUE(fs::exists(folders.root() / "system" / "环岛.bmp"));
}

TEST(ShippedFiles, WritesGoToTheUsersCopyNeverToTheShippedFolder) {
    const std::string before = readBytes(kShipped / "config" / "RoadBoard.ini");
    AddonFolders folders;
    std::wstring path;
    ASSERT_EQ(GetRoadBoardFile(path), 1);
    ASSERT_TRUE(fileutil::CIniFile(path, true).SetValue(L"一板块道路", L"DEFAULT", L"12(0+2.5+7+2.5+0)"));
    SetDrawFgd(0);
    EXPECT_EQ(readBytes(kShipped / "config" / "RoadBoard.ini"), before);
    EXPECT_FALSE(fs::exists(kShipped / "config" / "RoadBaseSettings.ini"));
    EXPECT_NE(readBytes(folders.root() / "config" / "RoadBoard.ini"), before);
}
