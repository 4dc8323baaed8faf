// The bell-mouth, bus bay and roundabout panels and the station annotation dialog: defaults and
// stored records at both scales, checked in the controls and in the drawing's own dictionary;
// frames, help, the roundabout's lifecycle and close box, the annotation's picks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "addon/records/dictionaries.h"
#include "addon/records/road_around_param.h"
#include "addon_folders.h"
#include "dialog_testing.h"
#include "host/editor/aced.h"
#include "host/ui/resources.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/facility/bell_mouth_design_dlg.h"
#include "module/facility/dim_road_height_dlg.h"
#include "module/facility/harbor_design_dlg.h"
#include "module/facility/road_around_dlg.h"
#include "module/resources/resource.h"

using namespace host::ui;
using Texts = std::vector<std::wstring>;

namespace {

// Fixture shared by the four panels. The constructor body runs after guard_, host_ and folders_
// are built, so the add-on root it checks and the command-line hook it installs belong to this
// test's desktop. Every character a panel sends to the command line is appended to typed_, which
// later checks compare with strings such as "Q\n".
class FacilityTest : public ::testing::Test {
protected:
    FacilityTest() {
        EXPECT_FALSE(planbase::AddonRoot().empty());
        desktop().setCommandLineHook([this](wchar_t c) { typed_ += c; });
    }

    // Reads through dictionaryEntry, whereas store goes through ensureDictionary. The tests take a
    // null result to mean the panel has written nothing under that key yet, as in the roundabout
    // checks before its object is destroyed.
    const host::ValueChain* stored(const wchar_t* key) {
        return host_.db().xrecordData(host_.db().dictionaryEntry(host_.db().namedObjectsDictionary(), records::kRecordDictionary), key);
    }
    // Goes through ensureDictionary, so a test can plant a record before any panel has run. The
    // chain is moved in.
    void store(const wchar_t* key, host::ValueChain chain) {
        host_.db().setXrecord(host_.db().ensureDictionary(host_.db().namedObjectsDictionary(), records::kRecordDictionary), key,
                              std::move(chain));
    }
    // The panels divide stored metres by DIMLFAC to show drawing units, and multiply back when
    // writing. At 0.001 a 60 m default shows as 60000; at 1 it shows as 60.
    void setDimlfac(double d) { host_.db().variables().set(L"DIMLFAC", d); }
    template <class P>
    std::unique_ptr<P> open() {
        auto panel = std::make_unique<P>();
        EXPECT_TRUE(host::testing::createPanel(*panel, nullptr)) << panel->lastError();
        return panel;
    }
    // Collects the text of each control in the order of ids, so a whole row of fields can be
    // compared with one vector.
    static Texts texts(CWnd& dlg, std::initializer_list<int> ids) {
        Texts out;
        for (int id : ids) out.push_back(dlg.dlgItem(id)->text());
        return out;
    }
    // Flattens a stored chain into doubles whatever each value holds: a real, a 32-bit integer, or
    // otherwise a 16-bit integer. This lets records that mix reals and integer codes be compared
    // as one vector.
    static std::vector<double> reals(const host::ValueChain& chain) {
        std::vector<double> out;
        for (const auto& v : chain) out.push_back(v.holdsReal() ? v.real() : v.holdsInt32() ? v.int32() : v.int16());
        return out;
    }

    // Declared first, so the desktop guard is built before the host session and destroyed after
    // it.
    DesktopGuard guard_;
    host::testing::HostSession host_;
    addontest::AddonFolders folders_;
    std::wstring typed_;
};

constexpr std::initializer_list<int> kBellFields = {IDC_BELL_EDIT_A, IDC_BELL_EDIT_B, IDC_BELL_EDIT_C};
constexpr std::initializer_list<int> kHarborFields = {IDC_HARBOR_EDIT_L1, IDC_HARBOR_EDIT_L2, IDC_HARBOR_EDIT_L3, IDC_HARBOR_EDIT_W};
// On screen the order is R, W, W1, W2, fillet. The stored record uses R, W, fillet, W2, W1,
// treatment instead, as traced in the roundabout checks.
constexpr std::initializer_list<int> kAroundFields = {IDC_AROUND_EDIT_R, IDC_AROUND_EDIT_W, IDC_AROUND_EDIT_W1, IDC_AROUND_EDIT_W2,
                                                      IDC_AROUND_EDIT_FILLET};

}  // namespace

TEST_F(FacilityTest, TheBellMouthOpensWithItsDefaultsInDrawingUnitsAndKeepsThemInMetres) {
    // Runs once per scale. The stored record is removed first so each pass opens on the defaults
    // rather than on what the previous pass wrote when it closed.
    for (const double d : {1.0, 0.001}) {
        host_.db().removeEntry(host_.db().ensureDictionary(host_.db().namedObjectsDictionary(), records::kRecordDictionary),
                               L"BELLMOUTHEDPARAMXREC");
        setDimlfac(d);
        auto panel = open<CBellMouthedDesignDlg>();
        EXPECT_EQ(panel->text(), L"喇叭口设计");
        EXPECT_FALSE(loadBitmap(IDB_SKETCH_BELLMOUTH).isNull());
        EXPECT_EQ(panel->dlgItemAs<CStatic>(IDC_BELL_SKETCH)->bitmap(), loadBitmap(IDB_SKETCH_BELLMOUTH)) << "the sketch of A, B, C";
        // The defaults 60, 40 and 3.5 are metres divided by DIMLFAC, so at 0.001 the last one
        // shows as 3.5 / 0.001 = 3500.
        EXPECT_EQ(texts(*panel, kBellFields), (d == 1.0 ? Texts{L"60", L"40", L"3.5"} : Texts{L"60000", L"40000", L"3500"}));
        ASSERT_NE(stored(L"BELLMOUTHEDPARAMXREC"), nullptr) << "written when the panel opened";
        // The record written on opening holds metres whatever the scale.
        EXPECT_EQ(reals(*stored(L"BELLMOUTHEDPARAMXREC")), (std::vector<double>{60, 40, 3.5}));

        // At 0.001 the typed 4000 is 4 m. The getter returns drawing units, which is why the check
        // divides by d, while closing stores the 4 in metres.
        user::typeInto(*panel->dlgItem(IDC_BELL_EDIT_C), d == 1.0 ? L"4" : L"4000");
        BELLMOUTHEDPARAM read;
        panel->GetBellMouthedParam(&read);
        EXPECT_DOUBLE_EQ(read.dWidenWidth, 4 / d);
        panel->destroyWindow();
        EXPECT_DOUBLE_EQ(reals(*stored(L"BELLMOUTHEDPARAMXREC"))[2], 4) << "closing writes what was typed";
    }
    // After the loop DIMLFAC is still 0.001 from the last pass, so this stored 3.5 m must show as
    // 3500.
    store(L"BELLMOUTHEDPARAMXREC", {{40, 60.0}, {40, 40.0}, {40, 3.5}});
    auto panel = open<CBellMouthedDesignDlg>();
    EXPECT_EQ(panel->dlgItem(IDC_BELL_EDIT_C)->text(), L"3500") << "a stored 3.5 at DIMLFAC 0.001";

    user::click(*panel->dlgItem(IDC_FLAX_HELP));
    EXPECT_EQ(desktop().services().helpRequests().back().keyword, L"道路喇叭口");
}

TEST_F(FacilityTest, TheBusBayKeepsPlainNumbersWhateverTheScale) {
    setDimlfac(0.001);
    {
        auto panel = open<CHarborDesignDlg>();
        EXPECT_EQ(panel->text(), L"车港设计");
        EXPECT_EQ(panel->dlgItemAs<CStatic>(IDC_HARBOR_SKETCH)->bitmap(), loadBitmap(IDB_SKETCH_HARBOR)) << "the sketch of L1, L2, L3, W";
        EXPECT_EQ(texts(*panel, kHarborFields), (Texts{L"5", L"10", L"5", L"3"}));
        EXPECT_EQ(reals(*stored(L"HARBORPARAMXREC")), (std::vector<double>{5, 10, 5, 3}));
        user::typeInto(*panel->dlgItem(IDC_HARBOR_EDIT_W), L"3.5");
    }
    // Switching to DIMLFAC 1 shows the same numbers and the same record, because the bus bay
    // values are stored and shown unscaled.
    setDimlfac(1);
    auto panel = open<CHarborDesignDlg>();
    EXPECT_EQ(texts(*panel, kHarborFields), (Texts{L"5", L"10", L"5", L"3.5"})) << "another DIMLFAC changes nothing";
    EXPECT_EQ(reals(*stored(L"HARBORPARAMXREC")), (std::vector<double>{5, 10, 5, 3.5}));
    user::click(*panel->dlgItem(IDC_FLAX_HELP));
    EXPECT_EQ(desktop().services().helpRequests().back().keyword, L"道路车港");
}

TEST_F(FacilityTest, FoldingTheUpperFrameMovesTheLowerOneAndResizesThePanel) {
    auto panel = open<CBellMouthedDesignDlg>();
    vela::CFlaxFrm* upper = panel->Frame(IDC_BELL_GROUP_PARAM);
    ASSERT_NE(upper, nullptr);
    ASSERT_NE(panel->Frame(IDC_BELL_GROUP_SKETCH), nullptr);
    const CRect sketch = panel->dlgItem(IDC_BELL_GROUP_SKETCH)->rectInParent();
    const int height = panel->windowRect().height();
    // Retracting leaves only the title strip, so the frame loses its height minus the title
    // height. The frame below and the panel both move or shrink by exactly that amount.
    const int change = upper->rectInParent().height() - upper->TitleHeight();
    upper->RetractFrm();
    EXPECT_EQ(panel->dlgItem(IDC_BELL_GROUP_SKETCH)->rectInParent(), sketch.offset(0, -change));
    EXPECT_EQ(panel->windowRect().height(), height - change);
    // A click inside the title strip expands the folded frame again. Positions and height return
    // exactly to their values before folding.
    user::click(*upper, {20, 3});
    EXPECT_EQ(panel->dlgItem(IDC_BELL_GROUP_SKETCH)->rectInParent(), sketch);
    EXPECT_EQ(panel->windowRect().height(), height);
}

TEST_F(FacilityTest, TheRoundaboutTakesItsRecordWhenMadeAndKeepsItWhenGone) {
    setDimlfac(0.001);
    auto panel = std::make_unique<CRoadAroundDlg>();
    ROADAROUNDPARAM2 made;
    // The getter works before the window exists, so the constructor has already filled in the
    // defaults: 40 m at DIMLFAC 0.001 gives 40000.
    panel->GetRoadAroundParam(&made);
    EXPECT_DOUBLE_EQ(made.dInnerRadius, 40000) << "the defaults, before any window";
    ASSERT_TRUE(host::testing::createPanel(*panel, nullptr));
    EXPECT_EQ(panel->text(), L"道路环岛设计");
    EXPECT_EQ(texts(*panel, kAroundFields), (Texts{L"40000", L"30000", L"5000", L"0", L"20000"}));
    EXPECT_EQ(panel->dlgItemText(IDC_AROUND_COMBO_CUT), L"内圆外圆");
    EXPECT_FALSE(panel->dlgItemAs<CStatic>(IDC_AROUND_PICTURE)->bitmap().isNull()) << "the add-on's picture";
    // Unlike the bell-mouth panel, creating the panel writes nothing.
    EXPECT_EQ(stored(L"ROADAROUNDPARAMXREC"), nullptr) << "nothing written until the object goes";

    user::typeInto(*panel->dlgItem(IDC_AROUND_EDIT_W1), L"4500");
    user::typeInto(*panel->dlgItem(IDC_AROUND_EDIT_W2), L"1000");
    // Index 2 of the treatment combo becomes the last stored value, 2.
    user::pick(*panel->dlgItemAs<CComboBox>(IDC_AROUND_COMBO_CUT), 2);
    // The close box sends "Q\n" to the command line and destroys the window. It still writes no
    // record; that waits for the object's destruction on reset.
    user::click(*panel->dlgItem(IDC_FLAX_CLOSE));
    EXPECT_EQ(typed_, L"Q\n") << "the close box answers the running command";
    EXPECT_FALSE(panel->isWindow());
    EXPECT_EQ(stored(L"ROADAROUNDPARAMXREC"), nullptr);
    panel.reset();
    const host::ValueChain* chain = stored(L"ROADAROUNDPARAMXREC");
    ASSERT_NE(chain, nullptr);
    // Traced at DIMLFAC 0.001: R 40000 gives 40, W 30000 gives 30, fillet 20000 gives 20, W2 1000
    // gives 1, W1 4500 gives 4.5, and the treatment index is 2.
    EXPECT_EQ(reals(*chain), (std::vector<double>{40, 30, 20, 1, 4.5, 2})) << "R, W, r, W2, W1, treatment";
}

TEST_F(FacilityTest, TheEarlierThreeValueRoundaboutOpensWithItsSidewalksReversed) {
    // A three-value record holds R, W and fillet only. DIMLFAC keeps its session value, under
    // which 50 shows as 50.
    store(L"ROADAROUNDPARAMXREC", {{40, 50.0}, {40, 24.0}, {40, 15.0}});
    {
        CRoadAroundDlg panel;
        ASSERT_TRUE(host::testing::createPanel(panel, nullptr));
        // The shorter record gets W1 0 and W2 5, where the defaults give W1 5 m and W2 0.
        EXPECT_EQ(texts(panel, kAroundFields), (Texts{L"50", L"24", L"0", L"5", L"15"}));
        EXPECT_EQ(panel.dlgItemText(IDC_AROUND_COMBO_CUT), L"内圆外圆");
    }
    // Destroying the panel rewrites the record in the six-value layout: R, W, fillet, W2 5, W1 0,
    // treatment 0.
    EXPECT_EQ(reals(*stored(L"ROADAROUNDPARAMXREC")), (std::vector<double>{50, 24, 15, 5, 0, 0})) << "all six from now on";
}

TEST_F(FacilityTest, TheAnnotationPicksItsPointWithEndpointSnapAndLeavesOsmodeAsItWas) {
    host_.db().variables().set(L"OSMODE", std::int16_t{35});
    // std::get throws if OSMODE no longer holds a 16-bit integer, which fails the test instead of
    // comparing a wrong type.
    const auto osmode = [&] { return std::get<std::int16_t>(*host_.db().variables().get(L"OSMODE")); };
    CDimRoadHeightDlg dlg;
    // Cancelled: the dialog ends with Cancel, OSMODE as it was.
    host_.answers().answerCancel();
    EXPECT_EQ(host::testing::runModal<CDimRoadHeightDlg>(dlg,
                                                         [](CDimRoadHeightDlg& d) {
                                                             // Annotate and the plan elevation field stay
                                                             // disabled until a point has been picked; after a
                                                             // pick they are enabled.
                                                             EXPECT_FALSE(d.dlgItem(IDC_DIMH_BTN_ANNOTATE)->isEnabled());
                                                             EXPECT_FALSE(d.dlgItem(IDC_DIMH_EDIT_PLAN)->isEnabled());
                                                             user::click(*d.dlgItem(IDC_DIMH_BTN_PICK));
                                                         }),
              IDCANCEL);
    EXPECT_EQ(osmode(), 35);
    EXPECT_NE(host_.commandLineText().find(L"请选择道路中心线的端点或中间的变坡点："), std::wstring::npos);

    CDimRoadHeightDlg annotate;
    // Answers are consumed in order: the picked point, then an empty answer at the leader prompt
    // that makes it ask again, then the leader point.
    host_.answers().answerPoint({120.5, 80.25, 0});
    host_.answers().answerNone();  // an Enter at the leader prompt asks again
    host_.answers().answerPoint({140, 95, 0});
    DIMROADHEIGHTPARAM param;
    EXPECT_EQ(host::testing::runModal<CDimRoadHeightDlg>(annotate,
                                                         [&](CDimRoadHeightDlg& d) {
                                                             user::typeInto(*d.dlgItem(IDC_DIMH_EDIT_TYPE), L"5");
                                                             // The type field takes only 0 or 1, so the typed 5
                                                             // is replaced by 1.
                                                             EXPECT_EQ(d.dlgItem(IDC_DIMH_EDIT_TYPE)->text(), L"1");
                                                             user::typeInto(*d.dlgItem(IDC_DIMH_EDIT_TYPE), L"0");
                                                             EXPECT_EQ(d.dlgItem(IDC_DIMH_EDIT_TYPE)->text(), L"0");
                                                             user::click(*d.dlgItem(IDC_DIMH_BTN_PICK));
                                                             EXPECT_EQ(texts(d, {IDC_DIMH_EDIT_X, IDC_DIMH_EDIT_Y}), (Texts{L"120.5", L"80.25"}));
                                                             EXPECT_TRUE(d.dlgItem(IDC_DIMH_BTN_ANNOTATE)->isEnabled());
                                                             user::typeInto(*d.dlgItem(IDC_DIMH_EDIT_PLAN), L"12.35");
                                                             user::typeInto(*d.dlgItem(IDC_DIMH_EDIT_EXIST), L"11.8");
                                                             // The parameters are read before Annotate is
                                                             // clicked, because that click ends the modal run
                                                             // with IDOK.
                                                             d.GetDimRoadHeightParam(&param);
                                                             user::click(*d.dlgItem(IDC_DIMH_BTN_ANNOTATE));
                                                         }),
              IDOK);
    EXPECT_EQ(osmode(), 35) << "restored after the pick";
    EXPECT_EQ(param.ptPeg, (host::Point3d{120.5, 80.25, 0}));
    EXPECT_EQ(param.dPlanElev, 12.35);
    EXPECT_EQ(param.dExistElev, 11.8);
    EXPECT_EQ(param.nDimType, 0);
    EXPECT_NE(host_.commandLineText().find(L"绘制标注引出线："), std::wstring::npos);
}
