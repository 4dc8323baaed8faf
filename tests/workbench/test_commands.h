#pragma once
// Commands of the tests' own, in the manner of the command module: TESTFORM runs a modal form with
// every kind of control and hands its record back; TESTDRAW opens a panel and asks for points until
// the panel types "Q" (the panel's "提取" types "T"). Their dialogs come from test_dialogs.rc.

#include <memory>

#include "application.h"
#include "host/ui/resources.h"

namespace wbtest {

class TestCommands {
public:
    // Loads the tests' resources and adds the commands to the application.
    explicit TestCommands(roadui::Application& app);
    ~TestCommands();

private:
    std::unique_ptr<host::ModuleInstance> resources_;
};

}  // namespace wbtest
