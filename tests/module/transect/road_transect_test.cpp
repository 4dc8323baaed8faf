// The cross-section dialog: the numbered roads it lists and the road it shows, the widths of each
// board type, the elevation blocks, and what it draws and stores for one road and for all of them.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addon/records/dictionaries.h"
#include "addon/roadbase/road_base.h"
#include "addon/veladwglib/dwglib.h"
#include "addon/xdatadeal/xdata.h"
#include "addon_folders.h"
#include "dialog_testing.h"
#include "drawing_builder.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/resources/resource.h"
#include "module/transect/road_transect.h"

using namespace host::ui;
using namespace host::testing;
using Texts = std::vector<std::wstring>;

namespace {

// The nine width edits in the order the helpers read them: motor, non-motor and sidewalk pairs,
// each left then right, then the left, middle and right separators. road() fills
// records::kRoadWidths by the same index.
constexpr std::initializer_list<int> kWidths = {IDC_HDM_MOTOR_L, IDC_HDM_MOTOR_R, IDC_HDM_NONMOTOR_L, IDC_HDM_NONMOTOR_R, IDC_HDM_WALK_L,
                                                IDC_HDM_WALK_R,  IDC_HDM_SEP_L,   IDC_HDM_SEP_MID,    IDC_HDM_SEP_R};

class TransectTest : public ::testing::Test {
protected:
    // The block chooser is a global hook. The elevation test installs a lambda that captures its
    // locals, so the hook is cleared here before those locals are gone.
    ~TransectTest() override { vela::dwglib::SetBlockChooser(nullptr); }

    // A road centre line of the given board and widths, numbered with the letter unless it is empty.
    host::ObjectId road(double y, std::uint16_t board, std::array<double, 9> widths, const std::wstring& letter, double green = 0) {
        const host::ObjectId id = add(host_.db(), line(pt(0, y), pt(200, y)));
        ROADPARAM p;
        p.nBoard = board;
        // Each records::kRoadWidths entry is a pointer to a ROADPARAM member, so widths must be
        // given in kWidths order.
        for (std::size_t i = 0; i < widths.size(); ++i) p.*records::kRoadWidths[i] = widths[i];
        p.dLeftGreen = p.dRightGreen = green;
        // The section text is built from the widths and greens just set, before the record is
        // written to the line's xdata.
        p.strSection = vela_dl_SectionText(p);
        EXPECT_TRUE(vela_dl_Set_Xdata(id, p));
        // An empty letter leaves out the QS_HDMBH value, and the tests show such a road is not
        // listed.
        if (!letter.empty()) {
            EXPECT_TRUE(ARX_DATA::CVGisXData::SetTo(id, L"QS_HDMBH", letter));
        }
        return id;
    }
    // Null until the dialog has stored its settings under the records dictionary.
    const host::ValueChain* stored() {
        return host_.db().xrecordData(host_.db().dictionaryEntry(host_.db().namedObjectsDictionary(), records::kRecordDictionary),
                                      L"ROADTRANSECTPARAMXREC");
    }
    // The texts drawn, by value, with where they stand.
    std::vector<host::Text> texts() {
        std::vector<host::Text> out;
        host_.db().forEachEntity([&](const host::Entity& e) {
            if (const auto* t = e.geometry.getIf<host::Text>()) out.push_back(*t);
        });
        return out;
    }
    bool drew(const std::wstring& label) {
        for (const host::Text& t : texts())
            if (t.value == label) return true;
        return false;
    }
    static Texts widths(CWnd& d) {
        Texts out;
        for (int id : kWidths) out.push_back(d.dlgItem(id)->text());
        return out;
    }
    static std::vector<bool> editable(CWnd& d) {
        std::vector<bool> out;
        for (int id : kWidths) out.push_back(d.dlgItem(id)->isEnabled());
        return out;
    }
    static ComboBox& combo(CWnd& d, int id) { return *d.dlgItemAs<ComboBox>(id); }
    static Texts entries(ComboBox& c) {
        Texts out;
        for (int i = 0; i < c.count(); ++i) out.push_back(c.lbText(i));
        return out;
    }

    // Declared first, so the desktop guard is built before the session and folders and destroyed
    // after them.
    DesktopGuard guard_;
    HostSession host_;
    addontest::AddonFolders folders_;
};

}  // namespace

TEST_F(TransectTest, ListsEachSectionLetterOnceInOrderAndShowsTheRoadOfTheSelectedEntry) {
    road(0, 3, {4.5, 4.5, 4.5, 4.5, 3, 3, 2, 2, 2}, L"B", 1.5);
    road(100, 0, {7, 7, 0, 0, 4, 4, 0, 0, 0}, L"A");
    // This road repeats the letter B, so the B-B entry still shows the first B road, at y 0 with
    // board 3.
    road(200, 1, {10, 10, 0, 0, 2, 2, 0, 3, 0}, L"B");  // same letter: only the first is listed
    road(300, 0, {9, 9, 0, 0, 1, 1, 0, 0, 0}, L"");     // not numbered
    CRoadTransect dlg;
    runModal<CRoadTransect>(dlg, [&](CRoadTransect& d) {
        EXPECT_EQ(d.text(), L"道路横断面设计");
        // Entries are ordered by letter, A-A before B-B, not in the order the roads were added.
        EXPECT_EQ(entries(combo(d, IDC_HDM_NUMBER)), (Texts{L"A-A", L"B-B"}));
        EXPECT_EQ(combo(d, IDC_HDM_BOARD).curSel(), 0);
        // Opening selects the first entry, road A, whose widths sum to 7+7+4+4 = 22.
        EXPECT_EQ(widths(d), (Texts{L"7", L"7", L"0", L"0", L"4", L"4", L"0", L"0", L"0"}));
        EXPECT_EQ(d.dlgItem(IDC_HDM_TOTAL)->text(), L"22.0");

        user::pick(combo(d, IDC_HDM_NUMBER), 1);
        EXPECT_EQ(combo(d, IDC_HDM_BOARD).curSel(), 3);
        EXPECT_EQ(widths(d), (Texts{L"4.5", L"4.5", L"4.5", L"4.5", L"3", L"3", L"2", L"2", L"2"}));
        EXPECT_EQ(d.dlgItem(IDC_HDM_GREEN_L)->text(), L"1.5");
        // 4×4.5+2×3+3×2 = 30. The left green of 1.5 is shown but left out of the total.
        EXPECT_EQ(d.dlgItem(IDC_HDM_TOTAL)->text(), L"30.0");
        user::typeInto(*d.dlgItem(IDC_HDM_MOTOR_L), L"6");
        // Replacing 4.5 with 6 gives 30−4.5+6 = 31.5.
        EXPECT_EQ(d.dlgItem(IDC_HDM_TOTAL)->text(), L"31.5") << "a width edit recomputes the total";
        user::click(*d.dlgItem(IDCANCEL));
    });

    // Without numbered roads the list is empty and the number is what the planner types.
    HostSession empty(L"Empty.dxf");
    // This dialog reads the empty session's drawing, which has no numbered roads.
    CRoadTransect none;
    runModal<CRoadTransect>(none, [&](CRoadTransect& d) {
        EXPECT_EQ(combo(d, IDC_HDM_NUMBER).count(), 0);
        user::typeInto(*d.dlgItem(IDC_HDM_NUMBER), L"K-K");
        ROADTRANSECTPARAM3 p;
        // Reading the parameters while the dialog is open takes the typed number as the section
        // label.
        d.GetRoadTransectParam(&p, nullptr);
        EXPECT_EQ(p.strSectionLabel, L"K-K");
        user::click(*d.dlgItem(IDCANCEL));
    });
}

TEST_F(TransectTest, EachBoardTypeFillsItsDefaultWidthsInDrawingUnitsAndEnablesItsEdits) {
    host_.db().variables().set(L"DIMLFAC", 0.001);
    struct Case {
        int board;
        Texts widths;
        std::vector<bool> editable;
    };
    // Cases run in the order 2, 1, 0, 3, so each pick replaces the widths of a different board.
    const Case cases[] = {
        {2, {L"3500", L"3500", L"6500", L"6500", L"3000", L"3000", L"2000", L"0", L"2000"}, {1, 1, 1, 1, 1, 1, 1, 0, 1}},
        {1, {L"11000", L"11000", L"0", L"0", L"3000", L"3000", L"0", L"2000", L"0"}, {1, 1, 0, 0, 1, 1, 0, 1, 0}},
        {0, {L"12000", L"12000", L"0", L"0", L"3000", L"3000", L"0", L"0", L"0"}, {1, 1, 0, 0, 1, 1, 0, 0, 0}},
        {3, {L"4500", L"4500", L"4500", L"4500", L"3000", L"3000", L"2000", L"2000", L"2000"}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    CRoadTransect dlg;
    runModal<CRoadTransect>(dlg, [&](CRoadTransect& d) {
        EXPECT_EQ(entries(combo(d, IDC_HDM_BOARD)), (Texts{L"一块板型", L"二块板型", L"三块板型", L"四块板型"}));
        for (const Case& c : cases) {
            user::pick(combo(d, IDC_HDM_BOARD), c.board);
            EXPECT_EQ(widths(d), c.widths) << c.board;
            EXPECT_EQ(editable(d), c.editable) << c.board;
        }
        // The last case is four-board: 4×4500+2×3000+3×2000 = 30000.
        EXPECT_EQ(d.dlgItem(IDC_HDM_TOTAL)->text(), L"30000.0");
        user::click(*d.dlgItem(IDCANCEL));
    });
}

TEST_F(TransectTest, DrawsTheCurrentSectionAtThePickedPointAndKeepsItsSettings) {
    road(0, 0, {7, 7, 0, 0, 4, 4, 0, 0, 0}, L"A");
    CRoadTransect dlg;
    // A cancelled base point brings the dialog back and stores nothing.
    host_.answers().answerCancel();
    // Answers are used in order: the first Draw gets the cancel and the second gets the point.
    host_.answers().answerPoint({500, 300, 0});
    EXPECT_EQ(runModal<CRoadTransect>(dlg,
                                      [&](CRoadTransect& d) {
                                          user::click(*d.dlgItem(IDC_HDM_DRAW));
                                          // After the cancelled base point the dialog is shown and
                                          // enabled again.
                                          EXPECT_TRUE(d.isVisible() && d.isEnabled());
                                          EXPECT_EQ(stored(), nullptr);
                                          EXPECT_TRUE(texts().empty());
                                          user::typeInto(*d.dlgItem(IDC_HDM_SCALE), L"200");
                                          user::click(*d.dlgItem(IDC_HDM_TREE_INNER));
                                          // This Draw takes the point (500, 300), draws and ends
                                          // the dialog with IDOK.
                                          user::click(*d.dlgItem(IDC_HDM_DRAW));
                                      }),
              IDOK);
    EXPECT_NE(host_.commandLineText().find(L"请选择绘制横断面的基点:"), std::wstring::npos);
    EXPECT_TRUE(drew(L"A-A"));
    ASSERT_NE(stored(), nullptr);

    // The next run starts from what was stored.
    CRoadTransect again;
    ROADTRANSECTPARAM3 p;
    runModal<CRoadTransect>(again, [&](CRoadTransect& d) {
        EXPECT_EQ(d.dlgItem(IDC_HDM_SCALE)->text(), L"200");
        EXPECT_EQ(d.dlgItemAs<Button>(IDC_HDM_TREE_INNER)->check(), BST_CHECKED);
        d.GetRoadTransectParam(&p, nullptr);
        user::click(*d.dlgItem(IDCANCEL));
    });
    // AsDrawn gives dScaleY the horizontal scale and derives the lamp and tree sizes from it. The
    // stored record shows neither change.
    EXPECT_EQ(p.dScaleY, 100) << "the stored record keeps its own vertical scale";
    EXPECT_EQ(p.dSideLampX, 60) << "the sizes handed to the library are not stored";
}

TEST_F(TransectTest, DrawsEveryNumberedRoadWidestFirstStackedUpwards) {
    road(0, 0, {5, 5, 0, 0, 2, 2, 0, 0, 0}, L"A");
    road(100, 3, {4.5, 4.5, 4.5, 4.5, 3, 3, 2, 2, 2}, L"B");
    // One base point serves every road drawn.
    host_.answers().answerPoint({0, 1000, 0});
    CRoadTransect dlg;
    EXPECT_EQ(runModal<CRoadTransect>(dlg, [&](CRoadTransect& d) { user::click(*d.dlgItem(IDC_HDM_DRAWALL)); }), IDOK);
    double aY = 0, bY = 0;
    for (const host::Text& t : texts()) {
        if (t.value == L"A-A") aY = t.position.y;
        if (t.value == L"B-B") bY = t.position.y;
    }
    // A y of zero means the label was not found among the texts.
    ASSERT_NE(aY, 0);
    ASSERT_NE(bY, 0);
    // B totals 30 and A totals 5+5+2+2 = 14, so B is drawn first and A's label stands higher.
    EXPECT_GT(aY, bY) << "the wider road B is drawn first, the next one above it";
}

TEST_F(TransectTest, PicksTheRoadOnTheDrawingAndNeedsItsSectionNumber) {
    const host::ObjectId plain = add(host_.db(), line(pt(0, -50), pt(100, -50)));
    const host::ObjectId unnumbered = road(0, 0, {7, 7, 0, 0, 4, 4, 0, 0, 0}, L"");
    const host::ObjectId numbered = road(100, 1, {10, 10, 0, 0, 2, 2, 0, 3, 0}, L"C");
    CRoadTransect dlg;
    runModal<CRoadTransect>(dlg, [&](CRoadTransect& d) {
        // Two picks are queued: the plain line without road data, then the unnumbered road, whose
        // pick raises the numbering message.
        host_.answers().answerEntity(plain);
        host_.answers().answerEntity(unnumbered);
        answerMessageBox();
        user::click(*d.dlgItem(IDC_HDM_PICKROAD));
        EXPECT_EQ(messageBoxTexts().back(), L"请先做道路横断面编号!");
        EXPECT_NE(host_.commandLineText().find(L"请选择道路中线!"), std::wstring::npos);

        // Board 3 is set first, so the test can show that picking the numbered road replaces it
        // with that road's board 1.
        user::pick(combo(d, IDC_HDM_BOARD), 3);
        host_.answers().answerEntity(numbered);
        user::click(*d.dlgItem(IDC_HDM_PICKROAD));
        EXPECT_EQ(d.dlgItem(IDC_HDM_NUMBER)->text(), L"C-C");
        EXPECT_EQ(combo(d, IDC_HDM_BOARD).curSel(), 1);
        EXPECT_EQ(widths(d), (Texts{L"10", L"10", L"0", L"0", L"2", L"2", L"0", L"3", L"0"}));
        EXPECT_TRUE(d.isVisible() && d.isEnabled());
        user::focus(*d.dlgItem(IDC_HDM_SCALE));
        // With focus on the scale edit, Enter neither draws nor closes the dialog.
        user::pressKey(VK_RETURN);
        EXPECT_TRUE(d.isWindow()) << "Enter does nothing";
        user::click(*d.dlgItem(IDCANCEL));
    });

}

TEST_F(TransectTest, ARoadLineGivenByTheCallerShowsItsRoad) {
    const host::ObjectId centre = road(0, 1, {10, 10, 0, 0, 2, 2, 0, 3, 0}, L"");
    const host::ObjectId redLine = add(host_.db(), line(pt(0, 15), pt(200, 15)));
    // The red line refers to its centre line through the DLZX_BX dictionary entry, and the dialog
    // follows that link to the centre line's road data.
    ASSERT_TRUE(ksSetIdToDict_PLAN_TEST(redLine, L"DLZX_BX", {centre}));
    CRoadTransect dlg;
    EXPECT_EQ(dlg.SetRoadCenterLineId(redLine), 1);
    runModal<CRoadTransect>(dlg, [&](CRoadTransect& d) {
        EXPECT_EQ(combo(d, IDC_HDM_BOARD).curSel(), 1);
        // 10+10+2+2+3 = 27. The red line itself carries no road data.
        EXPECT_EQ(d.dlgItem(IDC_HDM_TOTAL)->text(), L"27.0");
        user::click(*d.dlgItem(IDCANCEL));
    });
}

TEST_F(TransectTest, ElevationBlocksArePickedFromTheLibraryAndCleared) {
    std::wstring offered;
    std::wstring answer;
    // The stub records the block the chooser was opened on and returns answer. While answer is
    // empty, the place keeps its block.
    vela::dwglib::SetBlockChooser([&](const std::wstring&, const std::vector<std::wstring>&, const std::wstring& current, bool) {
        offered = current;
        return answer;
    });
    CRoadTransect dlg;
    ROADTRANSECTPARAM3 p;
    runModal<CRoadTransect>(dlg, [&](CRoadTransect& d) {
        auto& walkTree = *d.dlgItem(IDC_HDM_PREVIEW0);
        auto& preview = *d.dlgItemAs<vela::CGsPreviewCtrl>(IDC_HDM_PREVIEW0);
        EXPECT_EQ(preview.BlockName(), L"立面树2");
        EXPECT_FALSE(preview.Outline().empty());
        user::doubleClick(walkTree);  // cancelled: the place keeps its block
        EXPECT_EQ(offered, L"立面树2");
        EXPECT_EQ(preview.BlockName(), L"立面树2");
        answer = L"立面树1";
        user::doubleClick(walkTree);
        EXPECT_EQ(preview.BlockName(), L"立面树1");
        // Clearing place 5 empties its block. That place holds strMidSepLamp, which reads back
        // empty.
        user::click(*d.dlgItem(IDC_HDM_CLEAR5));
        EXPECT_EQ(d.dlgItemAs<vela::CGsPreviewCtrl>(IDC_HDM_PREVIEW5)->BlockName(), L"");
        d.GetRoadTransectParam(&p, nullptr);
        user::click(*d.dlgItem(IDCANCEL));
    });
    EXPECT_EQ(p.strWalkTree, L"立面树1");
    EXPECT_EQ(p.strMidSepLamp, L"");
    // The separator lamp place was not touched, so it keeps its starting block.
    EXPECT_EQ(p.strSepLamp, L"立面路灯1");
    ASSERT_NE(stored(), nullptr) << "退出 stores the settings";
}

TEST_F(TransectTest, TheLibraryDrawsAtTheScaleWithTheBlocksOfTheStandardsLibrary) {
    // Lamp and tree sizes are 1000/scale: 100 gives 10, 200 gives 5 and 500 gives 2.
    for (const auto& [scale, size] : {std::pair{100.0, 10.0}, {200.0, 5.0}, {500.0, 2.0}}) {
        ROADTRANSECTPARAM3 stored;
        stored.dScaleX = scale;
        stored.dScaleY = 100;
        const ROADTRANSECTPARAM3 drawn = CRoadTransect::AsDrawn(stored);
        EXPECT_EQ(drawn.dScaleY, scale);
        for (double v : {drawn.dSideLampX, drawn.dSideLampY, drawn.dMidLampX, drawn.dMidLampY, drawn.dSideTreeX, drawn.dSideTreeY,
                         drawn.dMidTreeX, drawn.dMidTreeY})
            EXPECT_EQ(v, size) << scale;
    }

    // A four-board road: trees and lamps on both sidewalks, both side separators and the middle one,
    // but no lamps on the middle separator once its place is cleared.
    road(0, 3, {4.5, 4.5, 4.5, 4.5, 3, 3, 2, 2, 2}, L"A");
    // The base point is the origin.
    host_.answers().answerPoint({0, 0, 0});
    CRoadTransect dlg;
    runModal<CRoadTransect>(dlg, [&](CRoadTransect& d) {
        // Place 5 is cleared before drawing, so no lamps go on the middle separator.
        user::click(*d.dlgItem(IDC_HDM_CLEAR5));
        user::click(*d.dlgItem(IDC_HDM_DRAW));
    });
    std::map<std::wstring, int> inserted;
    host_.db().forEachEntity([&](const host::Entity& e) {
        if (const auto* b = e.geometry.getIf<host::BlockReference>()) ++inserted[b->blockName];
    });
    // Counts per block name over every block reference drawn for the four-board road.
    EXPECT_EQ(inserted, (std::map<std::wstring, int>{{L"立面树2", 2}, {L"立面树8", 2}, {L"立面树1", 1}, {L"立面路灯1", 4}}));
    // Each inserted name must also have a block record in the drawing.
    for (const auto& [block, count] : inserted) EXPECT_FALSE(host_.db().findRecord(host::SymbolTable::BlockRecord, block).isNull()) << block;
}
