// The command line: printed text kept, typed keystrokes queued as lines in order; the progress meter.
#include <gtest/gtest.h>

#include "host/editor/aced.h"
#include "host_session.h"

using namespace host;
using namespace host::testing;

TEST(CommandLine, TypedKeystrokesAreReadBackInOrder) {
    HostSession host;
    editor::CommandLine& line = host.editor().commandLine();
    std::vector<std::wstring> heard;
    line.setLineListener([&](const std::wstring& l) { heard.push_back(l); });

    for (wchar_t key : {L'T', L'\n', L'Q', L'X', L'\b', L'\n', L'M'}) line.type(key);
    EXPECT_EQ(line.takeTypedLine(), L"T");
    EXPECT_EQ(line.takeTypedLine(), L"Q") << "backspace took back the X";
    EXPECT_FALSE(line.takeTypedLine()) << "M waits for its line feed";
    EXPECT_EQ(line.partialLine(), L"M");
    line.type(L'\r');
    EXPECT_EQ(line.takeTypedLine(), L"M");
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"T", L"Q", L"M"}));
    EXPECT_EQ(line.typedHistory().size(), 3u);
}

TEST(CommandLine, PrintfFormatsWideTextOfAnyLength) {
    HostSession host;
    acutPrintf(L"\n%ls: %d %.2f", L"道路", 3, 1.5);
    const std::wstring longName(5000, L'路');
    acutPrintf(L"%ls", longName.c_str());
    EXPECT_EQ(host.commandLineText(), L"\n道路: 3 1.50" + longName);
}

TEST(ProgressMeter, KeepsEveryStepAndClampsToItsRange) {
    HostSession host;
    EXPECT_EQ(acedSetStatusBarProgressMeter(L"正在绘制横断面，请稍后...", 0, 3), 0);
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(2), 2);
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(9), 3);
    acedRestoreStatusBar();
    const auto& meter = host.editor().progressMeter();
    EXPECT_FALSE(meter.isShown());
    ASSERT_EQ(meter.steps().size(), 4u);
    EXPECT_EQ(meter.steps()[0].title, L"正在绘制横断面，请稍后...");
    EXPECT_EQ(meter.steps()[3].kind, editor::ProgressMeter::Step::Restore);
    EXPECT_EQ(acedSetStatusBarProgressMeterPos(1), -1) << "no meter shown";
    EXPECT_EQ(acedSetStatusBarProgressMeter(L"x", 5, 1), -1);
}
