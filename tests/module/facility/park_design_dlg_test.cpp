// The parking lot panel: the defaults written when the drawing has none, the stall table by car
// class and way with the S2 rule and the sketch of each way, the unit figures, the design mode that
// turns lengths into counts and back, a record kept in mode 1, writing back on closing, the caller's
// getter and setter, the frames and help.
#include <memory>
#include <vector>

#include "facility_testing.h"
#include "host/ui/user.h"
#include "module/facility/park_design_dlg.h"
#include "module/resources/resource.h"

using namespace host::ui;
using facilitytest::Near;

namespace {

// Key of the parking record: three integers (mode, car class, way) followed by six reals.
constexpr wchar_t kKey[] = L"PARKPARAMXREC";

// Panels here are created as children of the fixture's parent_ window.
class ParkDesignTest : public facilitytest::PanelTest {
protected:
    std::unique_ptr<CParkDesignDlg> open() {
        auto panel = std::make_unique<CParkDesignDlg>(&parent_);
        EXPECT_TRUE(host::testing::createPanel(*panel, &parent_)) << panel->lastError();
        return panel;
    }
    static ComboBox& combo(CParkDesignDlg& p, int id) { return *p.dlgItemAs<CComboBox>(id); }
    // Chooses a combo entry by its text; the numeric-index form is used where a test walks every
    // way.
    static void pick(CParkDesignDlg& p, int id, const wchar_t* entry) { user::pick(combo(p, id), entry); }
    static Bitmap sketch(CParkDesignDlg& p) { return p.dlgItemAs<CStatic>(IDC_PARK_SKETCH)->bitmap(); }
    // B, L, S, S2 as shown.
    static std::vector<double> stall(CParkDesignDlg& p) {
        // B, L, S and S2 as numbers, NaN for a field holding none, so a bad field fails Near
        // rather than matching.
        return {shown(p, IDC_PARK_EDIT_PARKDIST), shown(p, IDC_PARK_EDIT_WIDTHFORPARK), shown(p, IDC_PARK_EDIT_WIDTHFORPATH),
                shown(p, IDC_PARK_EDIT_WIDTHFORPATH2)};
    }
    // Each shown value must equal metres / dimlfac up to division rounding. An S2 of 0 stays 0 at
    // any scale.
    void expectStall(CParkDesignDlg& p, std::vector<double> metres, double dimlfac) {
        const std::vector<double> got = stall(p);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(Near(got[i], metres[i] / dimlfac)) << "value " << i;
    }
    // A record stored as the drawing keeps it: three integers and six reals.
    void storeRaw(int mode, int carType, int way, std::vector<double> reals) {
        host::ValueChain chain;
        for (int n : {mode, carType, way}) chain.emplace_back(90, static_cast<std::int32_t>(n));
        for (double r : reals) chain.emplace_back(40, r);
        store(kKey, chain);
    }
};

}  // namespace

// Runs the new-drawing case at DIMLFAC 1 and at 0.001.
class ParkDesignNewDrawing : public ParkDesignTest, public ::testing::WithParamInterface<double> {};

TEST_P(ParkDesignNewDrawing, OpensWithTheFirstWayOfSmallCarsAndHoldsItAtOnce) {
    const double dimlfac = GetParam();
    {
        setDimlfac(dimlfac);
        auto panel = open();
        EXPECT_EQ(panel->text(), L"停车场设计");
        EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_CARTYPE).text(), L"小型车类I");
        EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_PARKWAY).text(), L"平行前进停车");
        EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_PARKWAY).count(), 8);
        EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_DESIGNMODE).text(), L"按停车场长宽");
        EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_LENGTH), L"停车场长");
        EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_WIDTH), L"停车场宽");
        EXPECT_TRUE(Near(shown(*panel, IDC_PARK_EDIT_LENGTH), 60 / dimlfac));
        EXPECT_TRUE(Near(shown(*panel, IDC_PARK_EDIT_WIDTH), 100 / dimlfac));
        expectStall(*panel, {9.5, 3.3, 4.0, 0}, dimlfac);
        // Unit width S + 2L, unit area B × S / 2, in drawing units.
        EXPECT_TRUE(Near(shown(*panel, IDC_PARK_EDIT_UNITWIDTH), 10.6 / dimlfac));
        EXPECT_TRUE(Near(shown(*panel, IDC_PARK_EDIT_UNITAREA), 19.0 / dimlfac / dimlfac));
        // The first small-car way has no S2, so its field is disabled and the aisle label names
        // plain S.
        EXPECT_FALSE(panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->isEnabled());
        EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_PATH), L"通道宽度(S)");
        EXPECT_EQ(sketch(*panel), loadBitmap(IDB_SKETCH_PARK_SMALL0));

        const host::ValueChain* chain = stored(kKey);
        ASSERT_NE(chain, nullptr) << "written when the panel opened";
        ASSERT_EQ(chain->size(), 9u);
        // Mode, car class and way are all 0 for a new drawing.
        for (int i = 0; i < 3; ++i) EXPECT_EQ((*chain)[i].int32(), 0);
        // The six reals in stored order: B, L, S, S2, then lot width 100 before lot length 60, all
        // in metres.
        const double metres[] = {9.5, 3.3, 4.0, 0, 100, 60};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ((*chain)[3 + i].code(), 40);
            EXPECT_TRUE(Near((*chain)[3 + i].real(), metres[i])) << "value " << 4 + i << " in metres";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dimlfac, ParkDesignNewDrawing, ::testing::Values(1.0, 0.001));

TEST_F(ParkDesignTest, TheCarClassAndWayTakeTheirStallGeometryRuleAndSketch) {
    auto panel = open();
    // The large class II car type narrows the way list to five entries and selects the first.
    pick(*panel, IDC_PARK_COMBO_CARTYPE, L"大型车类II");
    EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_PARKWAY).items(),
              (std::vector<std::wstring>{L"平行后退发车", L"30度前进发车", L"45度前进发车", L"60度前进发车", L"90度前进发车"}));
    EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_PARKWAY).text(), L"平行后退发车");
    expectStall(*panel, {13.2, 3.5, 4.5, 0}, 1);
    EXPECT_FALSE(panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->isEnabled());
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_PATH), L"通道宽度(S)");

    pick(*panel, IDC_PARK_COMBO_PARKWAY, L"90度前进发车");
    // The 90-degree way uses S2, which enables its field and renames S to S1.
    expectStall(*panel, {3.5, 9.2, 10.0, 9.7}, 1);
    EXPECT_TRUE(panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->isEnabled());
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_PATH), L"停车通道宽度(S1)");
    // Unit width (S1 + S2) / 2 + L, unit area B × S1.
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITWIDTH), L"19.05");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITAREA), L"35");
    // The sketch index is the first large sketch plus the way's position in the list, here 4.
    EXPECT_EQ(sketch(*panel), loadBitmap(IDB_SKETCH_PARK_LARGE0 + 4));

    // Back to small cars: eight ways again, the first chosen, no S2.
    pick(*panel, IDC_PARK_COMBO_CARTYPE, L"小型车类II");
    EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_PARKWAY).count(), 8);
    expectStall(*panel, {7.5, 2.8, 4.0, 0}, 1);
    EXPECT_FALSE(panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->isEnabled());
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_PATH), L"通道宽度(S)");
}

TEST_F(ParkDesignTest, EveryWayShowsItsOwnSketch) {
    auto panel = open();
    const struct {
        int carClass, ways, firstSketch;
    } groups[] = {{0, 8, IDB_SKETCH_PARK_SMALL0}, {1, 8, IDB_SKETCH_PARK_SMALL0}, {2, 5, IDB_SKETCH_PARK_LARGE0}, {3, 5, IDB_SKETCH_PARK_LARGE0}};
    std::vector<Bitmap> seen;
    for (const auto& g : groups) {
        user::pick(combo(*panel, IDC_PARK_COMBO_CARTYPE), g.carClass);
        for (int way = 0; way < g.ways; ++way) {
            SCOPED_TRACE(testing::Message() << "class " << g.carClass << " way " << way);
            user::pick(combo(*panel, IDC_PARK_COMBO_PARKWAY), way);
            const Bitmap expected = loadBitmap(g.firstSketch + way);
            ASSERT_FALSE(expected.isNull()) << "the module holds the sketch";
            EXPECT_EQ(sketch(*panel), expected);
            const Rect box = panel->dlgItem(IDC_PARK_SKETCH)->rectInParent();
            EXPECT_TRUE(box.width() >= expected.width() && box.height() >= expected.height()) << "the sketch is shown whole";
            // Only classes 0 and 2 are collected, because 1 and 3 reuse the same bitmaps. The
            // pairwise loop then shows the 8 + 5 = 13 sketches are all different.
            if (g.carClass == 0 || g.carClass == 2) seen.push_back(expected);
        }
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        for (std::size_t j = i + 1; j < seen.size(); ++j) EXPECT_FALSE(seen[i] == seen[j]) << "ways " << i << " and " << j;
}

TEST_F(ParkDesignTest, TypingAStallSizeUpdatesTheUnitFiguresAndTheLotSizesDoNot) {
    auto panel = open();
    // With S = 6 the unit width becomes 6 + 2 × 3.3 = 12.6 and the unit area 9.5 × 6 / 2 = 28.5.
    // With B then set to 10 the area becomes 10 × 6 / 2 = 30.
    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH), L"6");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITWIDTH), L"12.6");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITAREA), L"28.5");
    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_PARKDIST), L"10");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITAREA), L"30");
    // Lot length and width feed no unit figure, so both figures keep their values.
    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_LENGTH), L"80");
    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_WIDTH), L"90");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITWIDTH), L"12.6");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITAREA), L"30");
    // A field emptied to type anew: no message, the figures stay until it holds a number again.
    panel->setDlgItemText(IDC_PARK_EDIT_WIDTHFORPARK, L"");  // as Backspace leaves it
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITWIDTH), L"12.6");
    EXPECT_TRUE(host::testing::messageBoxTexts().empty());
    // With L = 5 the unit width becomes 6 + 2 × 5 = 16.
    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPARK), L"5");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITWIDTH), L"16");

    // Closing writes what the planner typed.
    panel->destroyWindow();
    // Stored positions after closing: B at 3, L at 4, S at 5, lot width at 7, lot length at 8.
    // DIMLFAC is 1 here, so the values equal what was typed.
    const host::ValueChain& chain = *stored(kKey);
    EXPECT_EQ(chain[3].real(), 10);
    EXPECT_EQ(chain[4].real(), 5);
    EXPECT_EQ(chain[5].real(), 6);
    EXPECT_EQ(chain[7].real(), 90);
    EXPECT_EQ(chain[8].real(), 80);
}

TEST_F(ParkDesignTest, TheDesignModeTurnsTheLotsLengthsIntoCountsAndBack) {
    setDimlfac(0.001);
    auto panel = open();
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_LENGTH), L"60000");
    pick(*panel, IDC_PARK_COMBO_DESIGNMODE, L"按停车场车位数");
    // At DIMLFAC 0.001, switching to count mode turns 60000 into 60 and 100000 into 100. These are
    // the metre values, now read as counts; switching back multiplies by 1 / DIMLFAC.
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_LENGTH), L"60");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_WIDTH), L"100");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_LENGTH), L"车位总数");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_WIDTH), L"每排车位数");
    // Choosing the mode shown once more converts nothing.
    pick(*panel, IDC_PARK_COMBO_DESIGNMODE, L"按停车场车位数");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_LENGTH), L"60");
    pick(*panel, IDC_PARK_COMBO_DESIGNMODE, L"按停车场长宽");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_LENGTH), L"60000");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_LENGTH), L"停车场长");

    // A field that holds no number: the planner is told and the mode stays.
    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_WIDTH), L"宽");
    // The answer is queued before the pick because the mode change raises the message box
    // synchronously.
    host::testing::answerMessageBox();
    pick(*panel, IDC_PARK_COMBO_DESIGNMODE, L"按停车场车位数");
    EXPECT_EQ(host::testing::messageBoxTexts(), (std::vector<std::wstring>{L"请输入一个数字。"}));
    // The failed conversion leaves the combo, the labels and the length field as they were.
    EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_DESIGNMODE).text(), L"按停车场长宽");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_LENGTH), L"60000");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_LENGTH), L"停车场长");
    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_WIDTH), L"100000");
}

TEST_F(ParkDesignTest, ARecordKeptInModeOneHoldsItsCountsUnscaled) {
    setDimlfac(0.001);
    // Mode 1, class 2 and way 2 select the 45-degree way of the large-car list. The last two reals
    // are the per-row count 12 and the total 240.
    storeRaw(1, 2, 2, {5.1, 10.6, 6.5, 6.0, 12, 240});
    auto panel = open();
    EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_DESIGNMODE).text(), L"按停车场车位数");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_LENGTH), L"车位总数");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_WIDTH), L"每排车位数");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_LENGTH), L"240");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_WIDTH), L"12");
    EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_PARKWAY).text(), L"45度前进发车");
    // Stall lengths are still scaled by DIMLFAC in count mode; only the two counts are not.
    expectStall(*panel, {5.1, 10.6, 6.5, 6.0}, 0.001);
    EXPECT_TRUE(panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->isEnabled());
    EXPECT_EQ(sketch(*panel), loadBitmap(IDB_SKETCH_PARK_LARGE0 + 2));

    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_LENGTH), L"300");
    panel->destroyWindow();
    const host::ValueChain& chain = *stored(kKey);
    EXPECT_EQ(chain[0].int32(), 1);
    // On closing, B goes back to metres (5100 × 0.001 = 5.1), while the counts 12 and the typed
    // 300 are written unchanged.
    EXPECT_TRUE(Near(chain[3].real(), 5.1)) << "lengths in metres";
    EXPECT_EQ(chain[7].real(), 12) << "counts as they are";
    EXPECT_EQ(chain[8].real(), 300);
}

TEST_F(ParkDesignTest, TheCallersSetterShowsTheRecordAndLeavesSketchAndRuleToTheCaller) {
    auto panel = open();
    // The fields in order: mode 1, class 3, way 4, then B, L, S, S2, width 6 and length 48.
    PARKPARAM record{1, 3, 4, 3.5, 9.2, 10, 9.7, 6, 48};
    panel->SetParkParam(&record);
    EXPECT_EQ(combo(*panel, IDC_PARK_COMBO_PARKWAY).text(), L"90度前进发车");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_LABEL_LENGTH), L"车位总数");
    EXPECT_EQ(panel->dlgItemText(IDC_PARK_EDIT_UNITWIDTH), L"19.05");
    // The setter fills the values, combos, labels and unit figures, but leaves S2 enabling and the
    // sketch unchanged until SetCurSketch and SetCtrlValid are called.
    EXPECT_FALSE(panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->isEnabled()) << "the caller's to refresh";
    EXPECT_EQ(sketch(*panel), loadBitmap(IDB_SKETCH_PARK_SMALL0));
    panel->SetCurSketch();
    panel->SetCtrlValid();
    EXPECT_TRUE(panel->dlgItem(IDC_PARK_EDIT_WIDTHFORPATH2)->isEnabled());
    EXPECT_EQ(sketch(*panel), loadBitmap(IDB_SKETCH_PARK_LARGE0 + 4));

    user::typeInto(*panel->dlgItem(IDC_PARK_EDIT_WIDTH), L"8");
    PARKPARAM out;
    // The getter returns the typed count and the record's class and S2 as they stand.
    panel->GetParkParam(&out);
    EXPECT_EQ(out.dParkWidth, 8);
    EXPECT_EQ(out.nCarType, 3);
    EXPECT_EQ(out.dWidthForPath2, 9.7);
}

TEST_F(ParkDesignTest, TheDrawingsRecordIsReadAndWrittenWithoutThePanel) {
    setDimlfac(0.001);
    PARKPARAM record{0, 1, 6, 2800, 5500, 9500, 0, 100000, 60000};
    PARKPARAM untouched = record;
    // With no record, GetDataFromDb returns 0 and leaves the structure's values alone.
    EXPECT_EQ(CParkDesignDlg::GetDataFromDb(&untouched), 0) << "no record yet";
    EXPECT_EQ(untouched.dParkDist, 2800);
    ASSERT_EQ(CParkDesignDlg::SetDataToDb(&record), 1);
    // SetDataToDb stores metres: a lot width of 100000 × 0.001 gives 100 at position 7. Reading
    // divides back to 100000.
    EXPECT_TRUE(Near((*stored(kKey))[7].real(), 100));
    PARKPARAM back;
    ASSERT_EQ(CParkDesignDlg::GetDataFromDb(&back), 1);
    EXPECT_TRUE(Near(back.dParkWidth, 100000));
    EXPECT_EQ(back.nParkWay, 6);
    // A null pointer is refused with 0.
    EXPECT_EQ(CParkDesignDlg::SetDataToDb(nullptr), 0);
}

TEST_F(ParkDesignTest, FoldingAFrameMovesTheFramesBelowItAndTheLowestOnlyResizes) {
    auto panel = open();
    const int frames[] = {IDC_PARK_GROUP_TYPE, IDC_PARK_GROUP_MODE, IDC_PARK_GROUP_SIZE, IDC_PARK_GROUP_SKETCH};
    auto tops = [&] {
        std::vector<int> t;
        for (int id : frames) t.push_back(panel->dlgItem(id)->rectInParent().top);
        return t;
    };
    const std::vector<int> before = tops();
    const int height = panel->windowRect().height();
    auto* mode = dynamic_cast<vela::CFlaxFrm*>(panel->dlgItem(IDC_PARK_GROUP_MODE));
    ASSERT_NE(mode, nullptr) << "the group box is a collapsible frame";
    // Folding leaves the title strip, so the frames below move up by the frame height minus the
    // title height, and the panel shrinks by the same amount.
    const int change = panel->dlgItem(IDC_PARK_GROUP_MODE)->rectInParent().height() - mode->TitleHeight();
    mode->RetractFrm();
    for (int id : {IDC_PARK_COMBO_DESIGNMODE, IDC_PARK_LABEL_LENGTH, IDC_PARK_EDIT_WIDTH})
        EXPECT_FALSE(panel->dlgItem(id)->isVisible()) << "inside the folded frame: " << id;
    // Only the frames below the folded one move; the frames above keep their tops.
    EXPECT_EQ(tops(), (std::vector<int>{before[0], before[1], before[2] - change, before[3] - change}));
    EXPECT_EQ(panel->windowRect().height(), height - change);
    mode->ExpandFrm();
    EXPECT_EQ(tops(), before);

    auto* picture = dynamic_cast<vela::CFlaxFrm*>(panel->dlgItem(IDC_PARK_GROUP_SKETCH));
    ASSERT_NE(picture, nullptr);
    const int pictureChange = panel->dlgItem(IDC_PARK_GROUP_SKETCH)->rectInParent().height() - picture->TitleHeight();
    // The lowest frame has nothing below it, so folding it moves no frame and only reduces the
    // panel height by its own change.
    picture->RetractFrm();
    EXPECT_FALSE(panel->dlgItem(IDC_PARK_SKETCH)->isVisible());
    EXPECT_EQ(tops(), before);
    EXPECT_EQ(panel->windowRect().height(), height - pictureChange);
}

TEST_F(ParkDesignTest, HelpOpensAtTheParkingLotKeyword) {
    auto panel = open();
    user::click(*panel->dlgItem(IDC_FLAX_HELP));
    // Exactly one help request, so the keyword checked is the one this click produced.
    ASSERT_EQ(desktop().services().helpRequests().size(), 1u);
    EXPECT_EQ(desktop().services().helpRequests()[0].keyword, L"道路停车场");
}
