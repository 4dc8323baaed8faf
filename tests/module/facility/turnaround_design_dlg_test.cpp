// The turnaround panel: shape 0 written when the drawing has none, the shape field clamped and
// written back, the spin wrapping round, each shape's defaults, fields and sketch, a stored shape
// keeping its dimensions, A always 0, the mirror keystrokes, writing back on closing, the frames.
#include <memory>
#include <vector>

#include "facility_testing.h"
#include "host/ui/user.h"
#include "module/facility/turnaround_design_dlg.h"
#include "module/resources/resource.h"

using namespace host::ui;
using facilitytest::Near;

namespace {

constexpr wchar_t kKey[] = L"TURNAROUNDPARAMXREC";
// Screen order B, C, D, L, R. The record instead stores A first, then these five.
constexpr int kFields[] = {IDC_TURN_EDIT_B, IDC_TURN_EDIT_C, IDC_TURN_EDIT_D, IDC_TURN_EDIT_L, IDC_TURN_EDIT_R};

// Per shape: the defaults of B, C, D, L, R in metres, and which of them are enabled.
struct ShapeRow {
    double metres[5];
    bool on[5];
};
// Indexed by shape number 0 to 7, all in metres. Shapes 0 and 1 share both defaults and enabled
// fields.
constexpr ShapeRow kShapes[8] = {
    {{0, 0, 0, 18, 6}, {false, false, false, true, true}},     {{0, 0, 0, 18, 6}, {false, false, false, true, true}},
    {{17.5, 0, 0, 17, 0}, {true, false, false, true, false}},  {{8, 3, 13, 16, 0}, {true, true, true, true, false}},
    {{6, 4, 1.5, 0, 0}, {true, true, true, false, false}},     {{0, 0, 0, 25, 0}, {false, false, false, true, false}},
    {{10, 0, 0, 22, 0}, {true, false, false, true, false}},    {{15, 4.5, 6, 18, 6}, {true, true, true, true, true}},
};

class TurnAroundTest : public facilitytest::PanelTest {
protected:
    std::unique_ptr<CTurnAroundDesignDlg> open() {
        auto panel = std::make_unique<CTurnAroundDesignDlg>(&parent_);
        EXPECT_TRUE(host::testing::createPanel(*panel, &parent_)) << panel->lastError();
        return panel;
    }
    static Bitmap sketch(CTurnAroundDesignDlg& p) { return p.dlgItemAs<CStatic>(IDC_TURN_SKETCH)->bitmap(); }
    // The shape shown: its number, sketch, defaults (÷ DIMLFAC), enabled fields, and A at 0.
    static void expectShape(CTurnAroundDesignDlg& p, int shape, double dimlfac) {
        SCOPED_TRACE(testing::Message() << "shape " << shape);
        EXPECT_EQ(p.dlgItemText(IDC_TURN_EDIT_TYPE), std::to_wstring(shape));
        EXPECT_EQ(sketch(p), loadBitmap(IDB_SKETCH_TURNAROUND0 + shape));
        const Rect box = p.dlgItem(IDC_TURN_SKETCH)->rectInParent();
        EXPECT_TRUE(box.width() >= sketch(p).width() && box.height() >= sketch(p).height()) << "the sketch is shown whole";
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(Near(shown(p, kFields[i]), kShapes[shape].metres[i] / dimlfac)) << "field " << i;
            EXPECT_EQ(p.dlgItem(kFields[i])->isEnabled(), kShapes[shape].on[i]) << "field " << i;
        }
        EXPECT_EQ(p.dlgItemText(IDC_TURN_EDIT_A), L"0");
    }
    static void typeShape(CTurnAroundDesignDlg& p, const wchar_t* text) { user::typeInto(*p.dlgItem(IDC_TURN_EDIT_TYPE), text); }
    static UpDown& spin(CTurnAroundDesignDlg& p) { return *p.dlgItemAs<CSpinButtonCtrl>(IDC_TURN_SPIN_TYPE); }
};

class TurnAroundNewDrawing : public TurnAroundTest, public ::testing::WithParamInterface<double> {};

}  // namespace

TEST_P(TurnAroundNewDrawing, OpensWithShapeZeroAndHoldsItAtOnce) {
    const double dimlfac = GetParam();
    setDimlfac(dimlfac);
    auto panel = open();
    EXPECT_EQ(panel->text(), L"回车场设计");
    expectShape(*panel, 0, dimlfac);
    EXPECT_TRUE(panel->dlgItem(IDC_TURN_EDIT_A)->style() & ES_READONLY);
    const host::ValueChain* chain = stored(kKey);
    ASSERT_NE(chain, nullptr) << "written when the panel opened";
    // One int32 shape followed by six reals in metres: A, B, C, D, L, R.
    ASSERT_EQ(chain->size(), 7u);
    EXPECT_EQ((*chain)[0].code(), 90);
    EXPECT_EQ((*chain)[0].int32(), 0);
    const double metres[] = {0, 0, 0, 0, 18, 6};  // A, B, C, D, L, R
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(Near((*chain)[1 + i].real(), metres[i])) << "value " << 2 + i;
}

INSTANTIATE_TEST_SUITE_P(Dimlfac, TurnAroundNewDrawing, ::testing::Values(1.0, 0.001));

TEST_F(TurnAroundTest, EachShapeTakesItsDefaultsFieldsAndSketch) {
    setDimlfac(0.001);
    auto panel = open();
    // The mixed order makes each switch go between unrelated shapes, so every shape's defaults
    // must come from the switch itself.
    for (int shape : {3, 7, 1, 4, 6, 2, 5, 0}) {
        typeShape(*panel, std::to_wstring(shape).c_str());
        expectShape(*panel, shape, 0.001);
    }
    // A new shape replaces what the planner typed.
    typeShape(*panel, L"3");
    user::typeInto(*panel->dlgItem(IDC_TURN_EDIT_L), L"20000");
    typeShape(*panel, L"6");
    typeShape(*panel, L"3");
    // Shape 3's default L is 16 m, which at DIMLFAC 0.001 shows as 16000 and replaces the typed
    // 20000.
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_L), L"16000");
}

TEST_F(TurnAroundTest, AShapeOutOfRangeIsClampedAndWrittenBack) {
    auto panel = open();
    // 9 is clamped to 7 and written back into the field, which expectShape checks through the
    // shape text.
    typeShape(*panel, L"9");
    expectShape(*panel, 7, 1);
    panel->setDlgItemText(IDC_TURN_EDIT_TYPE, L"-2");  // no typing gives it (digits only), but code may set it
    expectShape(*panel, 0, 1);
    // An emptied field waits for the next digit: nothing changes, nothing is written back.
    typeShape(*panel, L"4");
    panel->setDlgItemText(IDC_TURN_EDIT_TYPE, L"");  // as Backspace leaves it
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_TYPE), L"");
    // An emptied field keeps shape 4 in effect: C still shows its default 4 at DIMLFAC 1, and the
    // sketch is unchanged.
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_C), L"4");
    EXPECT_EQ(sketch(*panel), loadBitmap(IDB_SKETCH_TURNAROUND0 + 4));
    typeShape(*panel, L"4");
}

TEST_F(TurnAroundTest, TheSpinWrapsRoundAtBothEnds) {
    auto panel = open();
    typeShape(*panel, L"7");
    // Stepping past 7 gives 0, stepping below 0 gives 7, and 7 stepped down gives 6.
    user::spin(spin(*panel), 1);
    expectShape(*panel, 0, 1);
    user::spin(spin(*panel), -1);
    expectShape(*panel, 7, 1);
    user::spin(spin(*panel), -1);
    expectShape(*panel, 6, 1);
}

TEST_F(TurnAroundTest, AStoredShapeKeepsItsDimensionsAndATurnsToZero) {
    setDimlfac(0.001);
    // Shape 3 stored with A 2.5, B 9, C 3, D 13, L 20 and R 0, all in metres.
    host::ValueChain chain{{90, std::int32_t{3}}, {40, 2.5}, {40, 9.0}, {40, 3.0}, {40, 13.0}, {40, 20.0}, {40, 0.0}};
    store(kKey, chain);
    auto panel = open();
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_TYPE), L"3");
    // At DIMLFAC 0.001 the stored lengths are multiplied by 1000 for display, so L shows 20000
    // instead of the default 16000.
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_L), L"20000") << "the stored L, not the default 16";
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_B), L"9000");
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_A), L"0");
    EXPECT_EQ(sketch(*panel), loadBitmap(IDB_SKETCH_TURNAROUND0 + 3));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(panel->dlgItem(kFields[i])->isEnabled(), kShapes[3].on[i]) << "field " << i;
    // An existing record is not rewritten on opening, unlike a new drawing, which writes shape 0
    // at once.
    EXPECT_EQ((*stored(kKey))[1].real(), 2.5) << "nothing written while the panel is open";

    user::typeInto(*panel->dlgItem(IDC_TURN_EDIT_D), L"14000");
    TURNAROUNDPARAM out;
    panel->GetTurnAroundParam(&out);
    EXPECT_EQ(out.dSizeA, 0);
    // The getter returns drawing units (14000) and A as 0 whatever was stored.
    EXPECT_EQ(out.dSizeD, 14000);
    panel->destroyWindow();
    const host::ValueChain& back = *stored(kKey);
    EXPECT_EQ(back[0].int32(), 3);
    EXPECT_EQ(back[1].real(), 0) << "the second value is always 0";
    // Closing writes D as 14000 × 0.001 = 14 and keeps L at 20.
    EXPECT_TRUE(Near(back[4].real(), 14));
    EXPECT_TRUE(Near(back[5].real(), 20));

    // Nor can a caller store another A.
    TURNAROUNDPARAM record{5, 18000, 0, 7000, 0, 0, 0};
    ASSERT_EQ(CTurnAroundDesignDlg::SetDataToDb(&record), 1);
    EXPECT_EQ((*stored(kKey))[1].real(), 0);
    TURNAROUNDPARAM read;
    ASSERT_EQ(CTurnAroundDesignDlg::GetDataFromDb(&read), 1);
    EXPECT_EQ(read.nType, 5);
    EXPECT_TRUE(Near(read.dSizeL, 18000));
}

TEST_F(TurnAroundTest, TheSetterShowsTheRecordWithAAtZero) {
    auto panel = open();
    TURNAROUNDPARAM record{7, 30, 8, 2, 15, 5, 6};
    panel->SetTurnAroundParam(&record);
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_TYPE), L"7");
    // The setter shows lengths unscaled and does not apply the shape's defaults.
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_L), L"30") << "shown as given, not the shape's defaults";
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_A), L"0");
}

TEST_F(TurnAroundTest, MirrorTypesMAndALineFeedAndChangesNothing) {
    auto panel = open();
    typeShape(*panel, L"7");
    user::typeInto(*panel->dlgItem(IDC_TURN_EDIT_B), L"16");
    user::click(*panel->dlgItem(IDC_TURN_BTN_MIRROR));
    // The mirror button only sends "M\n" to the command line; the shape and the typed B stay.
    EXPECT_EQ(typed_, L"M\n");
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_TYPE), L"7");
    EXPECT_EQ(panel->dlgItemText(IDC_TURN_EDIT_B), L"16");
}

TEST_F(TurnAroundTest, FoldingTheShapeFrameMovesTheDimensionsAndTheMirrorButton) {
    auto panel = open();
    auto* shapeFrame = dynamic_cast<vela::CFlaxFrm*>(panel->dlgItem(IDC_TURN_GROUP_TYPE));
    ASSERT_NE(shapeFrame, nullptr) << "the group box is a collapsible frame";
    ASSERT_NE(dynamic_cast<vela::CFlaxFrm*>(panel->dlgItem(IDC_TURN_GROUP_SIZE)), nullptr);
    const Rect sizes = panel->dlgItem(IDC_TURN_GROUP_SIZE)->rectInParent();
    const Rect mirror = panel->dlgItem(IDC_TURN_BTN_MIRROR)->rectInParent();
    const int height = panel->windowRect().height();
    // The change is the shape frame's height minus its title strip. The size frame and the mirror
    // button move up by it, and the panel shrinks by it.
    const int change = panel->dlgItem(IDC_TURN_GROUP_TYPE)->rectInParent().height() - shapeFrame->TitleHeight();
    shapeFrame->RetractFrm();
    EXPECT_EQ(panel->dlgItem(IDC_TURN_GROUP_SIZE)->rectInParent(), sizes.offset(0, -change));
    EXPECT_EQ(panel->dlgItem(IDC_TURN_BTN_MIRROR)->rectInParent(), mirror.offset(0, -change));
    EXPECT_EQ(panel->windowRect().height(), height - change);
    // The sketch sits inside the shape frame, so it is hidden while that frame is folded.
    EXPECT_FALSE(panel->dlgItem(IDC_TURN_SKETCH)->isVisible());
    shapeFrame->ExpandFrm();
    EXPECT_EQ(panel->dlgItem(IDC_TURN_BTN_MIRROR)->rectInParent(), mirror);

    user::click(*panel->dlgItem(IDC_FLAX_HELP));
    // Exactly one help request, opened at the turnaround keyword.
    ASSERT_EQ(desktop().services().helpRequests().size(), 1u);
    EXPECT_EQ(desktop().services().helpRequests()[0].keyword, L"道路回车场");
}
