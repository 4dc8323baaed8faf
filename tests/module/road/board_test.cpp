// The board sub-dialogs in a host that plays their host's part (CRoadBoardSet): the section lists of
// the board-defaults file, the widths and their totals, mirroring, the red-line width spread, the
// description, and what they write into the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/ini_file.h"
#include "addon_folders.h"
#include "dialog_testing.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/resources/resource.h"
#include "module/road/board/board_set.h"

using namespace host::ui;
using host::testing::answerMessageBox;
using host::testing::messageBoxTexts;
namespace fs = std::filesystem;

namespace {

using Texts = std::vector<std::wstring>;

// A small board-defaults file: comments and sections as the planners keep them.
constexpr const char* kIni =
    "; 道路断面参数\n"
    "[一板块道路]\n"
    "DEFAULT=16(0+3+10+3+0)\n"
    "12(0+2.5+7+2.5+0)=1\n"
    "16(0+3+10+3+0)=2\n"
    "; 次干路\n"
    "30(0+7+16+7+0)=3\n"
    "\n"
    "[二板块道路]\n"
    "DEFAULT=40(0+5+14+2+14+5+0)\n"
    "24(0+3+8+2+8+3+0)=1\n"
    "40(0+5+14+2+14+5+0)=2\n"
    "\n"
    "[三板块道路]\n"
    "30(0+3+3.5+1.5+14+1.5+3.5+3+0)=1\n"
    "40(0+5+5+2.5+15+2.5+5+5+0);三幅路=2\n"
    "\n"
    "[四板块道路]\n"
    "DEFAULT=60(0+6.5+6+3+10.5+8+10.5+3+6+6.5+0)\n"
    "50(0+5+4.5+2+10.5+6+10.5+2+4.5+5+0)=1\n"
    "60(0+6.5+6+3+10.5+8+10.5+3+6+6.5+0)=2\n";

class BoardTest : public ::testing::Test {
protected:
    BoardTest() {
        EXPECT_FALSE(planbase::AddonRoot().empty());  // seeded now, so the test may change the files
        EXPECT_TRUE(frame_.create(L"Window", L"道路绘制", WS_POPUP | WS_VISIBLE, {100, 100, 500, 500}, nullptr, 0));
    }

    fs::path iniFile() const { return folders_.root() / "config" / "RoadBoard.ini"; }
    void writeIni(const std::string& bytes = kIni) { addontest::writeBytes(iniFile(), bytes); }
    std::wstring ini(const wchar_t* section, const wchar_t* key) const {
        return fileutil::CIniFile(fileutil::PathText(iniFile()), false).GetValue(section, key);
    }
    Texts iniKeys(const wchar_t* section) const {
        Texts keys, values;
        fileutil::CIniFile(fileutil::PathText(iniFile()), false).GetValue(section, keys, values);
        return keys;
    }

    // The host's part: the four made in its frame, the one of the index shown.
    CRoadBoard& open(int boardIndex) {
        EXPECT_TRUE(boards_.Create(&frame_));
        EXPECT_TRUE(boards_.Switch(boardIndex));
        return *boards_.Current();
    }
    static CWnd& field(CRoadBoard& b, int i) { return *b.dlgItem(IDC_BK_FIELD0 + i); }
    static Texts fields(CRoadBoard& b) {
        Texts out;
        for (int id = IDC_BK_FIELD0; b.dlgItem(id); ++id) out.push_back(b.dlgItemText(id));
        return out;
    }
    static CComboBox& list(CRoadBoard& b) { return *b.dlgItemAs<CComboBox>(IDC_BK_SECTION); }
    static std::wstring selected(CRoadBoard& b) { return list(b).curSel() < 0 ? L"" : list(b).lbText(list(b).curSel()); }

    DesktopGuard guard_;
    host::testing::HostSession host_;
    addontest::AddonFolders folders_;
    CWnd frame_;
    CRoadBoardSet boards_;
};

}  // namespace

TEST_F(BoardTest, TheHostMakesTheFourAndShowsTheOneOfTheBoardIndexWithItsDefaultEntry) {
    writeIni();
    CRoadBoard& three = open(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(boards_.Board(i)->isVisible(), i == 2) << i;
    EXPECT_EQ(three.windowRect().width(), three.mapDialogRect({0, 0, 166, 127}).width());
    EXPECT_EQ(selected(three), L"30(0+3+3.5+1.5+14+1.5+3.5+3+0)") << "a section without DEFAULT opens with its first entry";
    user::pick(list(three), 1);
    EXPECT_EQ(fields(three), (Texts{L"0", L"5", L"5", L"2.5", L"15", L"2.5", L"5", L"5", L"0"}));
    EXPECT_EQ(three.dlgItemText(IDC_BK_DESC), L"三幅路");
    EXPECT_EQ(three.GetSectionNo(), L"2");

    ASSERT_TRUE(boards_.Switch(1));
    CRoadBoard& two = *boards_.Current();
    EXPECT_FALSE(three.isVisible());
    EXPECT_EQ(list(two).items(), (Texts{L"24(0+3+8+2+8+3+0)", L"40(0+5+14+2+14+5+0)"}));
    EXPECT_EQ(selected(two), L"40(0+5+14+2+14+5+0)");
    EXPECT_EQ(fields(two), (Texts{L"0", L"5", L"14", L"2", L"14", L"5", L"0"}));
    EXPECT_EQ(two.dlgItemText(IDC_BK_REDWIDTH), L"40.0");
    EXPECT_EQ(two.dlgItemText(IDC_BK_TOTAL), L"40.0");
    EXPECT_EQ(two.GetSectionNo(), L"2");

    EXPECT_FALSE(boards_.Switch(4));
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(boards_.Board(i)->isVisible()) << "nothing shown for a board index out of range";
}

TEST_F(BoardTest, ADefaultThatNamesNoEntryOpensTheFirstAndTheMillimetreSectionsServeSmallDimlfac) {
    writeIni(std::string(kIni) + "\n[一板块道路(毫米)]\nDEFAULT=99(0+1+1+1+0)\n12000(0+2500+7000+2500+0)=7\n");
    host_.db().variables().set(L"DIMLFAC", 0.001);
    CRoadBoard& one = open(0);
    EXPECT_EQ(one.strIniSection, L"一板块道路(毫米)");
    EXPECT_EQ(selected(one), L"12000(0+2500+7000+2500+0)");
    EXPECT_EQ(one.dlgItemText(IDC_BK_REDWIDTH), L"12000.0");
    EXPECT_EQ(one.dlgItemText(IDC_BK_TOTAL), L"") << "the one-board layout shows only its red-line width";
}

TEST_F(BoardTest, TypedWidthsFoldAndAddUpAndALeftFieldIsMirroredToItsPartner) {
    writeIni();
    CRoadBoard& four = open(3);
    user::typeInto(field(four, 1), L"2+1.5");  // 人行道 左
    EXPECT_EQ(four.dlgItemText(IDC_BK_FIELD9), L"2+1.5") << "copied to 人行道 右";
    user::typeInto(field(four, 5), L"-9");  // 隔离带 中
    EXPECT_EQ(four.dlgItemText(IDC_BK_REDWIDTH), L"55.0") << "0 + 3.5 + 6 + 3 + 10.5 + 9 + 10.5 + 3 + 6 + 3.5 + 0";

    user::typeInto(field(four, 9), L"4");  // a different right value stays ...
    EXPECT_EQ(four.dlgItemText(IDC_BK_FIELD1), L"2+1.5");
    EXPECT_EQ(four.dlgItemText(IDC_BK_FIELD9), L"4");
    user::focus(field(four, 0));
    user::focus(field(four, 9));  // ... until the focus enters it again while the two differ
    EXPECT_EQ(four.dlgItemText(IDC_BK_FIELD9), L"2+1.5");

    four.CollectWidths();
    EXPECT_EQ(four.dLeftWalk, 3.5);
    EXPECT_EQ(four.dRightWalk, 3.5);
    EXPECT_EQ(four.dMidSep, 9);
    EXPECT_EQ(four.GetSectionString(), L"0+3.5+6+3+10.5+9+10.5+3+6+3.5+0");
}

TEST_F(BoardTest, AFourBoardSectionIsSavedAsItsKeyWithTheDescriptionAndMadeDefault) {
    // The file as a planner's editor left it: GBK, comments, CRLF.
    std::string gbk;
    ASSERT_TRUE(fileutil::EncodeText(fileutil::FromUtf8(kIni), fileutil::Encoding::Gbk, gbk));
    std::string crlf;
    for (char c : gbk) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeIni(crlf);
    CRoadBoard& four = open(3);
    const wchar_t* typed[] = {L"2.5", L"4.5", L"3.5", L"2", L"7.5", L"2", L"7.5", L"2", L"3.5", L"4.5", L"2.5"};
    for (int i = 0; i <= 10; ++i) user::typeInto(field(four, i), typed[i]);  // each right field after its left one
    EXPECT_EQ(fields(four), (Texts{L"2.5", L"4.5", L"3.5", L"2", L"7.5", L"2", L"7.5", L"2", L"3.5", L"4.5", L"2.5"}));
    user::typeInto(field(four, 0), L"3");
    EXPECT_EQ(four.dlgItemText(IDC_BK_FIELD10), L"3") << "the left field changed: its partner follows";
    user::typeInto(field(four, 10), L"2.5");

    four.SetSectionDesc(L"四幅路 6车道");
    four.SaveSectionToIni();
    const std::wstring key = L"42.5(3+4.5+3.5+2+7.5+2+7.5+2+3.5+4.5+2.5);四幅路 6车道";
    EXPECT_EQ(iniKeys(L"四板块道路"), (Texts{L"DEFAULT", L"50(0+5+4.5+2+10.5+6+10.5+2+4.5+5+0)", L"60(0+6.5+6+3+10.5+8+10.5+3+6+6.5+0)", key}));
    EXPECT_EQ(ini(L"四板块道路", L"DEFAULT"), key);
    EXPECT_EQ(ini(L"四板块道路", key.c_str()), L"") << "a new section has no number yet";

    const std::string bytes = addontest::readBytes(iniFile());
    EXPECT_EQ(bytes.rfind("; ", 0), 0u) << "the comments stay";
    EXPECT_EQ(fileutil::DecodeText(bytes).encoding, fileutil::Encoding::Gbk) << "still GBK";
    std::string header;
    ASSERT_TRUE(fileutil::EncodeText(L"\r\n[二板块道路]\r\n", fileutil::Encoding::Gbk, header));
    EXPECT_NE(bytes.find(header), std::string::npos) << "untouched lines keep their endings";

    four.SaveSectionToIni();  // the same key again: not added twice
    EXPECT_EQ(iniKeys(L"四板块道路").size(), 4u);
}

TEST_F(BoardTest, ThePlainEditionKeepsNoDescriptionInItsKeys) {
    writeIni();
    addontest::writeBytes(folders_.root() / "config" / "RoadBaseSettings.ini", "[ROADBASE]\nVersion=云岫版\n");
    CRoadBoard& one = open(0);
    user::pick(list(one), 2);
    one.SetSectionDesc(L"次干路");
    one.SaveSectionToIni();
    EXPECT_EQ(ini(L"一板块道路", L"DEFAULT"), L"30(0+7+16+7+0)");
    EXPECT_EQ(iniKeys(L"一板块道路").size(), 4u) << "the key was there already";
}

TEST_F(BoardTest, AStoredSectionStringIsShownAndItsNormalFormListed) {
    writeIni();
    CRoadBoard& one = open(0);
    user::typeInto(field(one, 0), L"2");
    one.ApplySectionString(L"3+16+3(2+2)");
    EXPECT_EQ(fields(one), (Texts{L"2", L"3", L"16", L"3", L"2"})) << "the green belts keep their texts";
    EXPECT_EQ(selected(one), L"22(3+16+3)") << "added to the filled list";
    EXPECT_EQ(list(one).count(), 4);
    EXPECT_EQ(one.dlgItemText(IDC_BK_REDWIDTH), L"26.0");

    ROADPARAM road;
    road.strSection = L"0+3.5+13+3.5+0";
    road.strSectionDesc = L"支路";
    boards_.ShowRoad(road);
    EXPECT_EQ(fields(one), (Texts{L"0", L"3.5", L"13", L"3.5", L"0"}));
    EXPECT_EQ(selected(one), L"20(0+3.5+13+3.5+0)");
    EXPECT_EQ(one.dlgItemText(IDC_BK_DESC), L"支路");

    ROADPARAM read;
    read.dLeftNonMotor = read.dMidSep = 9;
    boards_.ReadRoad(read);
    EXPECT_EQ(read.dLeftMotor, 6.5);
    EXPECT_EQ(read.dRightMotor, 6.5);
    EXPECT_EQ(read.dLeftWalk, 3.5);
    EXPECT_EQ(read.dRightWalk, 3.5);
    EXPECT_EQ(read.dLeftGreen, 0);
    EXPECT_EQ(read.dLeftNonMotor, 0) << "a width the layout has no field for";
    EXPECT_EQ(read.dMidSep, 0);
    EXPECT_EQ(read.strSection, L"0+3.5+13+3.5+0");
    EXPECT_EQ(read.strSectionDesc, L"支路");

    // An empty list is filled from the file first; a string that is one of its keys selects it.
    CRoadBoard& two = *boards_.Board(1);
    two.ApplySectionString(L"5+14+2+14+5");
    EXPECT_EQ(list(two).items(), (Texts{L"24(0+3+8+2+8+3+0)", L"40(0+5+14+2+14+5+0)", L"40(5+14+2+14+5)"}))
        << "the short form normalises to a string of its own";
    two.ApplySectionString(L"0+5+14+2+14+5+0");
    EXPECT_EQ(selected(two), L"40(0+5+14+2+14+5+0)") << "appended again: the list was filled before this call";
    EXPECT_EQ(list(two).count(), 4);
}

TEST_F(BoardTest, ANewRedLineWidthIsSpreadOverTheSidewalksAndCarriagewaysOrRefused) {
    writeIni();
    CRoadBoard& four = open(3);
    // 4 + 2 + 1 + 10 + 2 + 8 + 1 + 2 + 10 = 40 without green belts.
    const wchar_t* widths[] = {L"0", L"4", L"2", L"1", L"10", L"2", L"8", L"1", L"2", L"10", L"0"};
    for (int i = 0; i <= 10; ++i) user::typeInto(field(four, i), widths[i]);
    const auto redLine = [&](const wchar_t* typed) {
        desktop().onNextModal([&](CWnd& dlg) {
            EXPECT_EQ(dlg.text(), L"输入红线宽度");
            user::typeInto(*dlg.dlgItem(IDC_REDWIDTH_EDIT), typed);
            user::pressKey(VK_RETURN);
        });
        user::click(*four.dlgItem(IDC_BK_INPUTRED));
    };
    redLine(L"30");
    // d = -10, h = 5: left walk 4 - 5·4/14, left motor 10 - 5·10/14, right walk 10 - 5·10/18; the
    // right motor lane what is left of 30.
    EXPECT_EQ(fields(four), (Texts{L"0", L"2.6", L"2", L"1", L"6.4", L"2", L"5.8", L"1", L"2", L"7.2", L"0"}));
    four.CollectWidths();
    EXPECT_NEAR(four.dLeftMotor + four.dRightMotor + four.dLeftNonMotor + four.dRightNonMotor + four.dLeftWalk + four.dRightWalk +
                    four.dLeftSep + four.dMidSep + four.dRightSep,
                30, 0.05);

    answerMessageBox();
    redLine(L"8");
    EXPECT_EQ(messageBoxTexts(), (Texts{L"输入的值不合法,请重新输入!"}));
    EXPECT_EQ(four.dlgItemText(IDC_BK_FIELD1), L"2.6") << "nothing changed";

    desktop().onNextModal([](CWnd& dlg) { user::click(*dlg.dlgItem(IDCANCEL)); });
    user::click(*four.dlgItem(IDC_BK_INPUTRED));
    EXPECT_EQ(four.dlgItemText(IDC_BK_FIELD4), L"6.4");
}

TEST_F(BoardTest, ASideWithoutSidewalkOrMotorLaneSharesItsHalfEqually) {
    writeIni();
    CRoadBoard& two = open(1);
    const wchar_t* widths[] = {L"0", L"0", L"0", L"2", L"10", L"3", L"0"};  // no left side: 15 in all
    for (int i = 0; i <= 6; ++i) user::typeInto(field(two, i), widths[i]);
    desktop().onNextModal([](CWnd& dlg) {
        user::typeInto(*dlg.dlgItem(IDC_REDWIDTH_EDIT), L"21");
        user::pressKey(VK_RETURN);
    });
    user::click(*two.dlgItem(IDC_BK_INPUTRED));
    // h = 3: the left sidewalk and motor lane take 1.5 each; the right sidewalk 3·3/13.
    EXPECT_EQ(fields(two), (Texts{L"0", L"1.5", L"1.5", L"2", L"12.3", L"3.7", L"0"}));
    EXPECT_EQ(two.dlgItemText(IDC_BK_REDWIDTH), L"21.0");
}

TEST_F(BoardTest, LeavingABoardSetsEveryLayoutsDefaultToTheEntryNearestItsRedLineWidth) {
    writeIni();
    CRoadBoard& one = open(0);
    user::pick(list(one), 2);  // 30(0+7+16+7+0)
    ASSERT_TRUE(boards_.Switch(3));
    EXPECT_EQ(ini(L"一板块道路", L"DEFAULT"), L"30(0+7+16+7+0)");
    EXPECT_EQ(ini(L"二板块道路", L"DEFAULT"), L"24(0+3+8+2+8+3+0)") << "24 is nearer 30 than 40";
    EXPECT_EQ(ini(L"三板块道路", L"DEFAULT"), L"30(0+3+3.5+1.5+14+1.5+3.5+3+0)") << "a DEFAULT is added where there was none";
    EXPECT_EQ(ini(L"四板块道路", L"DEFAULT"), L"50(0+5+4.5+2+10.5+6+10.5+2+4.5+5+0)");
    EXPECT_EQ(iniKeys(L"三板块道路").back(), L"DEFAULT");
    EXPECT_EQ(selected(*boards_.Current()), L"50(0+5+4.5+2+10.5+6+10.5+2+4.5+5+0)") << "the new board opens with it";

    const std::string before = addontest::readBytes(iniFile());
    ASSERT_TRUE(boards_.Switch(3));  // the four-board entry 50: nearest 50, 40, 40, 50
    EXPECT_EQ(ini(L"二板块道路", L"DEFAULT"), L"40(0+5+14+2+14+5+0)");
    EXPECT_EQ(ini(L"一板块道路", L"DEFAULT"), L"30(0+7+16+7+0)");
    EXPECT_NE(addontest::readBytes(iniFile()), before);
}

TEST_F(BoardTest, TheDescriptionIsEditedByDoubleClickAndTheControlsCanBeLocked) {
    writeIni();
    CRoadBoard& three = open(2);
    desktop().onNextModal([](CWnd& dlg) {
        EXPECT_EQ(dlg.text(), L"道路描述");
        EXPECT_EQ(dlg.dlgItem(IDC_ROADHDMDESC_EDIT)->text(), L"");
        user::typeInto(*dlg.dlgItem(IDC_ROADHDMDESC_EDIT), L"三幅路; 人非分离");
        user::click(*dlg.dlgItem(IDOK));
    });
    user::doubleClick(*three.dlgItem(IDC_BK_DESC));
    EXPECT_EQ(three.dlgItemText(IDC_BK_DESC), L"三幅路; 人非分离");
    three.CollectWidths();
    EXPECT_EQ(three.GetSectionDesc(), L"三幅路; 人非分离");

    three.EnableControls(FALSE);
    EXPECT_FALSE(list(three).isEnabled());
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(field(three, i).isEnabled()) << i;
    EXPECT_TRUE(three.dlgItem(IDC_BK_INPUTRED)->isEnabled());
    three.EnableControls(TRUE);
    EXPECT_TRUE(field(three, 4).isEnabled());
}

TEST_F(BoardTest, WithoutTheFileEachBoardSaysSoAndKeepsToItself) {
    fs::remove(iniFile());
    for (int i = 0; i < 4; ++i) answerMessageBox();
    CRoadBoard& two = open(1);
    EXPECT_EQ(messageBoxTexts(), Texts(4, L"配置文件读取失败!"));
    EXPECT_EQ(two.strIniFile, L"");
    EXPECT_EQ(list(two).count(), 0);
    user::typeInto(field(two, 2), L"7");
    two.SaveSectionToIni();
    two.SetDefaultsByRedWidth();
    EXPECT_FALSE(fs::exists(iniFile()));
}

// The board-defaults file cannot be written (its folder is gone while the boards are open): the
// planner is told why, the typed widths stay, the file is untouched, and a save once the folder is
// back works.
TEST_F(BoardTest, ASaveThatFailsSaysWhyKeepsTheWidthsAndALaterSaveWorks) {
    writeIni();
    const std::string before = addontest::readBytes(iniFile());
    CRoadBoard& one = open(0);
    user::typeInto(field(one, 2), L"9");
    const fs::path folder = iniFile().parent_path(), away = folder.parent_path() / "config-away";
    fs::rename(folder, away);
    answerMessageBox();
    one.SaveSectionToIni();
    const Texts shown = messageBoxTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(L"板块默认值无法保存：\n", 0), 0u) << fileutil::ToUtf8(shown[0]);
    EXPECT_GT(shown[0].size(), std::wstring(L"板块默认值无法保存：\n").size()) << "the reason follows";
    EXPECT_EQ(one.dlgItemText(IDC_BK_FIELD2), L"9");

    fs::rename(away, folder);
    EXPECT_EQ(addontest::readBytes(iniFile()), before);
    one.SaveSectionToIni();
    EXPECT_EQ(ini(L"一板块道路", L"DEFAULT"), L"15(0+3+9+3+0)");
}
