// The road drawing palette "道路设计参数", driven as the planner does while the road command asks for
// points (or while no road is being drawn): first use, the crossing controls and their rules, the
// hosted board and the red-line-only sums, the keystrokes it types into the command line, and what
// the drawing keeps when it goes.
#include <gtest/gtest.h>

#include <memory>

#include "addon/fileutil/ini_file.h"
#include "addon/roadbase/road_base.h"
#include "addon/velabase/dat.h"
#include "addon/velacad/custom_param.h"
#include "module/attributes/dlg_road_attr_depoly.h"
#include "module/crossing/angle_set_dlg.h"
#include "module/crossing/jck_data_set_dlg.h"
#include "module/road/road_ds_dlg.h"
#include "road_design_fixture.h"

using namespace host::ui;
using host::testing::answerMessageBox;
using roadtest::Texts;

namespace {

// Every character the palette sends to the command line lands in typed_, at most one palette is
// open at a time through panel_, and teardown clears the road-drawing flag that open() sets.
class RoadDsDlgTest : public roadtest::RoadDialogTest {
protected:
    // The hook appends each character the palette types into the command line, so a test can
    // compare the whole keystroke run, for example "T\nT\n" after two extractions.
    RoadDsDlgTest() { desktop().setCommandLineHook([this](wchar_t c) { typed_ += c; }); }
    // Clearing the flag on teardown stops a drawing state set by one test from reaching the next
    // test's palette.
    ~RoadDsDlgTest() override { SetStartDrawRoad(0); }

    // Opens the palette as the road command does, with a road being drawn or not, and unfolds its
    // parameter group.
    CRoadDsDlg& open(bool drawing = true, bool unfolded = true) {
        // The flag is set before the palette is built because the tests expect it to decide the
        // opening state: with no road drawn, the crossing controls start locked on 不作处理.
        SetStartDrawRoad(drawing ? 1 : 0);
        // Assigning to panel_ first destroys any palette still open, and that destruction writes
        // its record to the drawing.
        panel_ = std::make_unique<CRoadDsDlg>(&parent_);
        // A failed creation is reported with the panel's own error text, but the reference is
        // still returned and the test goes on.
        EXPECT_TRUE(host::testing::createPanel(*panel_, &parent_)) << panel_->lastError();
        // The first-use test passes false so it can measure the folded height before unfolding by
        // hand.
        if (unfolded) unfold(*panel_);
        return *panel_;
    }
    static void unfold(CRoadDsDlg& panel) {
        // The red-line-only box serves as the sign of an unfolded group. The header is clicked
        // only while that box is hidden, so calling unfold on an already open group does nothing.
        if (!panel.dlgItem(IDC_DS_CHECK_REDONLY)->isVisible()) user::click(*panel.dlgItem(IDC_DS_GROUP_PARAM), {20, 3});
        // In a helper returning void, a failed ASSERT ends only this helper, not the calling test.
        ASSERT_TRUE(panel.dlgItem(IDC_DS_CHECK_REDONLY)->isVisible());
    }
    void close() { panel_.reset(); }
    // Returns what the palette hands the road command. It starts from a freshly built record, so
    // any field the palette does not fill keeps its construction value.
    static ROADPARAM handed(CRoadDsDlg& panel) {
        ROADPARAM r;
        panel.GetRoadParam(&r);
        return r;
    }
    // The board shown for the picked layout; its index runs from 0 for one board to 3 for four
    // boards.
    static CRoadBoard& board(CRoadDsDlg& panel) { return *panel.Boards().Current(); }
    // Types the board's fields, left to right, where they differ.
    static void typeFields(CRoadDsDlg& panel, const Texts& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Board fields have consecutive ids, so field i is IDC_BK_FIELD0 + i. The four-board
            // layout uses eleven of them and the one-board layout five.
            CWnd& field = *board(panel).dlgItem(IDC_BK_FIELD0 + static_cast<int>(i));
            // Unchanged fields are skipped so that no needless edit notifications reach the board.
            if (field.text() != values[i]) user::typeInto(field, values[i]);
        }
    }
    // Only BST_CHECKED counts, so an indeterminate box reads as unchecked.
    static bool checked(CRoadDsDlg& panel, int id) { return panel.isDlgButtonChecked(id) == BST_CHECKED; }
    static vela::OTHERPARAM customParam(const wchar_t* name) {
        vela::OTHERPARAM p;
        // If the name is missing, the test fails and the helper returns the default-built value.
        EXPECT_TRUE(VelaDB::ksGetCustomDatabase()->GetOtherCustomParam(name, &p)) << "no custom parameter of that name";
        return p;
    }
    static void setCustomParam(const wchar_t* name, const wchar_t* text) {
        vela::OTHERPARAM p;
        // Only szText is filled; the type and flag are not set here.
        std::wcscpy(p.szText, text);
        VelaDB::ksGetCustomDatabase()->SetOtherCustomParam(name, &p);
    }
    void setEdition(const wchar_t* edition) {
        // The edition is written to the Version key under ROADBASE in the settings file; the tests
        // expect "云岫版" to show the extend button and to change the crossing rules.
        fileutil::CIniFile(GetRoadBaseSettingsFile(), true).SetValue(L"ROADBASE", L"Version", edition);
    }

    std::wstring typed_;
    // Members are destroyed in reverse order of declaration. panel_ therefore goes before typed_
    // and before the base fixture's host session, so the keystrokes and records written on closing
    // still have somewhere to go.
    std::unique_ptr<CRoadDsDlg> panel_;  // goes first: closing writes to the drawing
};

// The crossing radius controls, which the treatment switches on and off.
constexpr int kRadiusControls[] = {IDC_DS_CMB_CROSSBASIS, IDC_DS_EDIT_RADIUS, IDC_DS_RADIO_LOOKUP, IDC_DS_RADIO_INPUT,
                                   IDC_DS_BTN_MODIFY,     IDC_DS_BTN_SETTINGS, IDC_DS_CHECK_ANGLE, IDC_DS_CHECK_TANGENT};

}  // namespace

// Both DIMLFAC values are run, so the test checks how drawing units scale: a looked-up radius of
// 20 shows as 20/1 = 20 or 20/0.001 = 20000.
TEST_F(RoadDsDlgTest, FirstUseWhileARoadIsDrawnOpensWithTheDefaultsAndCreatesTheRedLineOnlyParameter) {
    for (double dimlfac : {1.0, 0.001}) {
        SCOPED_TRACE(dimlfac);
        // The stored record and the red-line-only parameter are deleted on every pass; otherwise
        // the second pass would open with what the first pass's close wrote.
        vela::dat::DeleteNamedObjDict(records::kRecordDictionary, L"ROADPARAM");
        VelaDB::ksGetCustomDatabase()->DeleteOtherCustomParam(L"仅绘制道路红线");
        setDimlfac(dimlfac);
        CRoadDsDlg& panel = open(true, false);
        EXPECT_FALSE(visible(panel, IDC_DS_CHECK_REDONLY)) << "the parameter group opens folded";
        // The height is taken while the group is still folded, so that unfolding can be shown to
        // enlarge the window.
        const int folded = panel.windowRect().height();
        unfold(panel);
        EXPECT_GT(panel.windowRect().height(), folded);
        EXPECT_EQ(panel.text(), L"道路设计参数");
        EXPECT_EQ(entries(panel, IDC_DS_CMB_CLASS), (Texts{L"快速路", L"主干路", L"次干路", L"支路"}));
        EXPECT_EQ(entries(panel, IDC_DS_CMB_BOARD), (Texts{L"一块板型", L"二块板型", L"三块板型", L"四块板型"}));
        EXPECT_EQ(text(panel, IDC_DS_CMB_BOARD), L"二块板型") << "QS_DLBK's DEFAULT";
        EXPECT_TRUE(board(panel).isVisible());
        EXPECT_EQ(panel.Boards().CurrentIndex(), 1);
        EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSTYPE), L"内圆外切");
        EXPECT_TRUE(checked(panel, IDC_DS_RADIO_LOOKUP));
        EXPECT_FALSE(checked(panel, IDC_DS_RADIO_INPUT));
        EXPECT_TRUE(enabled(panel, IDC_DS_BTN_MODIFY));
        EXPECT_FALSE(enabled(panel, IDC_DS_EDIT_RADIUS)) << "looked up, the radius is not typed";
        EXPECT_EQ(text(panel, IDC_DS_EDIT_RADIUS), dimlfac == 1 ? L"20" : L"20000");
        EXPECT_TRUE(checked(panel, IDC_DS_CHECK_REDONLY));
        EXPECT_FALSE(enabled(panel, IDC_DS_CHECK_FGD));
        EXPECT_FALSE(checked(panel, IDC_DS_CHECK_FGD));
        EXPECT_FALSE(visible(panel, IDC_DS_BTN_EXTEND)) << "only the 云岫版 edition extends";
        // The first opening creates this parameter with text "1", type 5001 and flag 2.
        const vela::OTHERPARAM p = customParam(L"仅绘制道路红线");
        EXPECT_STREQ(p.szText, L"1");
        EXPECT_EQ(p.nType, 5001);
        EXPECT_EQ(p.nFlag, 2);

        // The handed treatment codes seen in these tests are 2 for 内圆外圆, 3 for 内圆外切 and 4 for
        // 内切外切.
        const ROADPARAM r = handed(panel);
        EXPECT_EQ(r.nCrossType, 3);
        // A radius of -1 marks one that is looked up rather than typed.
        EXPECT_EQ(r.dCrossRadius, -1) << "looked up";
        EXPECT_EQ(r.nCrossRadiusType, 0) << "a looked-up radius is a kerb radius";
        EXPECT_EQ(r.nDrawMode, 0);
        // The red-line extension is 2 in metres, handed over divided by DIMLFAC: 2 or 2000.
        EXPECT_DOUBLE_EQ(r.dLeftRedExt, 2 / dimlfac);
        close();
    }
}

TEST_F(RoadDsDlgTest, WhileNoRoadIsDrawnTheCrossingControlsAreLockedUntilADoubleClick) {
    CRoadDsDlg& panel = open(false);
    EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSTYPE), L"不作处理");
    EXPECT_FALSE(enabled(panel, IDC_DS_CMB_CROSSTYPE));
    EXPECT_FALSE(enabled(panel, IDC_DS_CHECK_FGD));
    for (int id : {IDC_DS_RADIO_LOOKUP, IDC_DS_RADIO_INPUT, IDC_DS_CMB_CROSSBASIS, IDC_DS_EDIT_RADIUS, IDC_DS_CHECK_TANGENT})
        EXPECT_FALSE(enabled(panel, id)) << id;

    // The double-click moves the treatment from 不作处理 to 内圆外切 and unlocks the crossing controls.
    // The separator box stays off because the road is drawn red-line-only.
    user::doubleClick(panel, {5, 60});
    EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSTYPE), L"内圆外切");
    EXPECT_TRUE(enabled(panel, IDC_DS_CMB_CROSSTYPE));
    EXPECT_FALSE(enabled(panel, IDC_DS_CHECK_FGD));
    for (int id : {IDC_DS_RADIO_LOOKUP, IDC_DS_RADIO_INPUT, IDC_DS_CMB_CROSSBASIS, IDC_DS_EDIT_RADIUS, IDC_DS_CHECK_TANGENT,
                   IDC_DS_CHECK_ANGLE, IDC_DS_BTN_SETTINGS})
        EXPECT_TRUE(enabled(panel, id)) << id;

    // Idle, the palette gives the drawing back the treatment it opened with.
    user::pick(combo(panel, IDC_DS_CMB_CROSSTYPE), L"内圆外圆");
    // The pick reaches the road command at once, as treatment 2.
    EXPECT_EQ(handed(panel).nCrossType, 2);
    close();
    // The record written on close holds 3, the treatment after the double-click, not the 2 that
    // was picked afterwards.
    EXPECT_EQ(storedRecord().nCrossType, 3);
    EXPECT_EQ(stored()->size(), 28u) << "the palette keeps all 28 values";
}

TEST_F(RoadDsDlgTest, TheTreatmentSwitchesTheRadiusControlsAndTheAngleRefreshFollowsTheTangentSwitch) {
    CRoadDsDlg& panel = open();
    // Neither 不作处理 nor 仅交叉处理 uses a radius, so both switch the radius controls off. The angle box
    // and settings stay on because the tangent switch is clear.
    for (const wchar_t* none : {L"不作处理", L"仅交叉处理"}) {
        user::pick(combo(panel, IDC_DS_CMB_CROSSTYPE), none);
        for (int id : {IDC_DS_CMB_CROSSBASIS, IDC_DS_EDIT_RADIUS, IDC_DS_RADIO_LOOKUP, IDC_DS_RADIO_INPUT, IDC_DS_BTN_MODIFY,
                       IDC_DS_CHECK_TANGENT})
            EXPECT_FALSE(enabled(panel, id)) << none << " " << id;
        EXPECT_TRUE(enabled(panel, IDC_DS_CHECK_ANGLE)) << "the angle refresh that follows, with the tangent switch clear";
        EXPECT_TRUE(enabled(panel, IDC_DS_BTN_SETTINGS));
    }
    user::pick(combo(panel, IDC_DS_CMB_CROSSTYPE), L"内切外切");
    for (int id : kRadiusControls) EXPECT_TRUE(enabled(panel, id)) << id;
    EXPECT_EQ(entries(panel, IDC_DS_CMB_CROSSBASIS), (Texts{L"缘石半径", L"红线半径"}));

    // Turning the tangent switch on disables the angle box and settings and also clears the angle
    // box.
    user::click(*panel.dlgItem(IDC_DS_CHECK_TANGENT));
    EXPECT_FALSE(enabled(panel, IDC_DS_CHECK_ANGLE)) << "a tangent length does not follow the crossing angle";
    EXPECT_FALSE(enabled(panel, IDC_DS_BTN_SETTINGS));
    EXPECT_FALSE(checked(panel, IDC_DS_CHECK_ANGLE));
    user::pick(combo(panel, IDC_DS_CMB_CROSSTYPE), L"不作处理");
    EXPECT_FALSE(enabled(panel, IDC_DS_CHECK_ANGLE)) << "the refresh keeps them off while the tangent switch is on";
    close();
    // The tangent state is read from a static after the palette has gone, so it is kept outside
    // the palette's own lifetime.
    EXPECT_EQ(CRoadYQJRadiuOpr::IsViewTriAngle(), 1) << "the tangent switch outlives the palette";
}

// Red-line-only, each sidewalk receives the sum of its half: walk, non-motor, separator and motor,
// plus half the middle. That gives 4+2+1+3+2/2 = 11 on each side.
TEST_F(RoadDsDlgTest, RedLineOnlySumsEachHalfIntoItsSidewalk) {
    CRoadDsDlg& panel = open();
    user::pick(combo(panel, IDC_DS_CMB_BOARD), L"四块板型");
    ASSERT_EQ(panel.Boards().CurrentIndex(), 3);
    // Left to right: green, walk, non-motor, separator, motor, middle, motor, separator, non-motor, walk, green.
    typeFields(panel, {L"0", L"4", L"2", L"1", L"3", L"2", L"3", L"1", L"2", L"4", L"0"});
    ASSERT_TRUE(checked(panel, IDC_DS_CHECK_REDONLY));
    ROADPARAM r = handed(panel);
    EXPECT_DOUBLE_EQ(r.dLeftWalk, 11);
    EXPECT_DOUBLE_EQ(r.dRightWalk, 11);
    for (double w : {r.dLeftMotor, r.dRightMotor, r.dLeftNonMotor, r.dRightNonMotor, r.dLeftSep, r.dMidSep, r.dRightSep}) EXPECT_EQ(w, 0);
    EXPECT_EQ(r.nDrawMode, 0);
    EXPECT_EQ(r.nBoard, 3);

    // Clearing red-line-only gives a full road: each width is handed over on its own, the middle
    // of 2 becomes the centre separator, and the section string joins every field with '+'.
    user::click(*panel.dlgItem(IDC_DS_CHECK_REDONLY));
    EXPECT_TRUE(enabled(panel, IDC_DS_CHECK_FGD)) << "separators for a full four-board road";
    EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSBASIS), L"缘石半径");
    r = handed(panel);
    EXPECT_EQ(r.nDrawMode, 1);
    EXPECT_DOUBLE_EQ(r.dLeftMotor, 3);
    EXPECT_DOUBLE_EQ(r.dMidSep, 2);
    EXPECT_EQ(r.strSection, L"0+4+2+1+3+2+3+1+2+4+0");
}

TEST_F(RoadDsDlgTest, IsDrawFgdIsTheCheckBoxExceptForOneBoard) {
    CRoadDsDlg& panel = open();
    user::click(*panel.dlgItem(IDC_DS_CHECK_REDONLY));  // full road
    user::pick(combo(panel, IDC_DS_CMB_BOARD), L"三块板型");
    user::click(*panel.dlgItem(IDC_DS_CHECK_FGD));
    EXPECT_EQ(panel.IsDrawFgd(), 1);
    user::pick(combo(panel, IDC_DS_CMB_BOARD), L"一块板型");
    EXPECT_FALSE(enabled(panel, IDC_DS_CHECK_FGD));
    // The box is forced on while disabled, to show that a one-board layout ignores it.
    panel.checkDlgButton(IDC_DS_CHECK_FGD, BST_CHECKED);  // whatever the box shows
    EXPECT_EQ(panel.IsDrawFgd(), 0);
}

TEST_F(RoadDsDlgTest, ExtractTypesTEachTimeAndClosingTypesQOnceWhenThePaletteLosesTheFocus) {
    CRoadDsDlg& panel = open();
    // Each click on extract types "T" and a newline.
    user::click(*panel.dlgItem(IDC_DS_BTN_EXTRACT));
    user::click(*panel.dlgItem(IDC_DS_BTN_EXTRACT));
    EXPECT_EQ(typed_, L"T\nT\n");
    typed_.clear();
    // The close button types "Q" and a newline and destroys the window. Once it has finished,
    // IsClosing reads false again.
    user::click(*panel.dlgItem(IDC_FLAX_CLOSE));
    EXPECT_FALSE(panel.isWindow());
    EXPECT_EQ(typed_, L"Q\n");
    EXPECT_FALSE(CRoadDsDlg::IsClosing());
    // Neither losing the focus nor the later destruction adds a second "Q".
    user::focus(parent_);
    close();
    EXPECT_EQ(typed_, L"Q\n") << "once";

    // A palette that the command takes away itself answers nothing.
    open();
    typed_.clear();
    // Destroying the palette without its close button types nothing.
    close();
    EXPECT_EQ(typed_, L"");
}

TEST_F(RoadDsDlgTest, SetAndGetRoadParamCarryTheRecordAndTheLookUpRadius) {
    CRoadDsDlg& panel = open();
    ROADPARAM in;
    in.nBoard = 2;
    in.strSection = L"0+3+3.5+1.5+14+1.5+3.5+3+0";
    in.strSectionDesc = L"三幅路";
    in.nDrawMode = 1;
    in.nCrossType = 4;
    in.nCrossRadiusType = 1;
    in.dCrossRadius = -1;
    in.strRoadName = L"滨江路";
    in.strDirection = L"东～西";
    in.dLeftGreen = 9;
    // nBoard 2 picks 三块板型. The section shows the motor way as 14, handed back as 7 on each side,
    // and the non-motor ways as 3.5 each.
    panel.SetRoadParam(&in);
    EXPECT_EQ(text(panel, IDC_DS_CMB_BOARD), L"三块板型");
    EXPECT_EQ(board(panel).dlgItemText(IDC_BK_DESC), L"三幅路");
    EXPECT_TRUE(checked(panel, IDC_DS_RADIO_LOOKUP));
    // The record asked for the red-line basis, but with -1, a looked-up radius, the palette shows
    // the kerb basis.
    EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSBASIS), L"缘石半径") << "a table radius is a kerb radius";
    EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSTYPE), L"内切外切");
    EXPECT_EQ(text(panel, IDC_DS_EDIT_NAME), L"滨江路");

    ROADPARAM out;
    out.strDirection = L"南～北";
    panel.GetRoadParam(&out);
    EXPECT_EQ(out.dCrossRadius, -1);
    // GetRoadParam leaves the direction untouched; here the caller's value survives.
    EXPECT_EQ(out.strDirection, L"南～北") << "the caller's own";
    // The green width of 9 given to SetRoadParam is not handed back, because the section's green
    // fields are 0.
    EXPECT_EQ(out.dLeftGreen, 0) << "the green belts are the board's";
    EXPECT_DOUBLE_EQ(out.dLeftMotor, 7);
    EXPECT_DOUBLE_EQ(out.dLeftNonMotor, 3.5);
    EXPECT_EQ(out.strRoadName, L"滨江路");

    // Choosing the typed radius enables the edit, and its value then replaces -1.
    user::click(*panel.dlgItem(IDC_DS_RADIO_INPUT));
    EXPECT_TRUE(enabled(panel, IDC_DS_EDIT_RADIUS));
    user::typeInto(*panel.dlgItem(IDC_DS_EDIT_RADIUS), L"15");
    panel.GetRoadParam(&out);
    EXPECT_EQ(out.dCrossRadius, 15);
}

TEST_F(RoadDsDlgTest, StoredRecordsOfBothFormsAndTheirOffsetsAndTableRadiusOpenAsTheyShould) {
    setDimlfac(0.001);
    ROADPARAM kept;
    kept.nBoard = 3;
    kept.nDrawMode = 1;
    kept.dCrossRadius = -1;
    kept.dLeftRedExt = 0;           // ignored: the form keeps its own
    kept.dRightRedExt = 2000000000;  // 2 000 000 m as drawing units: ignored too
    kept.strRoadName = L"长安街";
    // SetDataToDb and GetDataFromDb return 1 on success.
    ASSERT_EQ(CRoadDsDlg::SetDataToDb(&kept), 1);
    // The radius sits at index 20 of the stored chain. At DIMLFAC 0.001 the -1 marker stays -1
    // instead of being scaled.
    EXPECT_EQ((*stored())[20].real(), -1) << "the table's radius is stored unscaled";
    ROADPARAM read;
    ASSERT_EQ(CRoadDsDlg::GetDataFromDb(&read), 1);
    EXPECT_EQ(read.dCrossRadius, -1);

    CRoadDsDlg& panel = open();
    EXPECT_TRUE(checked(panel, IDC_DS_RADIO_LOOKUP));
    // A stored nDrawMode of 1 opens as a full road, so red-line-only is unchecked.
    EXPECT_FALSE(checked(panel, IDC_DS_CHECK_REDONLY));
    const ROADPARAM r = handed(panel);
    EXPECT_EQ(r.dLeftRedExt, 0) << "never set: construction's 0";
    EXPECT_EQ(r.dRightRedExt, 0);
    EXPECT_EQ(r.strRoadName, L"长安街");
    close();

    // The road design panel's 25 values: the last three keep what the palette had.
    ROADPARAM design = kept;
    design.nDrawMode = 0;
    // Only the first 25 values are written, so the record lacks its trailing ones.
    store(design, 25);
    open();
    // The earlier reference died with close(); the new palette is reached through panel_.
    EXPECT_FALSE(checked(*panel_, IDC_DS_CHECK_REDONLY)) << "nDrawMode of construction: a full road";
}

TEST_F(RoadDsDlgTest, TheCrossingParameterFollowsTheTreatmentAndTheRoadClassOutsideThePlainEdition) {
    // The palette opens on the treatment held in this drawing parameter.
    setCustomParam(L"交叉口处理方式", L"内圆外圆");
    CRoadDsDlg& panel = open();
    EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSTYPE), L"内圆外圆") << "the drawing's crossing parameter";
    user::pick(combo(panel, IDC_DS_CMB_CROSSTYPE), L"仅交叉处理");
    // Handing the parameters over is what writes the treatment back, with flag 2.
    handed(panel);
    EXPECT_STREQ(customParam(L"交叉口处理方式").szText, L"仅交叉处理");
    EXPECT_EQ(customParam(L"交叉口处理方式").nFlag, 2);
    // Changing the road class reloads the treatment from the parameter, which now holds 仅交叉处理.
    user::pick(combo(panel, IDC_DS_CMB_CLASS), L"快速路");
    EXPECT_EQ(text(panel, IDC_DS_CMB_CROSSTYPE), L"仅交叉处理") << "taken again from the parameter";
    close();

    setEdition(L"云岫版");
    CRoadDsDlg& plain = open();
    EXPECT_TRUE(visible(plain, IDC_DS_BTN_EXTEND));
    user::pick(combo(plain, IDC_DS_CMB_CROSSTYPE), L"内切外切");
    // In the 云岫版 edition a class change resets the treatment to 不作处理, and handing over leaves the
    // parameter as it was.
    user::pick(combo(plain, IDC_DS_CMB_CLASS), L"快速路");
    EXPECT_EQ(text(plain, IDC_DS_CMB_CROSSTYPE), L"不作处理");
    handed(plain);
    EXPECT_STREQ(customParam(L"交叉口处理方式").szText, L"仅交叉处理") << "the plain edition writes no crossing parameter";
}

TEST_F(RoadDsDlgTest, ClosingKeepsTheShownSectionInTheBoardFileAndTheRecordInTheDrawing) {
    CRoadDsDlg& panel = open();
    user::click(*panel.dlgItem(IDC_DS_CHECK_REDONLY));
    user::pick(combo(panel, IDC_DS_CMB_BOARD), L"一块板型");
    typeFields(panel, {L"0", L"3", L"16", L"3", L"0"});
    user::typeInto(*panel.dlgItem(IDC_DS_EDIT_NAME), L"解放路");
    // Closing stores the record and saves the shown section in the board file as the one-board
    // default.
    close();
    const ROADPARAM r = storedRecord();
    EXPECT_EQ(r.nBoard, 0);
    // The one-board motor width of 16 is split into 8 on each side.
    EXPECT_DOUBLE_EQ(r.dLeftMotor, 8);
    EXPECT_EQ(r.strRoadName, L"解放路");
    std::wstring boardFile;
    ASSERT_TRUE(GetRoadBoardFile(boardFile));
    // The saved default is the total width followed by the section: 0+3+16+3+0 = 22.
    EXPECT_EQ(fileutil::CIniFile(boardFile, false).GetValue(L"一板块道路", L"DEFAULT"), L"22(0+3+16+3+0)");
}

TEST_F(RoadDsDlgTest, WithoutTheRoadAttributeFileThePaletteSaysSoAndOpensWithEmptyLists) {
    std::wstring attributes;
    ASSERT_TRUE(GetRoadAttributeFile(attributes));
    std::filesystem::remove(fileutil::NativePath(attributes));
    // The answer is set up before opening so that the failure message does not block the test.
    answerMessageBox();
    CRoadDsDlg& panel = open();
    EXPECT_EQ(host::testing::messageBoxTexts().front(), L"配置文件读取失败!");
    EXPECT_TRUE(entries(panel, IDC_DS_CMB_CLASS).empty());
    EXPECT_TRUE(entries(panel, IDC_DS_CMB_BOARD).empty());
}

TEST_F(RoadDsDlgTest, ModifyOpensTheCrossingTableOnTheStandardsFileOrTheCommonOneAndSettingsTheAngleRules) {
    const std::filesystem::path standard = planbase::AddonRoot() / "standards" / "国家标准" / "参数配置" / "道路交叉口参数.ini";
    const std::filesystem::path common = planbase::AddonRoot() / "config" / "jckdata.ss";
    CRoadDsDlg& panel = open();
    // The standards file is tried first. Each pass deletes the file it found, so the second pass
    // falls back to the common file, and once both are gone Modify only reports the read failure.
    for (const std::filesystem::path& expected : {standard, common}) {
        SCOPED_TRACE(expected.string());
        std::wstring opened;
        desktop().onNextModal([&](CWnd& w) {
            auto* table = dynamic_cast<CJCKDataSetDlg*>(&w);
            ASSERT_NE(table, nullptr);
            opened = table->GetFilePath();
            // The table is cancelled, so neither file is rewritten.
            user::click(*table->dlgItem(IDCANCEL));
        });
        user::click(*panel.dlgItem(IDC_DS_BTN_MODIFY));
        EXPECT_EQ(std::filesystem::path(fileutil::NativePath(opened)), expected);
        std::filesystem::remove(expected);
    }
    answerMessageBox();
    user::click(*panel.dlgItem(IDC_DS_BTN_MODIFY));
    EXPECT_EQ(host::testing::messageBoxTexts(), (Texts{L"配置文件读取失败!"}));

    bool angles = false;
    desktop().onNextModal([&](CWnd& w) {
        angles = dynamic_cast<CAngleSetDlg*>(&w) != nullptr;
        // The angle dialog is dismissed with WM_CLOSE once its type has been noted.
        w.sendMessage(WM_CLOSE);
    });
    user::click(*panel.dlgItem(IDC_DS_BTN_SETTINGS));
    EXPECT_TRUE(angles);
}

TEST_F(RoadDsDlgTest, ExtendEditsTheRoadsAttributesInThePlainEdition) {
    setEdition(L"云岫版");
    CRoadDsDlg& panel = open();
    // In the 云岫版 edition the handed record already carries the standard's attributes, with 道路编码
    // first.
    EXPECT_EQ(handed(panel).vecAttrName.front(), L"道路编码") << "the standard's attributes with their defaults";
    desktop().onNextModal([&](CWnd& w) {
        auto* attributes = dynamic_cast<CDlgRoadAttrDepoly*>(&w);
        ASSERT_NE(attributes, nullptr);
        auto* grid = attributes->dlgItemAs<CListCtrl>(IDC_ROADATTR_LIST);
        // Row 0, column 3 is the value cell of the first attribute; after OK, its new value is
        // what the palette hands over.
        grid->setItemText(0, 3, L"DL-001");
        user::click(*attributes->dlgItem(IDOK));
    });
    user::click(*panel.dlgItem(IDC_DS_BTN_EXTEND));
    EXPECT_EQ(handed(panel).vecAttrValue.front(), L"DL-001");
}

TEST_F(RoadDsDlgTest, AStoredBoardIndexOutsideTheFourLayoutsKeepsThePaletteClosed) {
    ROADPARAM odd;
    odd.nBoard = 7;
    odd.strRoadName = L"旧路";
    // Stored with nBoard 7, beyond the four layouts at indexes 0 to 3.
    store(odd);
    answerMessageBox();
    // The palette lives on the stack here, so the fixture's panel_ stays empty.
    CRoadDsDlg panel(&parent_);
    EXPECT_FALSE(host::testing::createPanel(panel, &parent_));
    EXPECT_EQ(host::testing::messageBoxTexts(), (Texts{L"显示对话框失败!"}));
    // The failed opening writes nothing back, so the record keeps its 7.
    EXPECT_EQ(storedRecord().nBoard, 7) << "the drawing's record as it was";
}
