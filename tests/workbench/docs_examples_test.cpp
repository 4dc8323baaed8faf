// The examples of docs/scripting.md run as written: every ```roadui block is a script that must pass.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "fixture.h"

namespace {

struct Example {
    int line;  // where the block starts in the page
    std::string text;
};

std::vector<Example> examples() {
    std::ifstream page(std::filesystem::path(RDUI_SOURCE_DIR) / "docs" / "scripting.md");
    std::vector<Example> found;
    std::string line;
    int number = 0;
    Example* open = nullptr;
    while (std::getline(page, line)) {
        ++number;
        if (!open && line == "```roadui") {
            found.push_back({number + 1, ""});
            open = &found.back();
        } else if (open && line == "```") {
            open = nullptr;
        } else if (open) {
            open->text += line + "\n";
        }
    }
    return found;
}

}  // namespace

TEST(ScriptingPage, EveryExampleRunsAsWritten) {
    const std::vector<Example> all = examples();
    ASSERT_GE(all.size(), 3u) << "docs/scripting.md holds its examples in ```roadui blocks";
    for (const Example& example : all) {
        SCOPED_TRACE("docs/scripting.md, the example at line " + std::to_string(example.line));
        wbtest::Workbench wb;
        const wbtest::ScriptResult r = wb.run(example.text);
        EXPECT_EQ(r.status, 0) << r.err << "\n" << r.out;
    }
}
