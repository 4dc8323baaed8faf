// The road design panel "道路设计参数", driven as the planner does: lists picked, widths typed, switches
// clicked, groups folded; checked in what the controls show, the record handed to the command and
// the "ROADPARAM" the drawing keeps, with and without the road data file and at two DIMLFACs.
#include <gtest/gtest.h>

#include <memory>

#include "addon/velabase/dat.h"
#include "module/crossing/jck_data_set_dlg.h"
#include "module/frame/module_resources.h"
#include "module/road/road_design_dlg.h"
#include "road_design_fixture.h"

using namespace host::ui;
using host::testing::answerMessageBox;
using host::testing::messageBoxTexts;
using roadtest::Texts;

namespace {

class RoadDesignDlgTest : public roadtest::RoadDialogTest {
protected:
    // Opens the panel as the road command does.
    CRoadDesignDlg& open() {
        // The panel is created modeless on the fixture's parent, as the road command creates it.
        // lastError is streamed into the message to explain a failed creation.
        panel_ = std::make_unique<CRoadDesignDlg>(&parent_);
        EXPECT_TRUE(host::testing::createPanel(*panel_, &parent_)) << panel_->lastError();
        return *panel_;
    }
    // Destroying the panel is what writes its record to the drawing, so tests call close before
    // they read what was stored.
    void close() { panel_.reset(); }
    // The corner and crossing group is folded at opening; its title row unfolds it.
    static void unfoldCorner(CRoadDesignDlg& panel) {
        // The title row is clicked at (20,3). Each click toggles the fold, so it is clicked only
        // when the group is folded, and the ASSERT stops the test if the group did not open.
        if (!panel.dlgItem(IDC_ROAD_CMB_CORNERTYPE)->isVisible()) user::click(*panel.dlgItem(IDC_ROAD_GROUP_CORNER), {20, 3});
        ASSERT_TRUE(panel.dlgItem(IDC_ROAD_CMB_CORNERTYPE)->isVisible());
    }
    static ROADPARAM handed(CRoadDesignDlg& panel) {
        ROADPARAM r;
        // GetRoadParam reads the controls, so it can raise the "not a number" message, as the
        // refusal test shows.
        panel.GetRoadParam(&r);
        return r;
    }

    std::unique_ptr<CRoadDesignDlg> panel_;  // goes first: closing writes to the drawing
};

}  // namespace

TEST_F(RoadDesignDlgTest, ANewDrawingWithoutTheDataFileOpensWithTheCityDefaultsAndHoldsThemAtOnce) {
    removeDataFile();
    const struct {
        double dimlfac;
        Texts widths;
        const wchar_t* redWidth;
        const wchar_t* radius;
    } scales[] = {{1, {L"8", L"8", L"0", L"0", L"7", L"7", L"0", L"0", L"0"}, L"30.000", L"20"},
                  {0.001, {L"8000", L"8000", L"0", L"0", L"7000", L"7000", L"0", L"0", L"0"}, L"30000.000", L"20000"}};
    for (const auto& s : scales) {
        SCOPED_TRACE(s.dimlfac);
        // The record is deleted on each pass, so the 0.001 pass also opens on a drawing that has
        // none.
        vela::dat::DeleteNamedObjDict(records::kRecordDictionary, L"ROADPARAM");  // a drawing without one
        // setDimlfac is called before open, so the panel converts its defaults at the new scale as
        // it opens.
        setDimlfac(s.dimlfac);
        CRoadDesignDlg& panel = open();

        EXPECT_EQ(panel.text(), L"道路设计参数");
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_TERM), L"近期道路");
        EXPECT_EQ(entries(panel, IDC_ROAD_CMB_TYPE), (Texts{L"公路型道路", L"城市型道路", L"居住型道路"}));
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_TYPE), L"城市型道路");
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_GRADE), L"次干路");
        EXPECT_EQ(entries(panel, IDC_ROAD_CMB_BOARD), (Texts{L"一块板型", L"二块板型", L"三块板型", L"四块板型"}));
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_BOARD), L"一块板型");
        EXPECT_EQ(widths(panel), s.widths);
        // With one board, only the two motor lanes and the two sidewalks can be typed.
        EXPECT_EQ(widthsEnabled(panel), (std::vector<bool>{true, true, false, false, true, true, false, false, false}));
        EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), s.redWidth);
        EXPECT_FALSE(enabled(panel, IDC_ROAD_EDIT_REDWIDTH)) << "the total, not the planner's to type";
        EXPECT_FALSE(panel.isDlgButtonChecked(IDC_ROAD_CHECK_REDONLY));

        EXPECT_FALSE(visible(panel, IDC_ROAD_CMB_CORNERTYPE)) << "the corner group opens folded";
        unfoldCorner(panel);
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_CORNERTYPE), L"外尖内圆切,中尖");
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_TURNBASIS), L"缘石半径");
        EXPECT_EQ(text(panel, IDC_ROAD_EDIT_TURNRADIUS), s.radius);
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_CROSSTYPE), L"内圆外切");
        EXPECT_TRUE(panel.isDlgButtonChecked(IDC_ROAD_CHECK_LOOKUP));
        EXPECT_TRUE(enabled(panel, IDC_ROAD_BTN_CROSSTABLE));
        EXPECT_FALSE(enabled(panel, IDC_ROAD_EDIT_CROSSRADIUS));
        EXPECT_FALSE(enabled(panel, IDC_ROAD_CMB_CROSSBASIS));
        EXPECT_EQ(text(panel, IDC_ROAD_EDIT_CORNERMARK), L"JD");
        EXPECT_FALSE(enabled(panel, IDC_ROAD_EDIT_CORNERMARK)) << "corner points are not annotated";

        // The drawing holds the defaults as soon as the panel is open: 25 values, in metres.
        ASSERT_NE(stored(), nullptr);
        EXPECT_EQ(stored()->size(), 25u);
        const ROADPARAM r = storedRecord();
        EXPECT_EQ(r.nTerm, 0);
        EXPECT_EQ(r.nRoadType, 1);
        EXPECT_EQ(r.nGrade, 2);
        EXPECT_EQ(r.nBoard, 0);
        EXPECT_DOUBLE_EQ((*stored())[6].real(), 8) << "dLeftMotor in metres";
        EXPECT_DOUBLE_EQ((*stored())[8].real(), 7) << "dLeftWalk in metres";
        // The red-line offset is stored as 2 m even though no width edit shows it.
        EXPECT_DOUBLE_EQ((*stored())[13].real(), 2) << "dLeftRedExt in metres";
        EXPECT_EQ(r.nCornerType, 11);
        EXPECT_EQ(r.nTurnRadiusType, 1);
        EXPECT_DOUBLE_EQ((*stored())[17].real(), 20) << "dTurnRadius in metres";
        EXPECT_EQ(r.nCrossType, 3);
        EXPECT_EQ(r.nCrossRadiusType, 0);
        // -1 is stored as it is rather than converted: it marks a crossing radius that is looked
        // up.
        EXPECT_EQ((*stored())[20].real(), -1) << "the crossing radius is looked up";
        EXPECT_EQ(r.bMarkCurve, 0);
        EXPECT_STREQ(r.szCornerMark, L"JD");
        close();
    }
}

TEST_F(RoadDesignDlgTest, WithTheDataFileTheListsAndWidthsAreTheFilesAndTheRecordKeepsTheRoadTypeCode) {
    // In the data file, ";" starts a comment, "$" a road class, "@" a grade and "#" a board with
    // its section. The section is listed across the road, sidewalk first.
    writeDataFile(
        "; 只有城市道路的道路数据\n"
        "$城市型道路\n"
        "@主干路\n"
        "#一块板型:4+0+0+10+0+10+0+0+4\n"
        "#三块板型:3+3.5+1.5+7+0+7+1.5+3.5+3\n"
        "@支路\n"
        "#一块板型:2+0+0+5+0+5+0+0+2\n");
    CRoadDesignDlg& panel = open();
    EXPECT_EQ(entries(panel, IDC_ROAD_CMB_TYPE), (Texts{L"城市型道路"}));
    EXPECT_EQ(entries(panel, IDC_ROAD_CMB_GRADE), (Texts{L"主干路", L"支路"}));
    EXPECT_EQ(entries(panel, IDC_ROAD_CMB_BOARD), (Texts{L"一块板型", L"三块板型"}));
    // The file's 4+0+0+10+0+10+0+0+4 shows as 10,10 in the first two edits and 4,4 in the fifth
    // and sixth, for a total of 4+10+10+4 = 28.
    EXPECT_EQ(widths(panel), (Texts{L"10", L"10", L"0", L"0", L"4", L"4", L"0", L"0", L"0"}));
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"28.000");

    user::pick(combo(panel, IDC_ROAD_CMB_BOARD), L"三块板型");
    // The three-board section 3+3.5+1.5+7+0+7+1.5+3.5+3 sums to 30, and only the seventh edit
    // stays disabled.
    EXPECT_EQ(widths(panel), (Texts{L"7", L"7", L"3.5", L"3.5", L"3", L"3", L"0", L"1.5", L"1.5"}));
    EXPECT_EQ(widthsEnabled(panel), (std::vector<bool>{true, true, true, true, true, true, false, true, true}));
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"30.000");
    user::pick(combo(panel, IDC_ROAD_CMB_GRADE), L"支路");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_BOARD), L"一块板型") << "支路 has one board entry: the second is out of its list";
    // 支路's one-board section 2+5+5+2 gives 14.
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"14.000");

    const ROADPARAM r = handed(panel);
    EXPECT_EQ(r.nRoadType, 1) << "the code of 城市型道路, not its place in the file";
    EXPECT_EQ(r.nGrade, 1);
    EXPECT_EQ(r.nBoard, 0);
    close();
    EXPECT_EQ(storedRecord().nRoadType, 1);

    // Opened again, the code finds its class in the file.
    CRoadDesignDlg& again = open();
    EXPECT_EQ(text(again, IDC_ROAD_CMB_TYPE), L"城市型道路");
    EXPECT_EQ(text(again, IDC_ROAD_CMB_GRADE), L"支路");
}

TEST_F(RoadDesignDlgTest, TheShippedDataFileOpensANewDrawingOnItsFirstClass) {
    // The data file is not removed, so the panel opens on the shipped file's first class, grade
    // and board: 7.5 + 7.5 = 15.
    CRoadDesignDlg& panel = open();
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_TYPE), L"公路型道路");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_GRADE), L"高速公路");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_BOARD), L"单幅");
    EXPECT_EQ(widths(panel), (Texts{L"7.5", L"7.5", L"0", L"0", L"0", L"0", L"0", L"0", L"0"}));
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"15.000");
    unfoldCorner(panel);
    EXPECT_EQ(entries(panel, IDC_ROAD_CMB_TURNBASIS), (Texts{L"缘石半径"})) << "no red-line radius on a highway";
    // Opening a drawing without a record stores the first class at once, with its code 0.
    EXPECT_EQ(storedRecord().nRoadType, 0);
}

TEST_F(RoadDesignDlgTest, ARecordWrittenWithTwentyEightValuesIsReadAndWrittenBackWithTwentyFive) {
    removeDataFile();
    setDimlfac(0.001);
    ROADPARAM drawn;
    drawn.nTerm = 1;
    drawn.nRoadType = 2;
    drawn.nGrade = 0;
    drawn.nBoard = 1;
    // These values are in drawing units at DIMLFAC 0.001. The panel's total is
    // 11000+11000+3000+3000+2000 = 30000.
    drawn.dLeftMotor = drawn.dRightMotor = 11000;
    drawn.dLeftWalk = drawn.dRightWalk = 3000;
    drawn.dMidSep = 2000;
    drawn.dLeftRedExt = drawn.dRightRedExt = 1500;
    drawn.dLeftGreen = drawn.dRightGreen = 4000;
    drawn.nCornerType = 1;
    drawn.nTurnRadiusType = 2;
    drawn.dTurnRadius = 15000;
    drawn.nCrossType = 2;
    drawn.nCrossRadiusType = 1;
    drawn.dCrossRadius = 25000;
    drawn.bMarkCurve = 1;
    drawn.strRoadName = L"滨河大道";
    drawn.nDrawMode = 1;
    store(drawn);
    // The fixture's store writes the record with twenty-eight values here.
    ASSERT_EQ(stored()->size(), 28u);

    CRoadDesignDlg& panel = open();
    EXPECT_EQ(stored()->size(), 28u) << "opening with a record writes nothing";
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_NAME), L"滨河大道");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_TERM), L"远期道路");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_TYPE), L"居住型道路");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_GRADE), L"居住区道路");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_BOARD), L"二块板型");
    EXPECT_EQ(widths(panel), (Texts{L"11000", L"11000", L"0", L"0", L"3000", L"3000", L"2000", L"0", L"0"}));
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"30000.000");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_LEFTREDEXT), L"1500");
    unfoldCorner(panel);
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_CORNERTYPE), L"外尖内圆角,中尖");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_TURNBASIS), L"红线半径");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_TURNRADIUS), L"15000");
    EXPECT_FALSE(panel.isDlgButtonChecked(IDC_ROAD_CHECK_LOOKUP));
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_CROSSBASIS), L"红线半径");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_CROSSRADIUS), L"25000");
    EXPECT_TRUE(panel.isDlgButtonChecked(IDC_ROAD_CHECK_MARKCURVE));

    // A name is typed so that the record written on close can be told apart from the one stored
    // before.
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_NAME), L"滨江路");
    close();
    ASSERT_EQ(stored()->size(), 25u) << "the panel keeps its own form";
    const ROADPARAM back = storedRecord();
    EXPECT_EQ(back.strRoadName, L"滨江路");
    // 11000 drawing units at 0.001 is written back as 11 m.
    EXPECT_DOUBLE_EQ((*stored())[6].real(), 11) << "dLeftMotor, metres";
    EXPECT_DOUBLE_EQ((*stored())[20].real(), 25) << "dCrossRadius, metres";
    EXPECT_EQ(back.nCrossRadiusType, 1);
    EXPECT_EQ(back.nTurnRadiusType, 2);
}

TEST_F(RoadDesignDlgTest, WidthsTypedRefreshTheRedLineWidthButNotWhileTheTextEndsInAPoint) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    CWnd& leftMotor = *panel.dlgItem(IDC_ROAD_EDIT_LEFTMOTOR);
    user::typeInto(leftMotor, L"12.");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"34.000") << "12 + 8 + 7 + 7; the point waits for the next digit";
    // Once the next digit arrives the total follows: 12.5+8+7+7 = 34.5.
    user::typeChars(L"5");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"34.500");
    // What the planner types stays as typed while the total follows it: "1.0" is not cut to "1".
    user::typeInto(leftMotor, L"1.05");
    EXPECT_EQ(leftMotor.text(), L"1.05");
    // 1.05+8+7+7 = 23.05, and the edit still reads "1.05" rather than a reformatted value.
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"23.050");
    EXPECT_DOUBLE_EQ(handed(panel).dLeftMotor, 1.05);
}

TEST_F(RoadDesignDlgTest, ARightHandEditTakesTheLeftHandValueWhenItGetsTheFocus) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    user::pick(combo(panel, IDC_ROAD_CMB_GRADE), L"快速路");
    // Four boards enable every width edit that has a left and a right side.
    user::pick(combo(panel, IDC_ROAD_CMB_BOARD), L"四块板型");  // every width editable
    const struct {
        int left, right;
    } twins[] = {{IDC_ROAD_EDIT_LEFTMOTOR, IDC_ROAD_EDIT_RIGHTMOTOR},
                 {IDC_ROAD_EDIT_LEFTNONMOTOR, IDC_ROAD_EDIT_RIGHTNONMOTOR},
                 {IDC_ROAD_EDIT_LEFTWALK, IDC_ROAD_EDIT_RIGHTWALK},
                 {IDC_ROAD_EDIT_LEFTSEP, IDC_ROAD_EDIT_RIGHTSEP}};
    for (const auto& t : twins) {
        user::typeInto(*panel.dlgItem(t.left), L"6.25");
        // Clicking the right-hand edit gives it the focus, and that alone copies the left-hand
        // text into it.
        user::click(*panel.dlgItem(t.right));
        EXPECT_EQ(text(panel, t.right), L"6.25");
    }
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"58.000") << "eight times 6.25 and the centre separator's 8";
    // Typed after the focus came, the right-hand value is the planner's.
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_RIGHTSEP), L"2");
    // Overwriting the right-hand separator changes the total from 58 to 58 − 6.25 + 2 = 53.75.
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"53.750");
    EXPECT_DOUBLE_EQ(handed(panel).dRightSep, 2);
}

TEST_F(RoadDesignDlgTest, AWidthThatIsNoNumberIsRefusedAndTheTotalsKeepTheirValues) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    // A message box answer is queued before each refusal that is expected to raise one.
    answerMessageBox();
    // "x" is refused at once with a message. The total stays 30, computed from the last accepted
    // widths.
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_LEFTMOTOR), L"x");
    EXPECT_EQ(messageBoxTexts(), (Texts{L"请输入一个数字。"}));
    EXPECT_EQ(CWnd::focus(), panel.dlgItem(IDC_ROAD_EDIT_LEFTMOTOR)) << "the field to mend has the focus";
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"30.000");

    answerMessageBox();
    ROADPARAM out;
    out.dLeftMotor = -5;
    // out starts with −5 and comes back with 8, the panel's last accepted value, not the refused
    // text.
    panel.GetRoadParam(&out);
    EXPECT_EQ(messageBoxTexts().size(), 2u) << "the command's getter takes the controls too";
    EXPECT_EQ(out.dLeftMotor, 8) << "the record as it was";

    // A refused text in a right-hand edit stays there to be mended: the focus coming back from the
    // message does not put the left-hand value over it.
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_LEFTMOTOR), L"9");
    answerMessageBox();
    // On focus the right-hand edit takes the left-hand 9, and the total becomes 9+9+7+7 = 32. The
    // "y" that follows is refused and left in the edit.
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_RIGHTMOTOR), L"y");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_RIGHTMOTOR), L"y");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"32.000") << "as the right-hand edit took the left-hand 9";
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_RIGHTMOTOR), L"10");
    // Replacing "y" with 10 gives 9+10+7+7 = 33, and no further message is raised.
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"33.000");
    EXPECT_EQ(messageBoxTexts().size(), 3u);
}

TEST_F(RoadDesignDlgTest, RedLineOnlySplitsTheRedLineWidthIntoTheSidewalksAndSwitchedOffRestoresTheBoard) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    user::pick(combo(panel, IDC_ROAD_CMB_GRADE), L"快速路");
    user::pick(combo(panel, IDC_ROAD_CMB_BOARD), L"三块板型");
    // The typed widths 3.5+3.5+2+2+4.5+4.5 give 20.
    typeWidths(panel, {L"3.5", L"3.5", L"2", L"2", L"4.5", L"4.5", L"0", L"0", L"0"});
    ASSERT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"20.000");

    user::click(*panel.dlgItem(IDC_ROAD_CHECK_REDONLY));
    // Red line only gives each sidewalk half of the 20 and sets every other width to 0. All nine
    // edits lock, and only the red-line width can be typed.
    EXPECT_EQ(widths(panel), (Texts{L"0", L"0", L"0", L"0", L"10", L"10", L"0", L"0", L"0"}));
    EXPECT_EQ(widthsEnabled(panel), std::vector<bool>(9, false));
    EXPECT_TRUE(enabled(panel, IDC_ROAD_EDIT_REDWIDTH));
    for (int list : {IDC_ROAD_CMB_TYPE, IDC_ROAD_CMB_GRADE, IDC_ROAD_CMB_BOARD}) EXPECT_FALSE(enabled(panel, list));
    // Unlike a width edit, the red-line edit splits "24." at once: 12 and 12.
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_REDWIDTH), L"24.");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_LEFTWALK), L"12");
    const ROADPARAM redOnly = handed(panel);
    EXPECT_EQ(redOnly.dLeftMotor + redOnly.dRightMotor + redOnly.dLeftNonMotor + redOnly.dRightNonMotor, 0);
    EXPECT_EQ(redOnly.dLeftWalk, 12);
    EXPECT_EQ(redOnly.dRightWalk, 12);

    user::click(*panel.dlgItem(IDC_ROAD_CHECK_REDONLY));
    // Switching red line only off restores the board's own widths, not the ones typed before.
    // Their total is 8+8+4.5+4.5+3.5+3.5+2+2 = 36.
    EXPECT_EQ(widths(panel), (Texts{L"8", L"8", L"4.5", L"4.5", L"3.5", L"3.5", L"0", L"2", L"2"})) << "the board's own widths";
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"36.000");
    EXPECT_FALSE(enabled(panel, IDC_ROAD_EDIT_REDWIDTH));
    EXPECT_EQ(widthsEnabled(panel), (std::vector<bool>{true, true, true, true, true, true, false, true, true}));
    for (int list : {IDC_ROAD_CMB_TYPE, IDC_ROAD_CMB_GRADE, IDC_ROAD_CMB_BOARD}) EXPECT_TRUE(enabled(panel, list));
}

TEST_F(RoadDesignDlgTest, AStoredRedLineOnlyRoadOpensWithTheSwitchOn) {
    removeDataFile();
    // The record's only widths are the two sidewalks, 6 and 4, with every other width left at
    // zero.
    ROADPARAM red;
    red.nRoadType = 1;
    red.nGrade = 3;
    red.dLeftWalk = 6;
    red.dRightWalk = 4;
    store(red, 25);
    CRoadDesignDlg& panel = open();
    EXPECT_TRUE(panel.isDlgButtonChecked(IDC_ROAD_CHECK_REDONLY));
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"10.000");
    EXPECT_TRUE(enabled(panel, IDC_ROAD_EDIT_REDWIDTH));
    // The 6 and 4 are not kept: their total of 10 is split again into 5 and 5.
    EXPECT_EQ(widths(panel), (Texts{L"0", L"0", L"0", L"0", L"5", L"5", L"0", L"0", L"0"})) << "each sidewalk half the red line";
    EXPECT_EQ(widthsEnabled(panel), std::vector<bool>(9, false));
    EXPECT_FALSE(enabled(panel, IDC_ROAD_CMB_GRADE));
}

// Each step picks one list and checks what the lists below it fall to and the total that follows.
// Picking a grade or board that is still listed keeps it; otherwise the first entry is taken.
TEST_F(RoadDesignDlgTest, TheListsFollowEachOtherWithoutTheDataFile) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    const struct {
        int list;
        const wchar_t* picked;
        const wchar_t *grade, *board, *redWidth;
    } steps[] = {
        {IDC_ROAD_CMB_TYPE, L"居住型道路", L"小区路", L"一块板型", L"9.000"},
        {IDC_ROAD_CMB_TYPE, L"公路型道路", L"二级公路", L"双幅", L"9.000"},
        {IDC_ROAD_CMB_GRADE, L"高速公路", L"高速公路", L"双幅", L"33.500"},
        {IDC_ROAD_CMB_BOARD, L"单幅", L"高速公路", L"单幅", L"15.000"},
        {IDC_ROAD_CMB_TYPE, L"城市型道路", L"次干路", L"一块板型", L"30.000"},
        {IDC_ROAD_CMB_GRADE, L"区间路", L"区间路", L"一块板型", L"12.000"},
    };
    for (std::size_t step = 0; step < std::size(steps); ++step) {
        const auto& s = steps[step];
        SCOPED_TRACE(step);
        user::pick(combo(panel, s.list), s.picked);
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_GRADE), s.grade);
        EXPECT_EQ(text(panel, IDC_ROAD_CMB_BOARD), s.board);
        EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), s.redWidth);
    }
    EXPECT_EQ(entries(panel, IDC_ROAD_CMB_BOARD), (Texts{L"一块板型", L"二块板型"}));
}

TEST_F(RoadDesignDlgTest, TheRadiusBasesOfferWhatTheTreatmentAndTheRoadTypeAllow) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    unfoldCorner(panel);
    // The full basis list is indexed from 0, so 缘石半径 is 1 and 红线半径 is 2, the codes that
    // nTurnRadiusType carries.
    const Texts all = {L"中线半径", L"缘石半径", L"红线半径"};
    const struct {
        int corner;
        Texts city, highway;
    } corners[] = {{0, {}, {}},
                   {1, all, {L"中线半径", L"缘石半径"}},
                   {6, {L"缘石半径", L"红线半径"}, {L"缘石半径"}},
                   {11, {L"缘石半径", L"红线半径"}, {L"缘石半径"}},
                   {13, all, {L"中线半径", L"缘石半径"}}};
    // Each corner treatment is checked under both road classes. The highway class never offers
    // 红线半径, and treatment 0 offers nothing and disables the list.
    for (const auto& [type, highway] : {std::pair{L"城市型道路", false}, std::pair{L"公路型道路", true}}) {
        user::pick(combo(panel, IDC_ROAD_CMB_TYPE), type);
        for (const auto& c : corners) {
            SCOPED_TRACE(c.corner);
            user::pick(combo(panel, IDC_ROAD_CMB_CORNERTYPE), c.corner);
            EXPECT_EQ(entries(panel, IDC_ROAD_CMB_TURNBASIS), highway ? c.highway : c.city);
            EXPECT_EQ(enabled(panel, IDC_ROAD_CMB_TURNBASIS), c.corner != 0);
        }
    }

    // The chosen basis stays while the next treatment offers it; else the first is taken.
    user::pick(combo(panel, IDC_ROAD_CMB_TYPE), L"城市型道路");
    user::pick(combo(panel, IDC_ROAD_CMB_CORNERTYPE), 2);
    user::pick(combo(panel, IDC_ROAD_CMB_TURNBASIS), L"红线半径");
    user::pick(combo(panel, IDC_ROAD_CMB_CORNERTYPE), 6);
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_TURNBASIS), L"红线半径");
    user::pick(combo(panel, IDC_ROAD_CMB_TURNBASIS), L"缘石半径");
    user::pick(combo(panel, IDC_ROAD_CMB_CORNERTYPE), 2);
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_TURNBASIS), L"缘石半径");
    // 缘石半径 comes back as 1, its place in the full list.
    EXPECT_EQ(handed(panel).nTurnRadiusType, 1);

    // The crossing basis: none where the crossing is left as it is or only crossed; chosen only
    // when the radius is not looked up in the table.
    user::click(*panel.dlgItem(IDC_ROAD_CHECK_LOOKUP));
    const struct {
        int crossing;
        Texts bases;
    } crossings[] = {{0, {}}, {1, {}}, {2, {L"缘石半径", L"红线半径"}}, {4, {L"缘石半径", L"红线半径"}}};
    for (const auto& c : crossings) {
        SCOPED_TRACE(c.crossing);
        user::pick(combo(panel, IDC_ROAD_CMB_CROSSTYPE), c.crossing);
        EXPECT_EQ(entries(panel, IDC_ROAD_CMB_CROSSBASIS), c.bases);
        EXPECT_EQ(enabled(panel, IDC_ROAD_CMB_CROSSBASIS), !c.bases.empty());
    }
    user::pick(combo(panel, IDC_ROAD_CMB_TYPE), L"公路型道路");
    // Switching to the highway class leaves only 缘石半径.
    EXPECT_EQ(entries(panel, IDC_ROAD_CMB_CROSSBASIS), (Texts{L"缘石半径"}));
    // This click turns look-up back on.
    user::click(*panel.dlgItem(IDC_ROAD_CHECK_LOOKUP));
    EXPECT_FALSE(enabled(panel, IDC_ROAD_CMB_CROSSBASIS)) << "looked up in the table";
}

TEST_F(RoadDesignDlgTest, TheLookUpSwitchDecidesWhereTheCrossingRadiusComesFrom) {
    removeDataFile();
    setDimlfac(0.001);
    CRoadDesignDlg& panel = open();
    unfoldCorner(panel);
    user::click(*panel.dlgItem(IDC_ROAD_CHECK_LOOKUP));
    // With look-up off the radius edit shows 20000, which is 20 m at 0.001. The edit and the basis
    // can be changed, and the table button is disabled.
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_CROSSRADIUS), L"20000");
    EXPECT_TRUE(enabled(panel, IDC_ROAD_EDIT_CROSSRADIUS));
    EXPECT_TRUE(enabled(panel, IDC_ROAD_CMB_CROSSBASIS));
    EXPECT_FALSE(enabled(panel, IDC_ROAD_BTN_CROSSTABLE));
    user::pick(combo(panel, IDC_ROAD_CMB_CROSSBASIS), L"红线半径");
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_CROSSRADIUS), L"25000");
    ROADPARAM r = handed(panel);
    EXPECT_EQ(r.dCrossRadius, 25000);
    // 红线半径 is handed over as nCrossRadiusType 1.
    EXPECT_EQ(r.nCrossRadiusType, 1);

    user::click(*panel.dlgItem(IDC_ROAD_CHECK_LOOKUP));
    // Turning look-up on puts −1 into the edit and hands back basis 0, whatever basis was picked
    // before.
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_CROSSRADIUS), L"-1");
    EXPECT_FALSE(enabled(panel, IDC_ROAD_EDIT_CROSSRADIUS));
    EXPECT_TRUE(enabled(panel, IDC_ROAD_BTN_CROSSTABLE));
    r = handed(panel);
    EXPECT_EQ(r.dCrossRadius, -1);
    EXPECT_EQ(r.nCrossRadiusType, 0);
    close();
    EXPECT_EQ((*stored())[20].real(), -1) << "the -1 is kept as it is, whatever the DIMLFAC";
}

TEST_F(RoadDesignDlgTest, TheCornerMarkIsTypedOnlyForAnnotatedCornersAndHoldsFortyNineCharacters) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    unfoldCorner(panel);
    EXPECT_FALSE(enabled(panel, IDC_ROAD_EDIT_CORNERMARK));
    // The edit for the corner mark is enabled only while corners are annotated.
    user::click(*panel.dlgItem(IDC_ROAD_CHECK_MARKCORNER));
    EXPECT_TRUE(enabled(panel, IDC_ROAD_EDIT_CORNERMARK));
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_CORNERMARK), std::wstring(50, L'角'));
    // Typing 50 characters leaves 49 in the edit, and the record holds the same 49.
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_CORNERMARK), std::wstring(49, L'角'));
    const ROADPARAM r = handed(panel);
    EXPECT_EQ(std::wstring(r.szCornerMark), std::wstring(49, L'角'));
    EXPECT_EQ(r.bMarkCorner, 1);
    user::click(*panel.dlgItem(IDC_ROAD_CHECK_MARKCORNER));
    EXPECT_FALSE(enabled(panel, IDC_ROAD_EDIT_CORNERMARK));
}

TEST_F(RoadDesignDlgTest, ModifyParametersOpensTheCrossingTableOnTheStandardsFileOrTheCommonOne) {
    removeDataFile();
    const std::filesystem::path standard = planbase::AddonRoot() / "standards" / "国家标准" / "参数配置" / "道路交叉口参数.ini";
    const std::filesystem::path common = planbase::AddonRoot() / "config" / "jckdata.ss";
    CRoadDesignDlg& panel = open();
    unfoldCorner(panel);
    // The resource handle is noted so that the table dialog can be shown to switch it and to
    // restore it afterwards.
    const host::ModuleHandle before = host::acDocManagerPtr()->currentResourceHandle();
    for (const std::filesystem::path& expected : {standard, common}) {
        SCOPED_TRACE(expected.string());
        std::wstring opened;
        host::ModuleHandle during = nullptr;
        // The hook sees the table dialog when it opens modally, records the file it read and the
        // resource handle in force, and cancels it.
        desktop().onNextModal([&](CWnd& w) {
            auto* table = dynamic_cast<CJCKDataSetDlg*>(&w);
            ASSERT_NE(table, nullptr);
            opened = table->GetFilePath();
            during = host::acDocManagerPtr()->currentResourceHandle();
            user::click(*table->dlgItem(IDCANCEL));
        });
        user::click(*panel.dlgItem(IDC_ROAD_BTN_CROSSTABLE));
        EXPECT_EQ(std::filesystem::path(fileutil::NativePath(opened)), expected);
        EXPECT_EQ(during, roaddesignui::moduleInstance()) << "the module's resources while the table is open";
        EXPECT_EQ(host::acDocManagerPtr()->currentResourceHandle(), before) << "and the caller's again after";
        // Removing the file that was opened makes the next click fall back to the next file.
        std::filesystem::remove(expected);
    }
    answerMessageBox();
    // With both files gone, the click only reports that the configuration could not be read.
    user::click(*panel.dlgItem(IDC_ROAD_BTN_CROSSTABLE));
    EXPECT_EQ(messageBoxTexts(), (Texts{L"配置文件读取失败!"}));
}

TEST_F(RoadDesignDlgTest, TheCaptionsHelpOpensTheHelpFileAtRoadDrawing) {
    CRoadDesignDlg& panel = open();
    // The caption's help button sends one help request with the keyword "道路绘制".
    user::click(*panel.dlgItem(IDC_FLAX_HELP));
    ASSERT_EQ(desktop().services().helpRequests().size(), 1u);
    EXPECT_EQ(desktop().services().helpRequests()[0].keyword, L"道路绘制");
}

TEST_F(RoadDesignDlgTest, AFoldingGroupMovesTheGroupsBelowItAndThePanelFollows) {
    CRoadDesignDlg& panel = open();
    auto top = [&](int id) { return panel.dlgItem(id)->rectInParent().top; };
    // The tops and the panel height are noted before any fold changes, and every later position is
    // measured against them.
    const int height = panel.windowRect().height();
    const int name = top(IDC_ROAD_EDIT_NAME), width = top(IDC_ROAD_GROUP_WIDTH), leftMotor = top(IDC_ROAD_EDIT_LEFTMOTOR),
              corner = top(IDC_ROAD_GROUP_CORNER), cornerType = top(IDC_ROAD_CMB_CORNERTYPE);

    unfoldCorner(panel);
    const int cornerChange = panel.windowRect().height() - height;
    // Unfolding the corner group makes the panel taller by cornerChange without moving anything.
    EXPECT_GT(cornerChange, 0);
    EXPECT_EQ(top(IDC_ROAD_CMB_CORNERTYPE), cornerType) << "nothing below the last group";

    user::click(*panel.dlgItem(IDC_ROAD_GROUP_TYPE), {20, 3});
    const int typeChange = panel.dlgItem(IDC_ROAD_GROUP_TYPE)->rectInParent().height();
    EXPECT_FALSE(visible(panel, IDC_ROAD_CMB_GRADE));
    const int moved = width - top(IDC_ROAD_GROUP_WIDTH);
    // The amount moved is more than the folded group's title height, because the group's contents
    // disappear as well.
    EXPECT_GT(moved, typeChange);
    EXPECT_EQ(top(IDC_ROAD_EDIT_LEFTMOTOR), leftMotor - moved);
    EXPECT_EQ(top(IDC_ROAD_GROUP_CORNER), corner - moved);
    EXPECT_EQ(top(IDC_ROAD_CMB_CORNERTYPE), cornerType - moved);
    EXPECT_EQ(top(IDC_ROAD_EDIT_NAME), name) << "the name group is above";
    // The panel height follows: it loses what the groups below moved up and keeps what unfolding
    // the corner group added.
    EXPECT_EQ(panel.windowRect().height(), height + cornerChange - moved);

    user::click(*panel.dlgItem(IDC_ROAD_GROUP_WIDTH), {20, 3});
    EXPECT_FALSE(visible(panel, IDC_ROAD_EDIT_LEFTMOTOR));
    // Folding the width group moves the corner group up further.
    EXPECT_LT(top(IDC_ROAD_GROUP_CORNER), corner - moved);

    user::click(*panel.dlgItem(IDC_ROAD_GROUP_WIDTH), {20, 3});
    user::click(*panel.dlgItem(IDC_ROAD_GROUP_TYPE), {20, 3});
    EXPECT_EQ(top(IDC_ROAD_EDIT_LEFTMOTOR), leftMotor);
    EXPECT_EQ(top(IDC_ROAD_CMB_CORNERTYPE), cornerType);
    EXPECT_TRUE(visible(panel, IDC_ROAD_CMB_GRADE));
    // Unfolding both groups puts every control back in place and restores the height after
    // unfolding the corner group.
    EXPECT_EQ(panel.windowRect().height(), height + cornerChange);
}

TEST_F(RoadDesignDlgTest, TheCallersSetterAndGetterHandOverTheirFieldsOnly) {
    removeDataFile();
    CRoadDesignDlg& panel = open();
    ROADPARAM given;
    given.nRoadType = 1;
    given.nGrade = 1;
    given.nBoard = 2;
    given.dLeftMotor = given.dRightMotor = 11.5;
    given.dLeftNonMotor = given.dRightNonMotor = 4.5;
    given.dLeftWalk = given.dRightWalk = 4.5;
    given.dLeftSep = given.dRightSep = 2;
    given.dLeftRedExt = 0;  // not an offset the panel takes: it keeps its own
    given.dRightRedExt = 3;
    given.nCornerType = 5;
    given.nTurnRadiusType = 0;
    given.dTurnRadius = 12;
    given.nCrossType = 4;
    given.nCrossRadiusType = 1;
    given.dCrossRadius = -5;  // below zero: looked up in the table
    given.strRoadName = L"建设路";
    // The widths given here sum to 23+9+9+4 = 45. The total shown comes from the width fields, not
    // from the 50 in strSection.
    given.strSection = L"50(4.5+4.5+2+11.5+11.5+2+4.5+4.5)";
    panel.SetRoadParam(&given);
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_GRADE), L"主干路");
    EXPECT_EQ(text(panel, IDC_ROAD_CMB_BOARD), L"三块板型");
    EXPECT_EQ(text(panel, IDC_ROAD_EDIT_REDWIDTH), L"45.000");
    // A crossing radius below zero turns look-up on.
    EXPECT_TRUE(panel.isDlgButtonChecked(IDC_ROAD_CHECK_LOOKUP));

    ROADPARAM out;
    out.strSection = L"caller's";
    out.dLeftGreen = 3;
    // These four fields are set before the call and must come back untouched, because the getter
    // does not write them.
    out.nDrawMode = 0;
    out.vecAttrName = {L"设计车速"};
    panel.GetRoadParam(&out);
    EXPECT_EQ(out.strSection, L"caller's");
    EXPECT_EQ(out.dLeftGreen, 3);
    EXPECT_EQ(out.nDrawMode, 0);
    EXPECT_EQ(out.vecAttrName, (Texts{L"设计车速"}));
    EXPECT_EQ(out.nGrade, 1);
    EXPECT_EQ(out.nBoard, 2);
    EXPECT_EQ(out.dLeftNonMotor, 4.5);
    EXPECT_EQ(out.dLeftRedExt, 2) << "the panel's own offset";
    EXPECT_EQ(out.dRightRedExt, 3);
    EXPECT_EQ(out.nCornerType, 5);
    EXPECT_EQ(out.nTurnRadiusType, 0);
    EXPECT_EQ(out.dTurnRadius, 12);
    EXPECT_EQ(out.nCrossType, 4);
    // The given basis 1 and radius −5 come back as 0 and −1, because the radius is looked up.
    EXPECT_EQ(out.nCrossRadiusType, 0);
    EXPECT_EQ(out.dCrossRadius, -1);
    EXPECT_EQ(out.strRoadName, L"建设路");
}

TEST_F(RoadDesignDlgTest, TheRecordIsWrittenWhenThePanelCloses) {
    removeDataFile();
    setDimlfac(0.001);
    CRoadDesignDlg& panel = open();
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_NAME), L"文化路");
    user::typeInto(*panel.dlgItem(IDC_ROAD_EDIT_LEFTMOTOR), L"7000");
    // While the panel is open, nothing typed reaches the stored record.
    EXPECT_EQ(storedRecord().strRoadName, L"") << "not yet: the panel is open";
    // The panel's own close button destroys the window, and that writes the record.
    user::click(*panel.dlgItem(IDC_FLAX_CLOSE));
    EXPECT_FALSE(panel.isWindow());
    EXPECT_EQ(storedRecord().strRoadName, L"文化路");
    EXPECT_DOUBLE_EQ((*stored())[6].real(), 7) << "7000 drawing units at DIMLFAC 0.001";
    // 7000 drawing units are stored as 7 m and read back as 7000.
    EXPECT_DOUBLE_EQ(storedRecord().dLeftMotor, 7000);

    ROADPARAM read;
    EXPECT_EQ(CRoadDesignDlg::GetDataFromDb(&read), 1);
    EXPECT_EQ(read.strRoadName, L"文化路");
    read.strRoadName = L"文明路";
    // SetDataToDb writes the record with twenty-five values.
    EXPECT_EQ(CRoadDesignDlg::SetDataToDb(&read), 1);
    EXPECT_EQ(stored()->size(), 25u);
    // A null pointer is refused with 0.
    EXPECT_EQ(CRoadDesignDlg::GetDataFromDb(nullptr), 0);
    vela::dat::DeleteNamedObjDict(records::kRecordDictionary, L"ROADPARAM");
    EXPECT_EQ(CRoadDesignDlg::GetDataFromDb(&read), 0);
    // With no record in the drawing the read returns 0, and read keeps the name it held before.
    EXPECT_EQ(read.strRoadName, L"文明路") << "nothing read, nothing changed";
}
