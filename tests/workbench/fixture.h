#pragma once
// roadui for one test: the add-on's folders in a temporary folder, the application with the module
// loaded and the tests' own commands, and a script runner whose output the test reads.

#include <sstream>
#include <string>

#include "addon_folders.h"
#include "application.h"
#include "runner.h"
#include "script.h"
#include "test_commands.h"

namespace wbtest {

struct ScriptResult {
    int status = 0;
    std::string out;  // what the script and the commands printed
    std::string err;  // the failures
};

class Workbench {
public:
    Workbench() {
        app.loadModule();
        app.newDrawing();
    }

    ScriptResult run(const std::string& script) {
        roadui::script::ScriptText text(script, "test.roadui");
        return run(text);
    }
    ScriptResult run(roadui::script::StatementSource& source) {
        std::ostringstream err;
        out.str("");
        roadui::script::ScriptRunner runner(app, out, err);
        runner.setScriptFolder(folders.temp());
        const int status = runner.run(source);
        return {status, out.str(), err.str()};
    }

    addontest::AddonFolders folders;
    std::ostringstream out;
    roadui::Application app{out};
    TestCommands commands{app};
};

}  // namespace wbtest
