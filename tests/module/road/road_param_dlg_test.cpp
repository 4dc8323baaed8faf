// The road parameter dialog "道路参数", run modally on a road's record as the command runs it: the
// planner changes the board, widths, red-line-only and name; checked in the controls and in the
// record the caller takes back, with and without the road data file.
#include <gtest/gtest.h>

#include <functional>

#include "module/road/road_param_dlg.h"
#include "road_design_fixture.h"

using namespace host::ui;
using host::testing::answerMessageBox;
using host::testing::messageBoxTexts;
using roadtest::Texts;

namespace {

// Adds two distinct parent icons to the road-dialog fixture, so the opening test can check that
// the dialog shows its parent's big and small icons.
class RoadParamDlgTest : public roadtest::RoadDialogTest {
protected:
    RoadParamDlgTest() {
        // The icon addresses serve only as identities: the test compares the dialog's icons with
        // these pointers, so the big and small ones must differ.
        parent_.setIcon(&kBigIcon, true);
        parent_.setIcon(&kSmallIcon, false);
    }

    // Runs the dialog on the record; act plays the planner and must close it. Answers what the
    // caller takes back after OK (the record given, after Cancel).
    ROADPARAM run(const ROADPARAM& given, const std::function<void(CRoadParamDlg&)>& act, int expectedResult = IDOK) {
        CRoadParamDlg dlg(&parent_);
        // The record is handed over by address before the modal loop starts, and the controls the
        // tests read on opening show its values.
        dlg.SetRoadParam(&given);
        EXPECT_EQ(host::testing::runModal<CRoadParamDlg>(dlg, act), expectedResult);
        // Starting from a copy of the given record means a cancelled run returns it unchanged,
        // because GetRoadParam is then never called.
        ROADPARAM back = given;
        if (expectedResult == IDOK) dlg.GetRoadParam(&back);
        return back;
    }

    // A two-board city road with widths of its own, not the board's defaults.
    static ROADPARAM twoBoardRoad() {
        // Two-board widths sum to 4.1+12.25+3+12.25+4.1 = 35.7, the red-line width the tests
        // expect as "35.700".
        ROADPARAM r;
        r.nRoadType = 1;
        r.nGrade = 1;  // 主干路
        r.nBoard = 1;  // 二块板型
        r.dLeftMotor = r.dRightMotor = 12.25;
        r.dLeftWalk = r.dRightWalk = 4.1;
        r.dMidSep = 3;
        r.strRoadName = L"建设路";
        return r;
    }

    static inline const int kBigIcon = 1, kSmallIcon = 2;
};

}  // namespace

TEST_F(RoadParamDlgTest, OpensOnTheRoadWithOnlyTheTermBoardWidthsAndNameToChange) {
    // Runs without the data file, so the type, grade and board lists here are the dialog's own.
    removeDataFile();
    const ROADPARAM back = run(twoBoardRoad(), [&](CRoadParamDlg& d) {
        EXPECT_EQ(d.text(), L"道路参数");
        EXPECT_EQ(d.icon(true), &kBigIcon);
        EXPECT_EQ(d.icon(false), &kSmallIcon);
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_NAME), L"建设路");
        EXPECT_EQ(text(d, IDC_ROAD_CMB_TYPE), L"城市型道路");
        EXPECT_EQ(text(d, IDC_ROAD_CMB_GRADE), L"主干路");
        EXPECT_EQ(text(d, IDC_ROAD_CMB_BOARD), L"二块板型");
        // Index 6 is the middle separator (3 here), and indices 7 and 8 are the side separators.
        // The test below reads index 7 back as dLeftSep. On a two-board road the side separators
        // are zero and disabled.
        EXPECT_EQ(widths(d), (Texts{L"12.25", L"12.25", L"0", L"0", L"4.1", L"4.1", L"3", L"0", L"0"}));
        EXPECT_EQ(widthsEnabled(d), (std::vector<bool>{true, true, false, false, true, true, true, false, false}));
        // The red-line width is the sum of the nine widths, shown to three decimals, and stays
        // read-only until the road is red-line only.
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_REDWIDTH), L"35.700");
        EXPECT_FALSE(enabled(d, IDC_ROAD_EDIT_REDWIDTH));
        EXPECT_FALSE(d.isDlgButtonChecked(IDC_ROAD_CHECK_REDONLY));
        // Type and grade are locked here, and only the board list is open. Picking a board
        // replaces the widths.
        EXPECT_FALSE(enabled(d, IDC_ROAD_CMB_TYPE));
        EXPECT_FALSE(enabled(d, IDC_ROAD_CMB_GRADE));
        EXPECT_TRUE(enabled(d, IDC_ROAD_CMB_BOARD));

        // The term is picked by its text, and the record reads it back as nTerm 1.
        user::pick(combo(d, IDC_ROAD_CMB_TERM), L"远期道路");
        user::pick(combo(d, IDC_ROAD_CMB_BOARD), L"三块板型");
        // Picking three-board drops the road's own 12.25 and 4.1 for the board's defaults:
        // 11.5+11.5+4.5×4+2+2 = 45, hence "45.000".
        EXPECT_EQ(widths(d), (Texts{L"11.5", L"11.5", L"4.5", L"4.5", L"4.5", L"4.5", L"0", L"2", L"2"}));
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_REDWIDTH), L"45.000");
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_LEFTNONMOTOR), L"5");
        // Clicking into the right-hand non-motor edit after typing 5 on the left copies the 5
        // across.
        user::click(*d.dlgItem(IDC_ROAD_EDIT_RIGHTNONMOTOR));
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_RIGHTNONMOTOR), L"5") << "the right-hand edit takes the left-hand value";
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_NAME), L"建设东路");
        user::click(*d.dlgItem(IDOK));
    });
    // nBoard follows the position in the board list, so three-board is 2. nRoadType and nGrade
    // stay 1 because their lists were disabled.
    EXPECT_EQ(back.nTerm, 1);
    EXPECT_EQ(back.nRoadType, 1);
    EXPECT_EQ(back.nGrade, 1);
    EXPECT_EQ(back.nBoard, 2);
    EXPECT_EQ(back.dLeftNonMotor, 5);
    EXPECT_EQ(back.dRightNonMotor, 5);
    EXPECT_EQ(back.dLeftSep, 2);
    EXPECT_EQ(back.strRoadName, L"建设东路");
    EXPECT_EQ(stored(), nullptr) << "nothing is kept in the drawing";
}

TEST_F(RoadParamDlgTest, ARedLineOnlyRoadOpensWithTheSwitchOnAndTheSidewalksHalvingTheRedLine) {
    removeDataFile();
    ROADPARAM red;
    // Only the sidewalks are set, 6 and 4, and the dialog opens this record with red-line only
    // switched on.
    red.nRoadType = 2;
    red.nGrade = 1;
    red.dLeftWalk = 6;
    red.dRightWalk = 4;
    const ROADPARAM back = run(red, [&](CRoadParamDlg& d) {
        EXPECT_TRUE(d.isDlgButtonChecked(IDC_ROAD_CHECK_REDONLY));
        // 6+4 = 10 gives "10.000". The red line is then split evenly, putting 5 on each sidewalk
        // instead of the given 6 and 4.
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_REDWIDTH), L"10.000");
        EXPECT_TRUE(enabled(d, IDC_ROAD_EDIT_REDWIDTH));
        EXPECT_EQ(widths(d), (Texts{L"0", L"0", L"0", L"0", L"5", L"5", L"0", L"0", L"0"}));
        EXPECT_EQ(widthsEnabled(d), std::vector<bool>(9, false));
        for (int list : {IDC_ROAD_CMB_TYPE, IDC_ROAD_CMB_GRADE, IDC_ROAD_CMB_BOARD}) EXPECT_FALSE(enabled(d, list));
        // A red line only is shown as a city road of the first grade.
        EXPECT_EQ(text(d, IDC_ROAD_CMB_TYPE), L"城市型道路");
        EXPECT_EQ(text(d, IDC_ROAD_CMB_GRADE), L"快速路");
        // Typing a red-line width of 16 re-splits it at once into 16/2 = 8 per sidewalk, with
        // every lane and separator left at zero.
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_REDWIDTH), L"16");
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_LEFTWALK), L"8");
        // Enter acts as OK, so both sidewalks come back as 8 and the motor lanes as 0.
        user::pressKey(VK_RETURN);
    });
    EXPECT_EQ(back.dLeftWalk, 8);
    EXPECT_EQ(back.dRightWalk, 8);
    EXPECT_EQ(back.dLeftMotor, 0);
}

TEST_F(RoadParamDlgTest, SwitchingRedLineOnlyOffRestoresTheWidthsUnlessTheRedLineWidthChanged) {
    removeDataFile();
    run(twoBoardRoad(), [&](CRoadParamDlg& d) {
        const Texts before = widths(d);
        CWnd& redOnly = *d.dlgItem(IDC_ROAD_CHECK_REDONLY);
        // Switching on puts the whole red line into the sidewalks, 35.7/2 = 17.85 each, and shows
        // the grade as 快速路.
        user::click(redOnly);
        EXPECT_EQ(widths(d), (Texts{L"0", L"0", L"0", L"0", L"17.85", L"17.85", L"0", L"0", L"0"}));
        EXPECT_EQ(text(d, IDC_ROAD_CMB_GRADE), L"快速路");
        // A name typed while the switch is on shows that switching back touches only the widths,
        // grade and board.
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_NAME), L"建设西路");
        // Switching off with the red line still at 35.7 restores the saved widths, grade and
        // board.
        user::click(redOnly);
        EXPECT_EQ(widths(d), before) << "exactly the widths of before";
        EXPECT_EQ(text(d, IDC_ROAD_CMB_GRADE), L"主干路");
        EXPECT_EQ(text(d, IDC_ROAD_CMB_BOARD), L"二块板型");
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_REDWIDTH), L"35.700");
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_NAME), L"建设西路") << "what was typed meanwhile stays";
        EXPECT_FALSE(enabled(d, IDC_ROAD_CMB_TYPE));
        EXPECT_FALSE(enabled(d, IDC_ROAD_CMB_GRADE));

        // A new red-line width keeps its split when the switch goes off.
        user::click(redOnly);
        // A red line of 40 typed while the switch is on replaces the saved widths. Switching off
        // then keeps the even split 40/2 = 20, enables the lane edits again and locks the red-line
        // edit.
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_REDWIDTH), L"40");
        user::click(redOnly);
        EXPECT_EQ(widths(d), (Texts{L"0", L"0", L"0", L"0", L"20", L"20", L"0", L"0", L"0"}));
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_REDWIDTH), L"40.000");
        EXPECT_FALSE(enabled(d, IDC_ROAD_EDIT_REDWIDTH));
        EXPECT_TRUE(enabled(d, IDC_ROAD_EDIT_LEFTMOTOR));
        // Cancel, so the run expects IDCANCEL and returns the given record.
        user::click(*d.dlgItem(IDCANCEL));
    }, IDCANCEL);
}

TEST_F(RoadParamDlgTest, CornerCrossingAndAnnotationFieldsPassThroughAsTheyWereGiven) {
    removeDataFile();
    ROADPARAM given = twoBoardRoad();
    // Fields with no control in these tests get unusual values, so the test can show they come
    // back unchanged after OK.
    given.nCornerType = 7;
    given.nTurnRadiusType = 2;
    given.dTurnRadius = 14.5;
    given.nCrossType = 4;
    given.nCrossRadiusType = 1;
    given.dCrossRadius = -1.0;  // looked up in the table, with a basis the road design panel would not keep
    given.bMarkCurve = 1;
    given.bMarkCorner = 1;
    wcscpy(given.szCornerMark, L"交点");
    given.dLeftRedExt = -3;  // offsets of any size come back as they went in
    given.dRightRedExt = 2000000;
    given.strSection = L"35.7(4.1+12.25+3+12.25+4.1)";
    given.dLeftGreen = 1.5;
    given.nDrawMode = 1;

    const ROADPARAM back = run(given, [&](CRoadParamDlg& d) {
        // Only one sidewalk width is edited, so no board change resets anything.
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_LEFTWALK), L"5");
        user::click(*d.dlgItem(IDOK));
    });
    EXPECT_EQ(back.dLeftWalk, 5);
    EXPECT_EQ(back.nCornerType, 7);
    EXPECT_EQ(back.nTurnRadiusType, 2);
    EXPECT_EQ(back.dTurnRadius, 14.5);
    EXPECT_EQ(back.nCrossType, 4);
    EXPECT_EQ(back.nCrossRadiusType, 1);
    EXPECT_EQ(back.dCrossRadius, -1.0);
    EXPECT_EQ(back.bMarkCurve, 1);
    EXPECT_EQ(back.bMarkCorner, 1);
    EXPECT_STREQ(back.szCornerMark, L"交点");
    EXPECT_EQ(back.dLeftRedExt, -3);
    EXPECT_EQ(back.dRightRedExt, 2000000);
    // The section text comes back as given even though the left sidewalk changed from 4.1 to 5.
    EXPECT_EQ(back.strSection, given.strSection) << "not handed: the caller's";
    EXPECT_EQ(back.dLeftGreen, 1.5);
}

TEST_F(RoadParamDlgTest, ARoadTypeTheDataFileLacksFallsBackToTheBuiltInListsUntilTheNextOpening) {
    // Lines begin with $ for a type, @ for a grade and # for a board name followed by its nine
    // widths joined by '+'. The file has one type, one grade and two boards.
    writeDataFile(
        "$城市型道路\n"
        "@主干路\n"
        "#一块板型:4+0+0+10+0+10+0+0+4\n"
        "#两块板:3+0+0+9+2+9+0+0+3\n");
    ROADPARAM residential;
    // Type 2 is missing from the file, so this opening uses the three types and three boards of
    // the dialog's own lists.
    residential.nRoadType = 2;
    residential.nGrade = 1;
    residential.dLeftMotor = residential.dRightMotor = 3;
    run(residential, [&](CRoadParamDlg& d) {
        EXPECT_EQ(entries(d, IDC_ROAD_CMB_TYPE), (Texts{L"公路型道路", L"城市型道路", L"居住型道路"}));
        EXPECT_EQ(text(d, IDC_ROAD_CMB_GRADE), L"小区路");
        EXPECT_EQ(entries(d, IDC_ROAD_CMB_BOARD), (Texts{L"一块板型", L"二块板型", L"三块板型"}));
        user::pick(combo(d, IDC_ROAD_CMB_BOARD), L"三块板型");
        EXPECT_EQ(widths(d), (Texts{L"1", L"1", L"2", L"2", L"2.5", L"2.5", L"0", L"2", L"2"})) << "the built-in widths";
        user::click(*d.dlgItem(IDCANCEL));
    }, IDCANCEL);

    ROADPARAM city;
    city.nRoadType = 1;
    city.dLeftMotor = city.dRightMotor = 10;
    // A second dialog on the same file lists only the file's one type and its two boards, so the
    // fallback lasted for one opening only.
    const ROADPARAM back = run(city, [&](CRoadParamDlg& d) {
        EXPECT_EQ(entries(d, IDC_ROAD_CMB_TYPE), (Texts{L"城市型道路"}));
        EXPECT_EQ(entries(d, IDC_ROAD_CMB_BOARD), (Texts{L"一块板型", L"两块板"}));
        user::pick(combo(d, IDC_ROAD_CMB_BOARD), L"两块板");
        // The file's 3+0+0+9+2+9+0+0+3 comes out as motor lanes 9, sidewalks 3 and middle
        // separator 2.
        EXPECT_EQ(widths(d), (Texts{L"9", L"9", L"0", L"0", L"3", L"3", L"2", L"0", L"0"})) << "the file's widths";
        user::click(*d.dlgItem(IDOK));
    });
    EXPECT_EQ(back.nRoadType, 1) << "the code of the file's 城市型道路";
    // "两块板" is at position 1 in the file's list, giving nBoard 1.
    EXPECT_EQ(back.nBoard, 1);
}

TEST_F(RoadParamDlgTest, AtDimlfacOneThousandthTheWidthsAreDrawingUnits) {
    removeDataFile();
    // At DIMLFAC 0.001 the widths are in drawing units: 7000+7000+3000+3000 = 20000, shown as
    // "20000.000".
    setDimlfac(0.001);
    ROADPARAM road;
    road.nRoadType = 1;
    road.nGrade = 3;
    road.dLeftMotor = road.dRightMotor = 7000;
    road.dLeftWalk = road.dRightWalk = 3000;
    const ROADPARAM back = run(road, [&](CRoadParamDlg& d) {
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_REDWIDTH), L"20000.000");
        user::pick(combo(d, IDC_ROAD_CMB_BOARD), L"二块板型");
        // The two-board defaults appear in the same units, 4500, 3000 and 2000, and come back
        // unchanged in the record.
        EXPECT_EQ(widths(d), (Texts{L"4500", L"4500", L"0", L"0", L"3000", L"3000", L"2000", L"0", L"0"}));
        user::click(*d.dlgItem(IDOK));
    });
    EXPECT_EQ(back.dLeftMotor, 4500);
    EXPECT_EQ(back.dMidSep, 2000);
}

TEST_F(RoadParamDlgTest, OkWithAWidthThatIsNoNumberStaysOpenUntilItIsMended) {
    removeDataFile();
    const ROADPARAM back = run(twoBoardRoad(), [&](CRoadParamDlg& d) {
        // One answer is queued before the bad entry and one before OK. Both boxes carry the same
        // prompt.
        answerMessageBox();
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_LEFTMOTOR), L"x");
        // A width that is not a number leaves the red line at its last sum instead of counting it.
        EXPECT_EQ(text(d, IDC_ROAD_EDIT_REDWIDTH), L"35.700");
        answerMessageBox();
        user::click(*d.dlgItem(IDOK));
        // The failed OK keeps the dialog open, so the edit can be mended and OK pressed again.
        EXPECT_FALSE(d.hasEnded());
        EXPECT_EQ(messageBoxTexts(), (Texts{L"请输入一个数字。", L"请输入一个数字。"}));
        user::typeInto(*d.dlgItem(IDC_ROAD_EDIT_LEFTMOTOR), L"11");
        user::click(*d.dlgItem(IDOK));
    });
    EXPECT_EQ(back.dLeftMotor, 11);
}

TEST_F(RoadParamDlgTest, TheHelpButtonOpensTheHelpFileAtRoadDrawing) {
    // Runs with whatever data file the fixture holds, since help does not depend on the lists.
    run(twoBoardRoad(), [&](CRoadParamDlg& d) {
        user::click(*d.dlgItem(IDHELP));
        user::click(*d.dlgItem(IDCANCEL));
    }, IDCANCEL);
    // One click gives exactly one help request, with the keyword 道路绘制.
    ASSERT_EQ(desktop().services().helpRequests().size(), 1u);
    EXPECT_EQ(desktop().services().helpRequests()[0].keyword, L"道路绘制");
}
