// The road upgrade wizard as the planner walks it: the pages' texts, first choices and buttons, the
// object and mode pages' refusals and the mode page's jump, the filter page's lists and record, the
// tolerance bounds, and the upgrading page's calls of the road base library in their order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog_testing.h"
#include "drawing_builder.h"
#include "host/editor/aced.h"
#include "host/ui/resources.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/resources/resource.h"
#include "module/upgrade/filter_page.h"
#include "module/upgrade/finish_page.h"
#include "module/upgrade/intro_page.h"
#include "module/upgrade/mode_page.h"
#include "module/upgrade/object_page.h"
#include "module/upgrade/tolerance_page.h"
#include "module/upgrade/upgrade_operations.h"
#include "module/upgrade/upgrading_page.h"

using namespace host::ui;
using host::ObjectId;
using host::testing::pt;

namespace {

// What the upgrading page asked of the library, call by call.
struct Call {
    std::string name;
    std::wstring lowerText;  // the text over the second bar at the time
    CProgressCtrl* bar = nullptr;
    std::vector<AcDbObjectIdArray> lists;
};

class UpgradeWizardTest : public ::testing::Test {
protected:
    UpgradeWizardTest() {
        for (CPropertyPage* p : std::initializer_list<CPropertyPage*>{&intro, &objects, &mode, &filter, &tolerance, &upgrading, &finish})
            sheet.addPage(p);
        sheet.setWizardMode();
        upgrading.SetOperations(watcher());
        host_.db().addLayer(L"中线", 1);
        host_.db().addLayer(L"车行道", 7);
        host::testing::add(host_.db(), host::testing::line(pt(0, 0), pt(10, 0)).onLayer(L"中线"));
    }

    // Runs the wizard with drive playing the planner; answers how the sheet ended.
    int run(const std::function<void()>& drive) {
        desktop().onNextModal([&](CWnd&) { drive(); });
        return sheet.doModal();
    }
    void press(int button) { user::click(*sheet.button(button)); }
    CWnd& item(CPropertyPage& page, int id) { return *page.dlgItem(id); }
    bool checked(CPropertyPage& page, int id) { return page.isDlgButtonChecked(id) == BST_CHECKED; }
    bool offers(std::uint32_t buttons) { return sheet.wizardButtons() == buttons; }

    roaddesignui::UpgradeOperations watcher() {
        auto note = [this](std::string name, CProgressCtrl* bar, std::vector<AcDbObjectIdArray> lists) {
            calls.push_back({std::move(name), upgrading.dlgItem(IDC_UPGRADE_TEXT_BUILD)->text(), bar, std::move(lists)});
        };
        return {
            [=, this](const ads_name, AcDbObjectIdArray& l1, AcDbObjectIdArray& l2, AcDbObjectIdArray& l3, ROADIDENTIFYPARAM& p, CProgressCtrl* bar) {
                identified = p;
                l1 = {ObjectId(101)};
                l2 = {ObjectId(201), ObjectId(202)};
                l3 = {ObjectId(301)};
                note("SortRoadSS", bar, {});
            },
            [=, this](AcDbObjectIdArray& roads, AcDbObjectIdArray& l1, AcDbObjectIdArray& l2, AcDbObjectIdArray& l3, double gap, CProgressCtrl* bar) {
                gapGiven = gap;
                roads.push_back(ObjectId(901));
                note("BuildupRoad", bar, {l1, l2, l3});
            },
            [=](const ads_name, AcDbObjectIdArray& roads, AcDbObjectIdArray& corners, CProgressCtrl* bar) {
                roads = {ObjectId(801)};
                corners = {ObjectId(802), ObjectId(803)};
                note("SortRoadId", bar, {});
            },
            [=](AcDbObjectIdArray roads, CProgressCtrl* bar) {
                note("TransToRoadLine", bar, {roads});
                return 1;
            },
            [=](AcDbObjectIdArray& corners, CProgressCtrl* bar) {
                note("TransToRoadYqj", bar, {corners});
                return 1;
            },
        };
    }
    // The page's two bars, while the sheet is open.
    void takeBars() {
        analyseBar = upgrading.dlgItemAs<CProgressCtrl>(IDC_UPGRADE_PROGRESS_ANALYSE);
        buildBar = upgrading.dlgItemAs<CProgressCtrl>(IDC_UPGRADE_PROGRESS_BUILD);
        ASSERT_NE(analyseBar, nullptr);
        ASSERT_NE(buildBar, nullptr);
    }

    DesktopGuard guard_;
    host::testing::HostSession host_;
    CIntroPage intro;
    CObjectPage objects;
    CModePage mode;
    CFilterPage filter;
    CTolerancePage tolerance;
    CUpgradingPage upgrading;
    CFinishPage finish;
    CPropertySheet sheet{L"道路升级向导"};
    std::vector<Call> calls;
    ROADIDENTIFYPARAM identified;
    double gapGiven = 0;
    CProgressCtrl* analyseBar = nullptr;
    CProgressCtrl* buildBar = nullptr;
};

}  // namespace

TEST_F(UpgradeWizardTest, EveryPageShowsItsTitleTextsFirstChoicesAndButtons) {
    std::vector<std::wstring> titles;
    int pictures = 0;
    const Bitmap side = loadBitmap(IDB_UPGRADE_SIDE);
    ASSERT_FALSE(side.isNull());
    const int result = run([&] {
        titles.push_back(sheet.text());
        EXPECT_TRUE(offers(PSWIZB_NEXT)) << "the introduction offers Next only";
        press(ID_WIZNEXT);
        titles.push_back(sheet.text());
        EXPECT_TRUE(offers(PSWIZB_BACK | PSWIZB_NEXT));
        EXPECT_TRUE(checked(objects, IDC_UPGRADE_RADIO_WHOLE));
        EXPECT_FALSE(checked(objects, IDC_UPGRADE_RADIO_SELECTED));
        press(ID_WIZNEXT);
        titles.push_back(sheet.text());
        EXPECT_TRUE(checked(mode, IDC_UPGRADE_RADIO_OLD));
        user::click(item(mode, IDC_UPGRADE_RADIO_HAND));
        press(ID_WIZNEXT);
        titles.push_back(sheet.text());
        for (int check : {IDC_UPGRADE_CHECK_LAYER, IDC_UPGRADE_CHECK_COLOR, IDC_UPGRADE_CHECK_LINETYPE}) EXPECT_FALSE(checked(filter, check));
        for (int list = IDC_UPGRADE_CMB_CENTERLAYER; list <= IDC_UPGRADE_CMB_WALKLINETYPE; ++list)
            EXPECT_FALSE(item(filter, list).isEnabled()) << list;
        press(ID_WIZNEXT);
        titles.push_back(sheet.text());
        EXPECT_EQ(item(tolerance, IDC_UPGRADE_EDIT_PARALLEL).text(), L"0.001");
        EXPECT_EQ(item(tolerance, IDC_UPGRADE_EDIT_GAP).text(), L"0.001");
        press(ID_WIZNEXT);
        titles.push_back(sheet.text());
        EXPECT_TRUE(offers(PSWIZB_BACK | PSWIZB_NEXT)) << "the upgrading page keeps the buttons it found";
        EXPECT_EQ(item(upgrading, IDC_UPGRADE_TEXT_TOP).text(), L"点击“下一步”按钮开始升级道路。");
        EXPECT_EQ(item(upgrading, IDC_UPGRADE_TEXT_ANALYSE).text(), L"程序正在分析你选择的实体...");
        EXPECT_EQ(item(upgrading, IDC_UPGRADE_TEXT_BUILD).text(), L"程序正在构建道路实体...");
        press(ID_WIZNEXT);
        titles.push_back(sheet.text());
        EXPECT_EQ(item(upgrading, IDC_UPGRADE_TEXT_TOP).text(), L"正在进行升级，请稍后...");
        EXPECT_TRUE(offers(PSWIZB_FINISH)) << "the finish page offers Finish only";
        EXPECT_FALSE(sheet.button(ID_WIZNEXT)->isVisible());
        for (int i = 0; i < sheet.pageCount(); ++i) pictures += sheet.page(i)->dlgItemAs<CStatic>(IDC_UPGRADE_PICTURE)->bitmap() == side;
        press(ID_WIZFINISH);
    });
    EXPECT_EQ(result, ID_WIZFINISH);
    EXPECT_EQ(pictures, 7) << "every page shows the side picture";
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"欢迎使用道路升级向导", L"指定升级对象", L"升级模式", L"误差、模糊计算设定", L"误差、模糊计算设定",
                                                 L"欢迎使用道路升级向导", L"欢迎使用道路升级向导"}));
}

TEST_F(UpgradeWizardTest, ThePreviousGenerationJumpsToTheUpgradingPageAndBackGoesToTheTolerancePage) {
    run([&] {
        press(ID_WIZNEXT);
        press(ID_WIZNEXT);
        ASSERT_EQ(sheet.activePage(), &mode);
        press(ID_WIZNEXT);
        ASSERT_EQ(sheet.activePage(), &upgrading) << "the filter and tolerance pages are skipped";
        EXPECT_EQ(item(upgrading, IDC_UPGRADE_TEXT_BUILD).text(), L"程序正在升级道路中线实体...");
        press(ID_WIZBACK);
        EXPECT_EQ(sheet.activePage(), &tolerance) << "Back goes to the previous position, as the classic wizard does";
        press(ID_WIZNEXT);
        ASSERT_EQ(sheet.activePage(), &upgrading);
        takeBars();
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.activePage(), &finish);
        press(ID_WIZFINISH);
    });
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].name, "SortRoadId");
    EXPECT_EQ(calls[0].bar, analyseBar);
    EXPECT_EQ(calls[1].name, "TransToRoadLine");
    EXPECT_EQ(calls[1].lowerText, L"程序正在升级道路实体...");
    EXPECT_EQ(calls[1].lists[0], (AcDbObjectIdArray{ObjectId(801)}));
    EXPECT_EQ(calls[2].name, "TransToRoadYqj");
    EXPECT_EQ(calls[2].lowerText, L"程序正在升级道路圆切角实体...");
    EXPECT_EQ(calls[2].lists[0], (AcDbObjectIdArray{ObjectId(802), ObjectId(803)}));
    for (std::size_t i = 1; i < calls.size(); ++i) EXPECT_EQ(calls[i].bar, buildBar) << calls[i].name;
}

TEST_F(UpgradeWizardTest, TheHandDrawnModeCallsTheLibraryInOrderAndTheCornersGetAllThreeLists) {
    run([&] {
        press(ID_WIZNEXT);
        press(ID_WIZNEXT);
        user::click(item(mode, IDC_UPGRADE_RADIO_HAND));
        press(ID_WIZNEXT);
        user::click(item(filter, IDC_UPGRADE_CHECK_LAYER));
        press(ID_WIZNEXT);
        user::typeInto(item(tolerance, IDC_UPGRADE_EDIT_GAP), L"0.5");
        press(ID_WIZNEXT);
        takeBars();
        press(ID_WIZNEXT);
        ASSERT_EQ(sheet.activePage(), &finish);
        press(ID_WIZFINISH);
    });
    std::vector<std::string> names;
    for (const Call& c : calls) names.push_back(c.name);
    ASSERT_EQ(names, (std::vector<std::string>{"SortRoadSS", "BuildupRoad", "TransToRoadLine", "TransToRoadYqj"}));
    EXPECT_EQ(identified.bLayer, 1);
    EXPECT_DOUBLE_EQ(identified.dMaxDistTol, 0.5) << "the tolerance page filled the record after the filter page";
    EXPECT_DOUBLE_EQ(gapGiven, 0.5);
    EXPECT_EQ(calls[0].bar, analyseBar);
    EXPECT_EQ(calls[1].bar, buildBar);
    EXPECT_EQ(calls[1].lowerText, L"程序正在构建道路实体...");
    EXPECT_EQ(calls[2].lists[0], (AcDbObjectIdArray{ObjectId(901)}));
    EXPECT_EQ(calls[3].lists[0], (AcDbObjectIdArray{ObjectId(101), ObjectId(201), ObjectId(202), ObjectId(301)}))
        << "list1, list2, list3 in order";
}

TEST_F(UpgradeWizardTest, WithoutAChoiceTheObjectAndModePagesSayWhatIsMissingAndStay) {
    run([&] {
        press(ID_WIZNEXT);
        objects.checkRadioButton(IDC_UPGRADE_RADIO_WHOLE, IDC_UPGRADE_RADIO_SELECTED, 0);
        host::testing::answerMessageBox();
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.activePage(), &objects);
        EXPECT_EQ(desktop().focus(), item(objects, IDC_UPGRADE_RADIO_WHOLE).handle());
        user::click(item(objects, IDC_UPGRADE_RADIO_WHOLE));
        press(ID_WIZNEXT);
        mode.checkRadioButton(IDC_UPGRADE_RADIO_OLD, IDC_UPGRADE_RADIO_HAND, 0);
        host::testing::answerMessageBox();
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.activePage(), &mode);
        EXPECT_EQ(desktop().focus(), item(mode, IDC_UPGRADE_RADIO_OLD).handle());
        press(IDCANCEL);
    });
    const auto& boxes = desktop().services().messageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, L"请选择要处理的对象！");
    EXPECT_EQ(boxes[0].caption, L"选择对象");
    EXPECT_EQ(boxes[0].icon(), static_cast<std::uint32_t>(MB_ICONSTOP));
    EXPECT_EQ(boxes[1].text, L"请选择一个升级模式！");
    EXPECT_EQ(boxes[1].caption, L"选择升级模式");
    EXPECT_EQ(boxes[1].icon(), static_cast<std::uint32_t>(MB_ICONSTOP));
    EXPECT_TRUE(calls.empty());
}

TEST_F(UpgradeWizardTest, TheObjectPageSelectsRoadLinesOnlyAndStaysWhenNothingIsSelected) {
    using namespace host::testing;
    const ObjectId arcId = add(host_.db(), arc(pt(0, 0), 5, 0, 90));
    const ObjectId polyId = add(host_.db(), polyline({{0, 0, 0}, {5, 5, 0}}));
    const ObjectId circleId = add(host_.db(), circle(pt(0, 0), 5));
    add(host_.db(), text(pt(0, 0), L"幸福街"));
    run([&] {
        press(ID_WIZNEXT);
        user::click(item(objects, IDC_UPGRADE_RADIO_SELECTED));
        host_.answers().answerCancel();
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.activePage(), &objects) << "Esc at the prompt";
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_FALSE(acedGetAcadFrame()->isEnabled()) << "the host is the wizard's owner again";
        ads_name set;
        EXPECT_EQ(objects.GetSelection(set), 0);

        host_.answers().answerSelection({arcId, circleId, polyId});
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.activePage(), &mode);
        ASSERT_EQ(objects.GetSelection(set), 1);
        std::int32_t n = 0;
        acedSSLength(set, &n);
        EXPECT_EQ(n, 2) << "the circle does not pass the filter";

        press(ID_WIZBACK);
        user::click(item(objects, IDC_UPGRADE_RADIO_WHOLE));
        press(ID_WIZNEXT);
        objects.GetSelection(set);
        acedSSLength(set, &n);
        EXPECT_EQ(n, 3) << "the whole drawing: the line, the arc and the polyline";
        EXPECT_EQ(host_.editor().openSelectionSets(), 1u) << "the earlier set was released";
        press(IDCANCEL);
    });
    EXPECT_NE(host_.commandLineText().find(L"选择操作对象，按Esc键取消操作..."), std::wstring::npos);
}

TEST_F(UpgradeWizardTest, AnEmptyDrawingKeepsThePlannerOnTheObjectPageWithoutAMessage) {
    host::testing::HostSession empty(L"Empty.dxf");
    run([&] {
        press(ID_WIZNEXT);
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.activePage(), &objects);
        press(IDCANCEL);
    });
    EXPECT_TRUE(desktop().services().messageBoxes().empty());
}

TEST_F(UpgradeWizardTest, TheFilterRecordCarriesTheListsCurrentEntriesWhateverTheBoxes) {
    ROADIDENTIFYPARAM unticked, ticked;
    run([&] {
        press(ID_WIZNEXT);
        press(ID_WIZNEXT);
        user::click(item(mode, IDC_UPGRADE_RADIO_HAND));
        press(ID_WIZNEXT);
        auto& centreLayer = *filter.dlgItemAs<CComboBox>(IDC_UPGRADE_CMB_CENTERLAYER);
        EXPECT_EQ(centreLayer.lbText(0), L"0");
        EXPECT_EQ(centreLayer.count(), 3) << "the drawing's layers";
        EXPECT_EQ(filter.dlgItemAs<CComboBox>(IDC_UPGRADE_CMB_LANELINETYPE)->lbText(0), L"ByLayer");
        filter.GetData(&unticked);

        user::click(item(filter, IDC_UPGRADE_CHECK_LAYER));
        EXPECT_TRUE(centreLayer.isEnabled());
        EXPECT_FALSE(item(filter, IDC_UPGRADE_CMB_CENTERCOLOR).isEnabled());
        user::pick(centreLayer, L"中线");
        user::pick(*filter.dlgItemAs<CComboBox>(IDC_UPGRADE_CMB_LANELAYER), L"车行道");
        user::click(item(filter, IDC_UPGRADE_CHECK_COLOR));
        user::pick(*filter.dlgItemAs<CComboBox>(IDC_UPGRADE_CMB_WALKCOLOR), 3);
        user::click(item(filter, IDC_UPGRADE_CHECK_COLOR));
        user::click(item(filter, IDC_UPGRADE_CHECK_LAYER));
        EXPECT_FALSE(centreLayer.isEnabled());
        filter.GetData(&ticked);
        press(IDCANCEL);
    });
    EXPECT_EQ((std::vector<int>{unticked.bLayer, unticked.bColor, unticked.bLinetype}), (std::vector<int>{0, 0, 0}));
    for (const std::wstring* name : {&unticked.strCenterLayer, &unticked.strLaneLayer, &unticked.strWalkLayer}) EXPECT_EQ(*name, L"0");
    for (const std::wstring* name : {&unticked.strCenterLinetype, &unticked.strLaneLinetype, &unticked.strWalkLinetype})
        EXPECT_EQ(*name, L"ByLayer");
    EXPECT_EQ(unticked.nCenterColor, -1) << "no colour chosen yet";

    EXPECT_EQ((std::vector<int>{ticked.bLayer, ticked.bColor, ticked.bLinetype}), (std::vector<int>{0, 0, 0})) << "all boxes cleared again";
    EXPECT_EQ(ticked.strCenterLayer, L"中线") << "the entries chosen before the box was cleared";
    EXPECT_EQ(ticked.strLaneLayer, L"车行道");
    EXPECT_EQ(ticked.strWalkLayer, L"0");
    EXPECT_EQ(ticked.nWalkColor, 2) << "the fourth colour of the list: yellow";
}

TEST_F(UpgradeWizardTest, TheTolerancePageRefusesValuesOutOfTheirRanges) {
    struct Case {
        int field;
        const wchar_t* text;
        const wchar_t* refusal;  // null: accepted
    };
    const Case cases[] = {
        {IDC_UPGRADE_EDIT_GAP, L"0.0000005", L"请输入一个介于 1e-06 和 10 之间的数字。"},
        {IDC_UPGRADE_EDIT_GAP, L"10.5", L"请输入一个介于 1e-06 和 10 之间的数字。"},
        {IDC_UPGRADE_EDIT_GAP, L"十", L"请输入一个数字。"},
        {IDC_UPGRADE_EDIT_GAP, L"10", nullptr},
        {IDC_UPGRADE_EDIT_PARALLEL, L"0.00000005", L"请输入一个介于 1e-07 和 1 之间的数字。"},
        {IDC_UPGRADE_EDIT_PARALLEL, L"1.5", L"请输入一个介于 1e-07 和 1 之间的数字。"},
        {IDC_UPGRADE_EDIT_PARALLEL, L"1", nullptr},
    };
    ROADIDENTIFYPARAM param;
    run([&] {
        for (int i = 0; i < 2; ++i) press(ID_WIZNEXT);
        user::click(item(mode, IDC_UPGRADE_RADIO_HAND));
        for (int i = 0; i < 2; ++i) press(ID_WIZNEXT);
        ASSERT_EQ(sheet.activePage(), &tolerance);
        for (const Case& c : cases) {
            const std::size_t before = desktop().services().messageBoxes().size();
            CWnd& field = item(tolerance, c.field);
            user::typeInto(field, c.text);
            if (c.refusal) host::testing::answerMessageBox();
            // Leaving the field checks it.
            user::focus(item(tolerance, c.field == IDC_UPGRADE_EDIT_GAP ? IDC_UPGRADE_EDIT_PARALLEL : IDC_UPGRADE_EDIT_GAP));
            const auto& boxes = desktop().services().messageBoxes();
            if (c.refusal) {
                ASSERT_EQ(boxes.size(), before + 1);
                EXPECT_EQ(boxes.back().text, c.refusal);
                EXPECT_EQ(desktop().focus(), field.handle()) << "the focus goes back to the field";
                // Leaving the page refuses it too.
                host::testing::answerMessageBox();
                press(ID_WIZNEXT);
                EXPECT_EQ(sheet.activePage(), &tolerance);
                user::typeInto(field, L"0.001");
            } else {
                EXPECT_EQ(boxes.size(), before);
            }
        }
        user::typeInto(item(tolerance, IDC_UPGRADE_EDIT_GAP), L"10");
        EXPECT_EQ(tolerance.GetData(&param), 1);
        press(ID_WIZNEXT);
        EXPECT_EQ(sheet.activePage(), &upgrading);
        press(IDCANCEL);
    });
    EXPECT_DOUBLE_EQ(param.dMaxDistTol, 10);
}
