// Scripts drive dialogs as a planner does; the runner's own failures name the line and the reason.
#include <gtest/gtest.h>

#include "fixture.h"
#include "host/rx/rx.h"

using wbtest::ScriptResult;
using wbtest::Workbench;

TEST(ScriptRunner, APlannerFillsAFormAndTheCommandGetsItsRecord) {
    Workbench wb;
    const ScriptResult r = wb.run(R"script(
open default
command TESTFORM
expect dialog "道路参数"
expect "道路名称" text "人民路"
type "道路名称" "建设路"
pick "道路等级" "次干路"
expect "道路等级" entries "快速路" "主干路" "次干路" "支路"
check "仅绘制道路红线"
click "红线半径"
expect "缘石半径" unchecked
expect "红线半径" checked
type "备注" "近期实施"      # the frame "备注" names the one edit inside it
expect list rows 2
expect list columns "部位" "宽度"
double-click list cell "人行道" "部位"
type "4.5"
press Enter
expect list cell 1 "宽度" "4.5"
answer point 120 30
click "拾取(&P)"
expect prompt "指定拾取点:"
answer message-box OK
click "保存"
expect message-box "参数保存成功!"
answer file-dialog "${temp}/widths.ss"
click "另存为..."
click "确定"
expect dialog none
expect record name "建设路"
expect record grade 2
expect record redOnly 1
expect record radius 1
expect record remark "近期实施"
expect record picked "120,30"
)script");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const std::wstring savedAs = wb.app.handedRecord()->valueOf(L"savedAs").value_or(L"");
    EXPECT_TRUE(savedAs.ends_with(L"/widths.ss")) << fileutil::ToUtf8(savedAs);
    EXPECT_NE(r.out.find("TESTFORM handed back by 道路参数:"), std::string::npos) << r.out;
}

TEST(ScriptRunner, APanelSteersTheCommandThatWaitsForInput) {
    Workbench wb;
    const ScriptResult r = wb.run(R"script(
command TESTDRAW
expect dialog "道路绘制"
answer point 10 10
click "提取"
click "关闭"
expect typed "T"
expect typed "Q"
expect command-line "指定道路起点或 [提取(T)/退出(Q)]:"
expect record points 1
)script");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("extracted"), std::string::npos) << r.out;
}

TEST(ScriptRunner, FailuresNameTheLineAndTheReason) {
    struct Case {
        const char* script;
        const char* where;   // "test.roadui:<line>:"
        const char* reason;  // part of the message
    };
    const Case cases[] = {
        {"command TESTFORM\ntype \"道路名城\" \"x\"\nclick \"确定\"", "test.roadui:2:",
         "unknown control \"道路名城\" in the dialog \"道路参数\"; its labels: \"道路名称:\""},
        {"command TESTFORM\nclick \"拾取\"", "test.roadui:2:",
         "the script ended while the command waited for an answer to \"指定拾取点:\""},
        {"command TESTPANEL", "test.roadui:1:", "a dialog was left open at the end: \"道路绘制\""},
        {"command TESTFORM\ntype \"道路名称\" \"x\"", "test.roadui:2:",
         "the script ended while the dialog \"道路参数\" was still open"},
        {"command TESTFORM\nclick \"保存\"\nclick \"确定\"", "test.roadui:2:", "a message box was not answered: \"参数保存成功!\""},
        {"command TESTFORM\nclick \"另存为...\"\nclick \"确定\"", "test.roadui:2:", "a file dialog was not answered"},
        {"answer message-box OK", "test.roadui:1:", "1 answer(s) to message boxes were not used"},
        {"answer point 1 2", "test.roadui:1:", "1 answer(s) to prompts were not used"},
        {"command TESTFORM\nexpect \"道路名称\" text \"建设路\"\nclick \"取消\"", "test.roadui:2:", "shows \"人民路\""},
        {"command TESTFORM\nclick \"拾取\"\nclick \"取消\"", "test.roadui:3:", "it is hidden"},  // while the point is asked
        {"command TESTFORM\ncheck \"确定\"", "test.roadui:2:", "is not a check box or radio button"},
        {"open default\nexpect stored ROADPARAM present", "test.roadui:2:", "does not hold \"ROADPARAM\""},
        {"jump", "test.roadui:1:", "unknown statement \"jump\""},
        {"command NOPE", "test.roadui:1:", "unknown command \"NOPE\""},
        {"wait soon", "test.roadui:1:", "\"soon\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Workbench wb;
        const ScriptResult r = wb.run(c.script);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind(c.where, 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
}

TEST(ScriptRunner, AScriptThatCannotBeSplitIntoWordsIsRefusedWithItsLine) {
    try {
        roadui::script::ScriptText("print \"fine\"\nprint \"not closed\n", "broken.roadui");
        FAIL() << "no failure";
    } catch (const roadui::script::ScriptFailure& f) {
        EXPECT_EQ(f.line(), 2);
        EXPECT_STREQ(f.what(), "a text in quotes is not closed");
    }
    // A quote glued to other text, on either side of it, is one mistake with one message.
    for (const char* line : {"expect dialog none\"x\"", "expect dialog \"none\"x", "expect dialog no\"ne"}) {
        try {
            roadui::script::SplitWords(line, 3);
            ADD_FAILURE() << line << ": no failure";
        } catch (const roadui::script::ScriptFailure& f) {
            EXPECT_EQ(f.line(), 3);
            EXPECT_STREQ(f.what(), "quotes must enclose a whole word: a quote cannot be glued to other text") << line;
        }
    }
    const auto words = roadui::script::SplitWords("click #1001 \"a \\\"b\\\"\" # a comment", 1);
    ASSERT_EQ(words.size(), 3u);
    EXPECT_EQ(words[1].text, L"#1001");
    EXPECT_EQ(words[2].text, L"a \"b\"");
    EXPECT_TRUE(words[2].quoted);
}

TEST(ScriptRunner, AtThePromptAFailingStatementIsReportedAndTheNextOneRuns) {
    Workbench wb;
    std::istringstream typed("open default\nfrobnicate\ncommand ROADLIST\n");
    roadui::script::PromptSource prompt(typed, nullptr);
    const ScriptResult r = wb.run(prompt);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("input:2: frobnicate"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("5 roads in site-plan.dxf"), std::string::npos) << r.out;
}

TEST(Application, LoadsTheModuleAsTheHostDoesAndRoutesTheCommandLine) {
    host::rx::DynamicLinker& linker = host::rx::systemRegistry().dynamicLinker();
    linker.reset();
    Workbench wb;
    ASSERT_NE(wb.app.module(), nullptr);
    EXPECT_EQ(wb.app.module()->path(), roadui::Application::modulePath());
    ASSERT_EQ(linker.calls().size(), 2u);
    EXPECT_EQ(linker.calls()[0].operation, "unlockApplication");
    EXPECT_EQ(linker.calls()[1].operation, "registerAppMDIAware");

    // What reaches the command-line window goes to the editor's command line.
    const ScriptResult r = wb.run("command-line \"Q\"\nexpect typed \"Q\"");
    EXPECT_EQ(r.status, 0) << r.err;
}
