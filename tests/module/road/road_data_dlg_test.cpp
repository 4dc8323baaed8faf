// The road data dialog "查看修改道路参数", run modally on a road of the drawing as the road data
// command runs it: what it shows of the road, what OK hands back (the red-line-only sums, the
// separators), the regenerate switch in the drawing, the road class, and "选道路" on a drawing with
// road centre lines.
#include <gtest/gtest.h>

#include "addon/roadbase/road_base.h"
#include "addon/velacad/custom_param.h"
#include "addon/xdatadeal/xdata.h"
#include "drawing_builder.h"
#include "module/road/road_data_dlg.h"
#include "road_design_fixture.h"

using namespace host::ui;
using host::testing::pt;
using roadtest::Texts;

namespace {

class RoadDataDlgTest : public roadtest::RoadDialogTest {
protected:
    // The road is a four-board road (nBoard 3) whose eleven-part section sums to 37.
    RoadDataDlgTest() {
        road_.nRoadType = 2;
        road_.nBoard = 3;
        road_.nDrawMode = 1;
        road_.strSection = L"0+4.5+3.5+2+7.5+2+7.5+2+3.5+4.5+0";
        road_.strSectionDesc = L"四幅路";
        road_.strRoadName = L"人民路";
        road_.strDirection = L"南～北";
        road_.nCrossType = 4;
        // A view centred at (50,0) with size 200 covers the test roads near the origin. The
        // picking test later moves the view away to show that a road outside it is not found.
        host_.db().variables().set(L"VIEWCTR", host::Point3d{50, 0, 0});
        host_.db().variables().set(L"VIEWSIZE", 200.0);
    }

    // A road centre line from a to b carrying the record.
    host::ObjectId addRoad(host::Point3d a, host::Point3d b, const ROADPARAM& road) {
        // The road record is attached to the line as xdata. The EXPECT makes a failed write
        // visible instead of letting the dialog open on a bare line.
        const host::ObjectId id = host::testing::add(host_.db(), host::testing::line(a, b));
        EXPECT_TRUE(vela_dl_Set_Xdata(id, road));
        return id;
    }
    // Runs the dialog on the road as the command does; drive plays the planner and ends it.
    int run(host::ObjectId id, const std::function<void(CRoadDataDlg&)>& drive) {
        // Each run builds a new dialog on the fixture's road_, so control state does not carry
        // over between runs. OnlyRepairData is read through the class, not an instance, and the
        // regenerate test relies on its value across runs.
        dlg_ = std::make_unique<CRoadDataDlg>(&parent_);
        dlg_->idRoad = id;
        dlg_->SetRoadParam(&road_);
        return host::testing::runModal<CRoadDataDlg>(*dlg_, drive);
    }
    ROADPARAM result() {
        ROADPARAM r;
        // This reads from the last dialog made, so it is meaningful only after run has returned.
        dlg_->GetRoadParam(&r);
        return r;
    }
    static void ok(CRoadDataDlg& d) { user::click(*d.dlgItem(IDOK)); }
    static bool checked(CRoadDataDlg& d, int id) { return d.isDlgButtonChecked(id) == BST_CHECKED; }

    ROADPARAM road_;
    // The dialog is kept after the modal run ends, so tests can query StatusText, the green lines
    // and the picked names afterwards.
    std::unique_ptr<CRoadDataDlg> dlg_;
};

}  // namespace

TEST_F(RoadDataDlgTest, ItShowsTheRoadItsStatusRemarkDirectionAndSection) {
    const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
    // The status and the remark come from their own xdata entries on the road, not from the
    // ROADPARAM record.
    ARX_DATA::CVGisXData::SetTo(id, L"QS_SSQK", L"在建");
    ARX_DATA::CVGisXData::SetTo(id, L"QS_DLBZ", L"二期拓宽");
    run(id, [&](CRoadDataDlg& d) {
        EXPECT_EQ(d.text(), L"查看修改道路参数");
        // The expected client height is 392 dialog units, mapped to pixels the same way the dialog
        // maps them.
        EXPECT_EQ(d.clientRect().height(), d.mapDialogRect({0, 0, 183, 392}).height());
        EXPECT_EQ(text(d, IDC_RD_EDIT_NAME), L"人民路");
        EXPECT_EQ(text(d, IDC_RD_CMB_STATUS), L"在建");
        EXPECT_EQ(text(d, IDC_RD_EDIT_REMARK), L"二期拓宽");
        EXPECT_EQ(text(d, IDC_RD_CMB_DIRECTION), L"南～北");
        EXPECT_FALSE(enabled(d, IDC_RD_CMB_DIRECTION));
        // The fixture's nRoadType 2 selects the third grade entry.
        EXPECT_EQ(text(d, IDC_RD_CMB_GRADE), L"次干路") << "index nRoadType";
        EXPECT_EQ(text(d, IDC_RD_CMB_BOARD), L"四块板型");
        EXPECT_EQ(d.Boards().CurrentIndex(), 3);
        CRoadBoard& board = *d.Boards().Current();
        // FIELD1 shows 4.5, which is the second value of the road's strSection.
        EXPECT_EQ(board.dlgItemText(IDC_BK_FIELD1), L"4.5") << "the road's own section, not the file's default";
        EXPECT_EQ(board.dlgItemText(IDC_BK_DESC), L"四幅路");
        EXPECT_FALSE(checked(d, IDC_RD_CHECK_REDONLY));
        EXPECT_TRUE(checked(d, IDC_RD_CHECK_REGENERATE));
        EXPECT_FALSE(visible(d, IDC_RD_EDIT_GREENLEFT));
        // The status is changed before OK so that StatusText is shown to return the picked entry
        // rather than the stored "在建".
        user::pick(combo(d, IDC_RD_CMB_STATUS), L"现状");
        ok(d);
    });
    EXPECT_EQ(dlg_->StatusText(), L"现状");
    EXPECT_EQ(result().strDirection, L"南～北");
    // The fixture set nCrossType to 4, and the result still carries 4 after OK.
    EXPECT_EQ(result().nCrossType, 4) << "passed through";
}

TEST_F(RoadDataDlgTest, DirectionAndGreenLinesAsTheRoadKeepsThem) {
    const struct {
        const wchar_t* direction;
        const wchar_t* shown;
        const wchar_t* greenLines;  // null: the road has no "QD_DLLX"
        const wchar_t* left;
        const wchar_t* right;
    } cases[] = {{L"东～西", L"东～西", L"1.5+2", L"1.5", L"2"},
                 {L"西～东", L"东～西", L"1.5+2+3", L"0.0", L"0.0"},
                 {L"南～北", L"南～北", nullptr, L"0.0", L"0.0"}};
    // In the second case both the direction and the number of green-line parts change, so that
    // case fixes only their combined outcome: both sides read "0.0".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.direction);
        road_.strDirection = c.direction;
        const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
        // When greenLines is null no "QD_DLLX" entry is written, and both sides then read "0.0".
        if (c.greenLines) ARX_DATA::CVGisXData::SetTo(id, L"QD_DLLX", c.greenLines);
        run(id, [&](CRoadDataDlg& d) {
            EXPECT_EQ(text(d, IDC_RD_CMB_DIRECTION), c.shown);
            ok(d);
        });
        EXPECT_EQ(dlg_->GreenLineLeft(), c.left);
        EXPECT_EQ(dlg_->GreenLineRight(), c.right);
    }
}

// With red line only, the whole section total goes to the sidewalks. The total is
// 4.5+3.5+2+7.5+2+7.5+2+3.5+4.5 = 37, so each sidewalk gets 18.5.
TEST_F(RoadDataDlgTest, RedLineOnlyGivesEachSidewalkItsHalfAndNoSeparators) {
    const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
    run(id, [&](CRoadDataDlg& d) {
        EXPECT_TRUE(enabled(d, IDC_RD_CHECK_FGD)) << "a full four-board road";
        user::click(*d.dlgItem(IDC_RD_CHECK_REDONLY));
        EXPECT_FALSE(enabled(d, IDC_RD_CHECK_FGD));
        EXPECT_FALSE(checked(d, IDC_RD_CHECK_FGD));
        ok(d);
    });
    const ROADPARAM r = result();
    EXPECT_DOUBLE_EQ(r.dLeftWalk, 18.5);
    EXPECT_DOUBLE_EQ(r.dRightWalk, 18.5);
    // Every lane and separator width comes back as zero.
    for (double w : {r.dLeftMotor, r.dRightMotor, r.dLeftNonMotor, r.dRightNonMotor, r.dLeftSep, r.dMidSep, r.dRightSep}) EXPECT_EQ(w, 0);
    // The fixture's nDrawMode of 1 comes back as 0 once red line only is on.
    EXPECT_EQ(r.nDrawMode, 0);
    EXPECT_EQ(dlg_->IsDrawFgd(), 0);
}

TEST_F(RoadDataDlgTest, SeparatorsAreDrawnOnlyForMoreThanOneBoard) {
    const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
    run(id, [&](CRoadDataDlg& d) {
        // The click toggles the box, so it is clicked only when the box is unchecked; a box that
        // is already checked would otherwise be turned off.
        if (!checked(d, IDC_RD_CHECK_FGD)) user::click(*d.dlgItem(IDC_RD_CHECK_FGD));
        ok(d);
    });
    EXPECT_EQ(dlg_->IsDrawFgd(), 1);
    run(id, [&](CRoadDataDlg& d) {
        // Switching to one board disables and clears the separator switch at once, before OK.
        user::pick(combo(d, IDC_RD_CMB_BOARD), L"一块板型");
        EXPECT_FALSE(enabled(d, IDC_RD_CHECK_FGD));
        EXPECT_FALSE(checked(d, IDC_RD_CHECK_FGD));
        EXPECT_EQ(d.Boards().CurrentIndex(), 0);
        ok(d);
    });
    EXPECT_EQ(dlg_->IsDrawFgd(), 0);
    EXPECT_EQ(result().nBoard, 0);
}

TEST_F(RoadDataDlgTest, TheRegenerateSwitchIsTheDrawingsRepairEntryAndCustomParameter) {
    const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
    // The lambda reads the regenerate setting as text from the custom parameter database, so the
    // setting can be checked after each run.
    auto param = [] {
        vela::OTHERPARAM p;
        VelaDB::ksGetCustomDatabase()->GetOtherCustomParam(L"修改路宽参数时,重新生成道路", &p);
        return std::wstring(p.szText);
    };
    run(id, [&](CRoadDataDlg& d) { ok(d); });
    EXPECT_EQ(CRoadDataDlg::OnlyRepairData(), 1) << "first use: the switch is on and the drawing holds the entry";
    EXPECT_EQ(param(), L"1");
    run(id, [&](CRoadDataDlg& d) {
        // OnlyRepairData follows the checkbox as soon as it is clicked, before OK is pressed.
        user::click(*d.dlgItem(IDC_RD_CHECK_REGENERATE));
        EXPECT_EQ(CRoadDataDlg::OnlyRepairData(), 0);
        ok(d);
    });
    // After OK the custom parameter holds "0", and the next run opens with the switch unchecked.
    EXPECT_EQ(param(), L"0");
    run(id, [&](CRoadDataDlg& d) {
        EXPECT_FALSE(checked(d, IDC_RD_CHECK_REGENERATE)) << "as the drawing keeps it";
        user::click(*d.dlgItem(IDC_RD_CHECK_REGENERATE));
        ok(d);
    });
    EXPECT_EQ(CRoadDataDlg::OnlyRepairData(), 1);
    EXPECT_EQ(param(), L"1");
}

TEST_F(RoadDataDlgTest, TheRoadClassIsThePlannersChoiceAndTheBoardProposesOne) {
    const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
    run(id, [&](CRoadDataDlg& d) {
        // The planner's grade choice "快速路" comes back as nRoadType 0, its index in the list.
        user::pick(combo(d, IDC_RD_CMB_GRADE), L"快速路");
        EXPECT_EQ(text(d, IDC_RD_CMB_GRADE), L"快速路");
        ok(d);
    });
    EXPECT_EQ(result().nRoadType, 0);
    EXPECT_EQ(result().nCrossType, 4) << "the crossing treatment is not this dialog's";
    run(id, [&](CRoadDataDlg& d) {
        user::pick(combo(d, IDC_RD_CMB_BOARD), L"一块板型");  // the file's default 30 m one-board section
        // Only the proposed class is checked here; this run's result is not read.
        EXPECT_EQ(text(d, IDC_RD_CMB_GRADE), L"次干路") << "30 m reaches 24 m, not 40";
        ok(d);
    });
}

TEST_F(RoadDataDlgTest, PickingARoadTakesTheNearestCentreLineWithinTenUnits) {
    const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
    // The second road lies at y = 30 and has a one-board section, so picking it changes both the
    // name and the board.
    ROADPARAM other = road_;
    other.strRoadName = L"建设路";
    other.nBoard = 0;
    other.strSection = L"0+3+16+3+0";
    addRoad(pt(0, 30), pt(100, 30), other);
    // A plain line at y = 20 lies between the roads. Nearer lines that carry no road record must
    // be passed over.
    host::testing::add(host_.db(), host::testing::line(pt(0, 20), pt(100, 20)));  // no road
    auto pick = [&](host::Point3d at, const wchar_t* name) {
        // The length of the command line text is noted before the pick, so only what this pick
        // printed is returned.
        const std::size_t printed = host_.commandLineText().size();
        host_.answers().answerPoint(at);
        run(id, [&](CRoadDataDlg& d) {
            user::click(*d.dlgItem(IDC_RD_BTN_PICKROAD));
            // After the pick the dialog is shown again with the picked road's data.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(text(d, IDC_RD_EDIT_NAME), name);
            ok(d);
        });
        return host_.commandLineText().substr(printed);
    };
    EXPECT_EQ(pick(pt(50, 11), L"人民路"), L"\n点选要查询的道路中线:") << "11 from 人民路, 19 from 建设路: nothing, silently";
    // The point (50,21) is 1 from the plain line and 9 from 建设路, so the road within ten units is
    // taken and the nearer plain line is skipped without a message.
    const std::wstring printed = pick(pt(50, 21), L"建设路");
    EXPECT_EQ(printed.find(L"你选择的不是道路中线"), std::wstring::npos);
    EXPECT_EQ(result().nBoard, 0);
    EXPECT_EQ(dlg_->Boards().CurrentIndex(), 0);

    host_.db().variables().set(L"VIEWCTR", host::Point3d{5000, 5000, 0});  // no road in view
    // With the view moved away, a point only 1 from 人民路 is reported as not a road centre line:
    // only roads in view are searched.
    EXPECT_NE(pick(pt(50, 1), L"人民路").find(L"\n你选择的不是道路中线!"), std::wstring::npos);
}

TEST_F(RoadDataDlgTest, TheRoadsAtBothEndsArePickedUntilEachIsARoad) {
    const host::ObjectId id = addRoad(pt(0, 0), pt(100, 0), road_);
    ROADPARAM start = road_, end = road_;
    start.strRoadName = L"东环路";
    end.strRoadName = L"西环路";
    const host::ObjectId first = addRoad(pt(0, -50), pt(0, 50), start);
    const host::ObjectId second = addRoad(pt(100, -50), pt(100, 50), end);
    const host::ObjectId plain = host::testing::add(host_.db(), host::testing::line(pt(50, 20), pt(60, 20)));
    // The answers are queued in order. The plain line is refused first, so the start prompt comes
    // again before the two roads are taken.
    host_.answers().answerEntity(plain);
    host_.answers().answerEntity(first);
    host_.answers().answerEntity(second);
    run(id, [&](CRoadDataDlg& d) {
        // The handler is called directly rather than by clicking a button; it asks for both ends
        // while the dialog is open.
        d.OnBnClickedButtonPickName();
        ok(d);
    });
    // The names of the start road and the end road are joined with "～".
    EXPECT_EQ(dlg_->PickedNames(), L"东环路～西环路");
    EXPECT_NE(host_.commandLineText().find(L"\n你选择的不是道路中线,请重新选择!"), std::wstring::npos);
    const std::vector<std::wstring>& asked = host_.answers().askedPrompts();
    ASSERT_GE(asked.size(), 3u);
    // The last three prompts are the start prompt twice, because the plain line was refused, and
    // then the end prompt once.
    EXPECT_EQ(std::vector<std::wstring>(asked.end() - 3, asked.end()),
              (std::vector<std::wstring>{L"\n请选择起点处相交道路中线:", L"\n请选择起点处相交道路中线:", L"\n请选择终点处相交道路中线:"}));
}
