#include "test_commands.h"

#include "host/editor/editor.h"
#include "host/ui/classic_names.h"

namespace wbtest {

namespace {

enum {
    IDD_TEST_FORM = 200, IDD_TEST_PANEL = 201, IDC_EDIT_NAME = 2001, IDC_COMBO_GRADE = 2002, IDC_CHECK_REDONLY = 2003,
    IDC_RADIO_KERB = 2004, IDC_RADIO_RED = 2005, IDC_LIST_WIDTHS = 2006, IDC_BUTTON_PICK = 2007, IDC_BUTTON_SAVE = 2008,
    IDC_BUTTON_SAVEAS = 2009, IDC_EDIT_REMARK = 2010, IDC_BUTTON_EXTRACT = 2012, IDC_BUTTON_CLOSE = 2013,
    IDC_STATIC_TOTAL = 2014
};

host::ModuleInstance* g_resources = nullptr;

// The form: a name, a grade, the red-line-only switch, the radius basis, a list of widths whose cells
// are edited in place, a remark; "拾取" asks for a point, "保存" confirms with a message box,
// "另存为..." asks for a file.
class CTestFormDlg : public CDialog {
public:
    explicit CTestFormDlg(CWnd* parent) : CDialog(IDD_TEST_FORM, parent) {}

    std::wstring m_strName = L"人民路";
    int m_nGrade = 1;
    int m_bRedOnly = 0;
    int m_nRadius = 0;
    std::wstring m_strRemark;
    std::wstring m_strPicked;
    std::wstring m_strSavedAs;

    bool OnInitDialog() override {
        auto* grade = dlgItemAs<CComboBox>(IDC_COMBO_GRADE);
        for (auto name : {L"快速路", L"主干路", L"次干路", L"支路"}) grade->addString(name);
        auto* list = dlgItemAs<CListCtrl>(IDC_LIST_WIDTHS);
        list->insertColumn(0, L"部位", LVCFMT_LEFT, 80);
        list->insertColumn(1, L"宽度", LVCFMT_LEFT, 80);
        int row = 0;
        for (auto [part, width] : {std::pair{L"车行道", L"14"}, std::pair{L"人行道", L"3"}}) {
            list->insertItem(row, part);
            list->setItemText(row++, 1, width);
        }
        CDialog::OnInitDialog();
        return true;
    }
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Text(dx, IDC_EDIT_NAME, m_strName);
        DDX_CBIndex(dx, IDC_COMBO_GRADE, m_nGrade);
        DDX_Check(dx, IDC_CHECK_REDONLY, m_bRedOnly);
        DDX_Radio(dx, IDC_RADIO_KERB, m_nRadius);
        DDX_Text(dx, IDC_EDIT_REMARK, m_strRemark);
    }
    std::wstring width(int row) const { return dlgItemAs<CListCtrl>(IDC_LIST_WIDTHS)->itemText(row, 1); }

protected:
    void OnBnClickedPick() {
        showWindow(SW_HIDE);
        const host::editor::PointAnswer a = host::editor::editor().getPoint({L"\n指定拾取点:", std::nullopt});
        if (a.status == host::editor::InputStatus::Value)
            m_strPicked = std::to_wstring(static_cast<int>(a.point.x)) + L"," + std::to_wstring(static_cast<int>(a.point.y));
        showWindow(SW_SHOW);
    }
    void OnBnClickedSave() { messageBox(L"参数保存成功!", L"道路参数", MB_OK | MB_ICONINFORMATION); }
    void OnBnClickedSaveAs() {
        CFileDialog file(false, L"ss", L"", OFN_OVERWRITEPROMPT, L"Vela CrossData File As (*.ss)|*.ss||", this);
        if (file.doModal() == IDOK) m_strSavedAs = file.pathName();
    }
    // A width cell opens for editing on a double click; Enter takes the text.
    void OnDblclkList(NMHDR* header, LRESULT* result) {
        const auto* item = reinterpret_cast<NMITEMACTIVATE*>(header);
        if (item->item >= 0) dlgItemAs<CListCtrl>(IDC_LIST_WIDTHS)->editLabel(item->item);
        *result = 0;
    }
    void OnEndLabelEdit(NMHDR* header, LRESULT* result) {
        const auto* info = reinterpret_cast<NMLVDISPINFO*>(header);
        if (info->item.text) dlgItemAs<CListCtrl>(IDC_LIST_WIDTHS)->setItemText(info->item.item, 1, info->item.text);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestFormDlg, CDialog)
    ON_BN_CLICKED(IDC_BUTTON_PICK, &CTestFormDlg::OnBnClickedPick)
    ON_BN_CLICKED(IDC_BUTTON_SAVE, &CTestFormDlg::OnBnClickedSave)
    ON_BN_CLICKED(IDC_BUTTON_SAVEAS, &CTestFormDlg::OnBnClickedSaveAs)
    ON_NOTIFY(NM_DBLCLK, IDC_LIST_WIDTHS, &CTestFormDlg::OnDblclkList)
    ON_NOTIFY(LVN_ENDLABELEDIT, IDC_LIST_WIDTHS, &CTestFormDlg::OnEndLabelEdit)
END_MESSAGE_MAP()

// The panel beside a running command: "提取" types "T", "关闭" types "Q" and closes the panel.
class CTestPanelDlg : public CDialog {
public:
    explicit CTestPanelDlg(CWnd* parent) : CDialog(IDD_TEST_PANEL, parent) {}

protected:
    static void type(const wchar_t* keys) {
        for (const wchar_t* k = keys; *k; ++k) acedGetAcadTextCmdLine()->sendMessage(WM_CHAR, *k, 1);
    }
    void OnBnClickedExtract() { type(L"T\n"); }
    void OnBnClickedClose() {
        type(L"Q\n");
        destroyWindow();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CTestPanelDlg, CDialog)
    ON_BN_CLICKED(IDC_BUTTON_EXTRACT, &CTestPanelDlg::OnBnClickedExtract)
    ON_BN_CLICKED(IDC_BUTTON_CLOSE, &CTestPanelDlg::OnBnClickedClose)
END_MESSAGE_MAP()

struct UseResources {
    UseResources() { host::acDocManagerPtr()->pushResourceHandle(g_resources); }
    ~UseResources() { host::acDocManagerPtr()->popResourceHandle(); }
};

void runForm(roadui::Application& app) {
    CTestFormDlg dlg(acedGetAcadFrame());
    int result = 0;
    {
        UseResources use;
        result = dlg.doModal();
    }
    if (result != IDOK) {
        app.out() << "cancelled\n";
        return;
    }
    app.handBack({L"TESTFORM", L"道路参数",
                  {{L"name", dlg.m_strName},
                   {L"grade", std::to_wstring(dlg.m_nGrade)},
                   {L"redOnly", std::to_wstring(dlg.m_bRedOnly)},
                   {L"radius", std::to_wstring(dlg.m_nRadius)},
                   {L"remark", dlg.m_strRemark},
                   {L"picked", dlg.m_strPicked},
                   {L"savedAs", dlg.m_strSavedAs}}});
}

// Draws until the panel says "Q": points are collected, "T" extracts.
void runDraw(roadui::Application& app) {
    auto panel = std::make_unique<CTestPanelDlg>(acedGetAcadFrame());
    {
        UseResources use;
        if (!panel->create(acedGetAcadFrame())) return;
    }
    panel->showWindow(SW_SHOW);
    int points = 0;
    for (;;) {
        const host::editor::PointAnswer a = host::editor::editor().getPoint({L"\n指定道路起点或 [提取(T)/退出(Q)]:", std::nullopt});
        if (a.status == host::editor::InputStatus::Keyword && a.keyword == L"T") {
            app.out() << "extracted\n";
            continue;
        }
        if (a.status != host::editor::InputStatus::Value) break;
        ++points;
    }
    if (panel->isWindow()) panel->destroyWindow();
    app.handBack({L"TESTDRAW", L"道路绘制", {{L"points", std::to_wstring(points)}}});
}

// A panel that stays open after its command ended, as a palette does.
std::unique_ptr<CTestPanelDlg> g_panel;

void runPanel(roadui::Application&) {
    g_panel = std::make_unique<CTestPanelDlg>(acedGetAcadFrame());
    UseResources use;
    if (g_panel->create(acedGetAcadFrame())) g_panel->showWindow(SW_SHOW);
}

}  // namespace

TestCommands::TestCommands(roadui::Application& app)
    : resources_(host::ModuleInstance::load(L"workbench-test", "test_dialogs.rc", host::ui::directorySource(TEST_RESOURCE_DIR))) {
    g_resources = resources_.get();
    app.addCommand({L"TESTFORM", L"道路参数", "a modal form", &runForm});
    app.addCommand({L"TESTDRAW", L"道路绘制", "a panel beside a running command", &runDraw});
    app.addCommand({L"TESTPANEL", L"道路绘制", "a panel left open", &runPanel});
}

TestCommands::~TestCommands() {
    g_panel.reset();
    g_resources = nullptr;
}

}  // namespace wbtest
