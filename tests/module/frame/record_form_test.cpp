// The record dialog base: opening with the stored record or the defaults written at once, the
// controls and the record walked both ways, a number field that holds no number, writing back when
// the window or the object goes, the caller's getter and setter, help and placement, the modal twin.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "addon/records/dictionaries.h"
#include "dialog_testing.h"
#include "host/ui/user.h"
#include "host_session.h"
#include "module/frame/record_form.h"
#include "module/resources/resource.h"

using namespace host::ui;
using host::testing::answerMessageBox;
using host::testing::messageBoxTexts;

namespace {

constexpr int IDD_TEST_RECORD = 101, IDC_EDIT_LENGTH = 1101, IDC_EDIT_COUNT = 1102, IDC_EDIT_MARK = 1103,
              IDC_COMBO_KIND = 1104, IDC_CHECK_LIT = 1105, IDC_RADIO_LEFT = 1106, IDC_RADIO_RIGHT = 1107;

struct TESTPARAM {
    double dLength = 0;
    std::int16_t nCount = 0;
    wchar_t szMark[6] = L"";
    std::int32_t nKind = 0;
    std::int32_t bLit = 0;
    std::int32_t nSide = 0;
};

const records::RecordTable<TESTPARAM>& testTable() {
    using T = TESTPARAM;
    static const records::RecordTable<T> table(L"TESTPARAM", records::kRecordDictionary, L"TESTPARAMXREC",
                                               {
                                                   records::field<&T::dLength>(L"dLength").stored(1, 40).length().byDefault(60.0),
                                                   records::field<&T::nCount>(L"nCount").stored(2, 70).byDefault(4),
                                                   records::field<&T::szMark>(L"szMark").stored(3, 1).byDefault(L"JD"),
                                                   records::field<&T::nKind>(L"nKind").stored(4, 90).byDefault(1),
                                                   records::field<&T::bLit>(L"bLit").stored(5, 90).byDefault(1),
                                                   records::field<&T::nSide>(L"nSide").stored(6, 90).byDefault(0),
                                               });
    return table;
}

constexpr ControlBinding kControls[] = {
    {IDC_EDIT_LENGTH, L"dLength"},          {IDC_EDIT_COUNT, L"nCount"},  {IDC_EDIT_MARK, L"szMark"},
    {IDC_COMBO_KIND, L"nKind", Shown::ListIndex}, {IDC_CHECK_LIT, L"bLit", Shown::Check}, {IDC_RADIO_LEFT, L"nSide", Shown::RadioIndex},
};

RecordFormSpec<TESTPARAM> spec(RecordOpening opening, RecordWriteBack writeBack) {
    return {&testTable, kControls, opening, writeBack, 0, L"测试帮助", true};
}

template <class Base>
class TestRecordForm : public CRecordForm<TESTPARAM, Base> {
public:
    TestRecordForm(CWnd* parent, const RecordFormSpec<TESTPARAM>& s) : CRecordForm<TESTPARAM, Base>(IDD_TEST_RECORD, parent, s) {}
    bool OnInitDialog() override {
        // The kinds must be in the list before the record is shown in it.
        auto* kinds = this->template dlgItemAs<CComboBox>(IDC_COMBO_KIND);
        for (const wchar_t* kind : {L"公路型道路", L"城市型道路", L"居住型道路"}) kinds->addString(kind);
        return CRecordForm<TESTPARAM, Base>::OnInitDialog();
    }
};
using TestPanel = TestRecordForm<CFlaxDlg>;
using TestDialog = TestRecordForm<CAcUiDialog>;

class RecordFormTest : public ::testing::Test {
protected:
    RecordFormTest() {
        resources_ = host::ModuleInstance::load(L"test", "test_panel.rc", directorySource(TEST_RESOURCE_DIR));
        EXPECT_TRUE(parent_.create(L"Window", L"道路绘制", WS_POPUP | WS_VISIBLE, {200, 300, 500, 700}, nullptr, 0));
    }

    std::unique_ptr<TestPanel> open(RecordOpening opening = RecordOpening::AtInitDialog,
                                    RecordWriteBack writeBack = RecordWriteBack::WindowDestroyed) {
        auto panel = std::make_unique<TestPanel>(&parent_, spec(opening, writeBack));
        EXPECT_TRUE(host::testing::createPanel(*panel, &parent_, resources_.get())) << panel->lastError();
        return panel;
    }
    const host::ValueChain* stored() {
        return host_.db().xrecordData(host_.db().dictionaryEntry(host_.db().namedObjectsDictionary(), records::kRecordDictionary),
                                      L"TESTPARAMXREC");
    }
    void store(const TESTPARAM& record) {
        host_.db().setXrecord(host_.db().ensureDictionary(host_.db().namedObjectsDictionary(), records::kRecordDictionary),
                              L"TESTPARAMXREC", testTable().write(record, dimlfac()));
    }
    static double dimlfac() { return GetSysVarDimlfac(); }
    // What the panel shows: length, count, mark, kind, lit, side.
    static std::vector<std::wstring> shown(CDialog& d) {
        return {d.dlgItemText(IDC_EDIT_LENGTH),
                d.dlgItemText(IDC_EDIT_COUNT),
                d.dlgItemText(IDC_EDIT_MARK),
                std::to_wstring(d.dlgItemAs<CComboBox>(IDC_COMBO_KIND)->curSel()),
                std::to_wstring(d.isDlgButtonChecked(IDC_CHECK_LIT)),
                std::to_wstring(d.checkedRadioButton(IDC_RADIO_LEFT, IDC_RADIO_RIGHT) == IDC_RADIO_RIGHT ? 1 : 0)};
    }

    DesktopGuard desktopGuard_;
    host::testing::HostSession host_;
    std::unique_ptr<host::ModuleInstance> resources_;
    CWnd parent_;
};

}  // namespace

TEST_F(RecordFormTest, WithoutAStoredRecordItOpensWithTheDefaultsAndWritesThemAtOnce) {
    host_.db().variables().set(L"DIMLFAC", 0.001);
    auto panel = open();
    EXPECT_EQ(shown(*panel), (std::vector<std::wstring>{L"60000", L"4", L"JD", L"1", L"1", L"0"}));
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ((*stored())[0].real(), 60) << "metres in the drawing";
    EXPECT_TRUE(host::testing::standsBesideParent(*panel, parent_));
}

TEST_F(RecordFormTest, AStoredRecordIsShownAndTheClosedPanelWritesWhatTheUserTyped) {
    host_.db().variables().set(L"DIMLFAC", 0.001);
    store({3500, 7, L"ZD", 2, 0, 1});
    auto panel = open();
    EXPECT_EQ(shown(*panel), (std::vector<std::wstring>{L"3500", L"7", L"ZD", L"2", L"0", L"1"}));

    user::typeInto(*panel->dlgItem(IDC_EDIT_LENGTH), L"4200");
    user::typeInto(*panel->dlgItem(IDC_EDIT_MARK), L"交点");
    user::pick(*panel->dlgItemAs<CComboBox>(IDC_COMBO_KIND), 0);
    user::click(*panel->dlgItem(IDC_CHECK_LIT));
    user::click(*panel->dlgItem(IDC_RADIO_LEFT));
    panel->destroyWindow();
    TESTPARAM back;
    ASSERT_TRUE(testTable().read(*stored(), back, 0.001));
    EXPECT_DOUBLE_EQ(back.dLength, 4200);
    EXPECT_STREQ(back.szMark, L"交点");
    EXPECT_EQ(back.nKind, 0);
    EXPECT_EQ(back.bLit, 1);
    EXPECT_EQ(back.nSide, 0);
}

TEST_F(RecordFormTest, AFieldThatHoldsNoNumberIsRefusedAndTheRecordStaysAsItWas) {
    auto panel = open();
    user::typeInto(*panel->dlgItem(IDC_EDIT_MARK), L"新");
    user::typeInto(*panel->dlgItem(IDC_EDIT_LENGTH), L"六十");
    answerMessageBox();
    EXPECT_FALSE(panel->MappingData(1));
    EXPECT_EQ(messageBoxTexts(), (std::vector<std::wstring>{L"请输入一个数字。"}));
    EXPECT_EQ(CWnd::focus(), panel->dlgItem(IDC_EDIT_LENGTH)) << "the field to mend has the focus";
    EXPECT_STREQ(panel->GetRecordRef().szMark, L"JD") << "nothing was taken";

    const struct {
        const wchar_t* count;
        const wchar_t* message;
    } counts[] = {{L"4.5", L"请输入一个整数。"}, {L"40000", L"请输入一个介于 -32768 和 32767 之间的整数。"}};
    for (const auto& c : counts) {
        user::typeInto(*panel->dlgItem(IDC_EDIT_LENGTH), L"60");
        user::typeInto(*panel->dlgItem(IDC_EDIT_COUNT), c.count);
        answerMessageBox();
        EXPECT_FALSE(panel->MappingData(1));
        EXPECT_EQ(messageBoxTexts().back(), c.message);
    }
    user::typeInto(*panel->dlgItem(IDC_EDIT_COUNT), L"5");
    user::typeInto(*panel->dlgItem(IDC_EDIT_MARK), L"过长的角点标注");
    answerMessageBox();
    EXPECT_FALSE(panel->MappingData(1)) << "a fixed text holds five characters at most";
    EXPECT_EQ(messageBoxTexts().back(), L"请输入不超过 5 个字符。");
    user::typeInto(*panel->dlgItem(IDC_EDIT_MARK), L"新");
    EXPECT_TRUE(panel->MappingData(1));
}

TEST_F(RecordFormTest, TheCallersGetterTakesTheControlsAndItsSetterShowsTheRecord) {
    auto panel = open();
    TESTPARAM given{12.5, 3, L"Q", 2, 0, 1};
    panel->SetRecord(&given);
    EXPECT_EQ(shown(*panel), (std::vector<std::wstring>{L"12.5", L"3", L"Q", L"2", L"0", L"1"}));
    user::typeInto(*panel->dlgItem(IDC_EDIT_COUNT), L"9");
    TESTPARAM out;
    panel->GetRecord(&out);
    EXPECT_EQ(out.nCount, 9);
    EXPECT_EQ(out.dLength, 12.5);
}

TEST_F(RecordFormTest, EachLifecycleReadsAndWritesWhereItsRuleSays) {
    store({25, 2, L"A", 0, 0, 0});
    {
        // Read when made, written when the object goes: the window's going only takes the controls.
        auto panel = std::make_unique<TestPanel>(&parent_, spec(RecordOpening::AtConstruction, RecordWriteBack::ObjectDestroyed));
        EXPECT_EQ(panel->GetRecordRef().dLength, 25);
        ASSERT_TRUE(host::testing::createPanel(*panel, &parent_, resources_.get()));
        user::typeInto(*panel->dlgItem(IDC_EDIT_LENGTH), L"30");
        panel->destroyWindow();
        EXPECT_EQ((*stored())[0].real(), 25);
        EXPECT_EQ(panel->GetRecordRef().dLength, 30);
        panel.reset();
        EXPECT_EQ((*stored())[0].real(), 30);
    }
    {
        // The dialog's own rules write: going changes nothing in the drawing.
        auto panel = open(RecordOpening::ByDialog, RecordWriteBack::ByDialog);
        EXPECT_EQ(shown(*panel)[0], L"60") << "the defaults, not the stored record";
        user::typeInto(*panel->dlgItem(IDC_EDIT_LENGTH), L"45");
        panel.reset();
        EXPECT_EQ((*stored())[0].real(), 30);
    }
}

TEST_F(RecordFormTest, HelpOpensTheHelpFileAtThePanelsKeyword) {
    auto panel = open();
    user::click(*panel->dlgItem(IDC_FLAX_HELP));
    ASSERT_EQ(desktop().services().helpRequests().size(), 1u);
    EXPECT_EQ(desktop().services().helpRequests()[0].keyword, L"测试帮助");
}

TEST_F(RecordFormTest, TheModalTwinTakesTheControlsOnOkAndWritesWhenItCloses) {
    TestDialog dialog(&parent_, spec(RecordOpening::AtInitDialog, RecordWriteBack::WindowDestroyed));
    host::acDocManagerPtr()->pushResourceHandle(resources_.get());
    const int result = host::testing::runModal<TestDialog>(dialog, [&](TestDialog& d) {
        EXPECT_EQ(shown(d)[0], L"60");
        EXPECT_TRUE(host::testing::standsBesideParent(d, parent_));
        user::typeInto(*d.dlgItem(IDC_EDIT_LENGTH), L"75");
        d.OnOK();
    });
    host::acDocManagerPtr()->popResourceHandle();
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.GetRecordRef().dLength, 75);
    EXPECT_EQ((*stored())[0].real(), 75);
}

TEST_F(RecordFormTest, AControlBoundToAFieldTheTableLacksIsAProgrammingError) {
    static constexpr ControlBinding wrong[] = {{IDC_EDIT_LENGTH, L"dWidth"}};
    static constexpr ControlBinding unfit[] = {{IDC_CHECK_LIT, L"szMark", Shown::Check}};
    EXPECT_THROW(TestPanel(&parent_, {&testTable, wrong}), FrameworkError);
    EXPECT_THROW(TestPanel(&parent_, {&testTable, unfit}), FrameworkError);
}
