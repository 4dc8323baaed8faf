// Resource scripts: what loads, what is refused and why, dialog units, and the lookup chain through
// the current resource handle and the extension modules.
#include <gtest/gtest.h>

#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/ids.h"
#include "host/ui/menu.h"
#include "host/ui/resources.h"
#include "test_module.h"

using namespace host::ui;
using namespace host::ui::ids;

std::span<const EmbeddedFile> embeddedTestFiles();

namespace {

std::unique_ptr<host::ModuleInstance> loadScript(const std::string& script, std::map<std::string, std::string> extra = {}) {
    extra["one.rc"] = script;
    return host::ModuleInstance::load(L"t", "one.rc", uitest::memorySource(extra));
}

std::string dialogWith(const std::string& controls, const std::string& font = "FONT 9, \"宋体\"") {
    return "#define IDD_X 300\n#define IDC_A 1001\n#define IDC_B 1002\n"
           "IDD_X DIALOGEX 0, 0, 100, 60\nSTYLE DS_SETFONT | WS_POPUP\n" + font + "\nBEGIN\n" + controls + "END\n";
}

TEST(ResourceScript, ATemplateThatCannotLoadSaysWhereAndWhy) {
    struct Case {
        std::string script;
        int line;
        std::string why;
    };
    const Case cases[] = {
        {dialogWith("    CONTROL \"\",IDC_A,\"TreeView\",WS_TABSTOP,7,7,50,50\n"), 8,
         "dialog IDD_X: control 1001 has the unknown class \"TreeView\""},
        {dialogWith("    EDITTEXT IDC_A,7,7,50,14\n    EDITTEXT IDC_B,7,27,50,14\n    EDITTEXT IDC_A,7,47,50,14\n"), 10,
         "dialog IDD_X: control id 1001 is used twice (lines 8 and 10)"},
        {dialogWith("    EDITTEXT IDC_MISSING,7,7,50,14\n"), 8, "unknown symbol IDC_MISSING"},
        {dialogWith("    LISTBOX IDC_A,7,7,50,14\n"), 8, "control 1001 has the unknown class \"ListBox\""},
        {"1 BITMAP \"missing.bmp\"\n", 1, "cannot read the file \"missing.bmp\""},
        {"1 BITMAP \"text.bmp\"\n", 1, "\"text.bmp\" is not a BMP file"},
        {"1 WIDGET \"x\"\n", 1, "unknown resource type WIDGET"},
        {dialogWith("    EDITTEXT IDC_A,7,7,50,14\n") + dialogWith(""), 0, "dialog IDD_X is defined twice"},
    };
    for (const Case& c : cases) {
        try {
            loadScript(c.script, {{"text.bmp", "just text"}});
            ADD_FAILURE() << "loaded: " << c.why;
        } catch (const ResourceError& e) {
            EXPECT_NE(std::string(e.what()).find(c.why), std::string::npos) << e.what();
            if (c.line) {
                EXPECT_EQ(e.line(), c.line) << e.what();
            }
            EXPECT_EQ(e.file(), "one.rc");
        }
    }
    // Controls with IDC_STATIC may repeat.
    EXPECT_NO_THROW(loadScript(dialogWith("    LTEXT \"a\",IDC_STATIC,7,7,50,8\n    LTEXT \"b\",IDC_STATIC,7,17,50,8\n")));
}

TEST(ResourceScript, DialogUnitsBecomeThePixelsOfTheTemplatesFont) {
    // x = dlu * average width / 4, y = dlu * height / 8, rounded half away from zero.
    struct Case {
        std::string font;
        Rect control;  // of CONTROL at 7, 9 sized 21 x 11
        Size client;   // of the 100 x 60 dialog
    };
    const Case cases[] = {
        {"FONT 9, \"宋体\"", {11, 14, 43, 31}, {150, 90}},              // 6 x 12
        {"FONT 8, \"MS Shell Dlg\"", {11, 15, 43, 33}, {150, 98}},      // 6 x 13
        {"", {14, 18, 56, 40}, {200, 120}},                              // the system font, 8 x 16
        {"FONT 12, \"宋体\"", {14, 18, 56, 40}, {200, 120}},            // 16 px em: 8 x 16
    };
    for (const Case& c : cases) {
        auto m = loadScript(dialogWith("    EDITTEXT IDC_A,7,9,21,11\n", c.font));
        const DialogTemplate* t = m->dialog(300);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->itemRect(t->items[0]), c.control) << c.font;
        EXPECT_EQ(t->clientSize(), c.client) << c.font;
    }
    EXPECT_EQ(mulDiv(-7, 6, 4), -11);
}

TEST(ResourceScript, MenusStringsVersionAndBitmapsLoadWithTheDialogs) {
    uitest::CurrentModule current;
    const host::ModuleInstance& m = current.module();
    EXPECT_EQ(m.symbol(L"IDC_EDIT_LEFT"), 1001);
    EXPECT_EQ(loadString(401), L"道路设计参数");
    const VersionInfo* v = findVersionInfo();
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fileVersion[0], 7);
    EXPECT_EQ(v->fileVersion[3], 1);
    EXPECT_EQ(v->value(L"FileDescription"), L"RoadDesignUI");
    ASSERT_EQ(v->translations.size(), 1u);
    EXPECT_EQ(v->translations[0].first, 0x804);
    EXPECT_EQ(loadBitmap(201).size(), (Size{40, 30}));
    const DialogTemplate* d = findDialog(101);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->caption, L"道路宽度");
    EXPECT_EQ(d->font->face, L"宋体");
    EXPECT_EQ(d->items.size(), 13u);
    EXPECT_EQ(d->items[9].text, L"远期道路");

    DesktopGuard guard;
    Menu menu;
    ASSERT_TRUE(menu.load(301));
    Menu* popup = menu.subMenu(0);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->menuString(0, MF_BYPOSITION), L"删除该行(&D)");
    popup->modifyMenu(0, MF_BYPOSITION | MF_STRING, 32771, L"删除20.00路宽项");
    EXPECT_EQ(popup->menuString(32771, MF_BYCOMMAND), L"删除20.00路宽项");
    EXPECT_EQ(popup->menuState(40000, MF_BYCOMMAND) & MF_GRAYED, MF_GRAYED);
    answerNextMenu(40000);
    EXPECT_EQ(popup->trackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), 0) << "a grayed item cannot be chosen";
    answerNextMenu(32771);
    EXPECT_EQ(popup->trackPopupMenu(TPM_RETURNCMD, 10, 10, nullptr), 32771);
    ASSERT_EQ(shownMenus().size(), 2u);
    EXPECT_EQ(shownMenus()[1].items[0], L"删除20.00路宽项");
}

TEST(ResourceScript, LookupsTryTheCurrentModuleThenTheExtensionModules) {
    DesktopGuard guard;
    auto base = loadScript("#define IDD_X 300\nIDD_X DIALOG 0, 0, 10, 10\nCAPTION \"base\"\nBEGIN\nEND\n"
                           "IDD_Y DIALOG 0, 0, 10, 10\nCAPTION \"only in base\"\nBEGIN\nEND\n"
                           "STRINGTABLE\nBEGIN\n 5 \"from base\"\nEND\n");
    auto other = loadScript("#define IDD_X 300\nIDD_X DIALOG 0, 0, 10, 10\nCAPTION \"other\"\nBEGIN\nEND\n");
    ASSERT_TRUE(addExtensionModule(base.get()));
    EXPECT_FALSE(addExtensionModule(base.get())) << "added once";
    EXPECT_EQ(findDialog(300)->caption, L"base");
    host::acDocManagerPtr()->pushResourceHandle(other.get());
    EXPECT_EQ(findDialog(300)->caption, L"other") << "the current module first";
    EXPECT_EQ(findDialog(std::wstring(L"IDD_Y"))->caption, L"only in base") << "then the chain; an undefined name is a name";
    EXPECT_EQ(loadString(5), L"from base");
    host::acDocManagerPtr()->popResourceHandle();
    removeExtensionModule(base.get());
    EXPECT_FALSE(findDialog(300));
    Dialog dlg(300);
    EXPECT_FALSE(dlg.create(nullptr));
    EXPECT_EQ(dlg.lastError(), "no dialog template 300 in the current resources");
    EXPECT_EQ(dlg.doModal(), -1);
}

TEST(ResourceScript, PreprocessorConditionsAndCommentsAreHonoured) {
    auto m = loadScript(
        "#define FEATURE\n#define IDD_X 300\n/* a block\n comment */\n"
        "#if defined(FEATURE) && !defined(OTHER)\nSTRINGTABLE BEGIN 1 \"yes\" END\n#else\nSTRINGTABLE BEGIN 1 \"no\" END\n#endif\n"
        "#ifdef OTHER\n#error never\n#endif\n"
        "STRINGTABLE BEGIN 2, \"say \"\"hi\"\"\\n\" END // trailing comment\n");
    EXPECT_EQ(m->string(1), L"yes");
    EXPECT_EQ(m->string(2), L"say \"hi\"\n");
}

}  // namespace

namespace {

TEST(ResourceScript, FilesCompiledIntoTheProgramLoadAsAModule) {
    auto m = host::ModuleInstance::load(L"embedded", "embedded.rc", embeddedSource(embeddedTestFiles()));
    const DialogTemplate* d = m->dialog(501);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->caption, L"输入红线宽度");
    EXPECT_EQ(d->clientSize(), (Size{203, 80})) << "135 x 53 dlu in 宋体 9";
    EXPECT_EQ(m->bitmap(502).size(), (Size{4, 3}));
}

}  // namespace
