// roadui: the host application around RoadDesignUI.
//
//   roadui                        the window on the embedded default drawing when a display is
//                                 there; otherwise the demo: docs/scripts/demo.roadui on it
//   roadui gui [DRAWING]          the window on a drawing
//   roadui shot COMMAND FILE.png  the first dialog or panel a command shows, as a picture
//                                 (COMMAND/ID/ID=ITEM: the dialog reached by clicking those buttons
//                                 or picking that item of a combo box)
//   roadui demo                   the demo script
//   roadui DRAWING                opens the drawing and runs the statements typed at the prompt
//   roadui run SCRIPT [DRAWING]   runs a script (on DRAWING, else on a new drawing)
//   roadui records DRAWING        prints what the dialogs stored in a drawing
//   roadui commands               lists the commands of the command module
//   roadui recover DAMAGED [TO]   repairs a damaged drawing, lists the repairs, saves it as TO
//   roadui --version              the version, the module and the shipped data it uses
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "addon/fileutil/encoding.h"
#include "addon/planbase/folders.h"
#include "host/dxf/dxf.h"
#include "application.h"
#include "commands.h"
#include "records_report.h"
#include "runner.h"
#include "script.h"
#ifdef RDUI_WITH_GUI
#include "gui.h"
#endif

namespace {

namespace fs = std::filesystem;
using roadui::Application;

constexpr char kUsage[] =
    "usage: roadui                        the window on the embedded default drawing (without a display: the demo)\n"
    "       roadui gui [DRAWING]          the window on a drawing\n"
    "       roadui shot COMMAND FILE.png  saves the first dialog or panel the command shows (no display needed);\n"
    "                                     COMMAND/ID/ID=ITEM... clicks those buttons (picks that item of a\n"
    "                                     combo box) in turn and saves what opens\n"
    "       roadui demo                   the demo script on the embedded default drawing\n"
    "       roadui DRAWING                a prompt for script statements on a drawing (- for the default drawing)\n"
    "       roadui run SCRIPT [DRAWING]   runs a script (docs/scripting.md); exit status 1 when it fails\n"
    "       roadui --script SCRIPT [DRAWING]  the same\n"
    "       roadui records DRAWING        prints the stored records of a drawing\n"
    "       roadui commands               lists the commands\n"
    "       roadui recover DAMAGED [TO]   repairs what it can of a damaged drawing and lists each repair;\n"
    "                                     saves the result as TO (the damaged file is never written)\n"
    "       roadui --version              the version, and the module and shipped data it uses\n";

void openInitial(Application& app, const std::string& drawing) {
    if (drawing.empty()) app.newDrawing();
    else if (drawing == "-") app.openDefaultDrawing();
    else app.openDrawing(fs::path(drawing));
}

int runScript(const std::string& file, const std::string& drawing) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw roadui::Error("cannot read the script " + file);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Application app(std::cout);
    app.loadModule();
    openInitial(app, drawing);
    roadui::script::ScriptText script(text, fs::path(file).filename().string());
    roadui::script::ScriptRunner runner(app, std::cout, std::cerr);
    runner.setScriptFolder(fs::absolute(fs::path(file)).parent_path());
    return runner.run(script);
}

int runDemo(const char* why) {
    if (why)
        std::cout << why << ": roadui runs its demo script (docs/scripts/demo.roadui) on the default drawing.\n"
                     "`roadui shot COMMAND FILE.png` saves a picture of a dialog without a display;\n"
                     "`roadui --help` shows the other ways to run it.\n\n";
    Application app(std::cout);
    app.loadModule();
    app.openDefaultDrawing();
    roadui::script::ScriptText script(roadui::DemoScript(), "demo.roadui");
    roadui::script::ScriptRunner runner(app, std::cout, std::cerr);
    return runner.run(script);
}

int runPrompt(const std::string& drawing) {
    Application app(std::cout);
    app.loadModule();
    openInitial(app, drawing);
    const bool terminal = ::isatty(STDIN_FILENO) != 0;
    if (terminal)
        std::cout << "roadui on " << fileutil::ToUtf8(app.requireDrawing().name())
                  << ": type script statements (docs/scripting.md), e.g. `command ROADLIST`; end with Ctrl-D.\n";
    roadui::script::PromptSource prompt(std::cin, terminal ? &std::cout : nullptr);
    roadui::script::ScriptRunner runner(app, std::cout, std::cerr);
    return runner.run(prompt);
}

int printRecords(const std::string& drawing) {
    Application app(std::cout);
    app.loadModule();
    openInitial(app, drawing);
    roadui::PrintStoredRecords(std::cout, roadui::StoredRecords(), app.requireDrawing().name());
    return 0;
}

int recoverDrawing(const std::string& damaged, const std::string& to) {
    host::dxf::ReadOptions options;
    options.recover = true;
    const host::dxf::ReadResult read = host::dxf::readDrawing(damaged, options);
    for (const std::string& repair : read.repairs) std::cout << "repaired: " << repair << "\n";
    for (const std::string& note : read.notes) std::cout << "note: " << note << "\n";
    if (!read) throw roadui::Error(read.error);
    if (read.repairs.empty()) std::cout << damaged << " needs no repair\n";
    if (to.empty()) return 0;
    if (const host::dxf::SaveResult saved = host::dxf::saveDrawing(*read.database, to); !saved) throw roadui::Error(saved.error);
    std::cout << "saved the repaired drawing as " << to << "\n";
    return 0;
}

int printVersion() {
    std::cout << "roadui " << RDUI_VERSION << "\n"
              << "module: " << fs::weakly_canonical(Application::modulePath()).string() << "\n"
              << "data: " << planbase::ShippedDataFolder().string() << "\n";
    return 0;
}

int listCommands() {
    for (const roadui::Command& c : roadui::Commands())
        std::cout << fileutil::ToUtf8(c.name) << "  " << fileutil::ToUtf8(c.title) << ": " << c.summary << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 1 && args[0] == "demo") return runDemo(nullptr);
#ifdef RDUI_WITH_GUI
        if (args.empty()) return roadui::gui::hasDisplay() ? roadui::gui::runGui(argc, argv, "") : runDemo("No display");
        if (args[0] == "gui" && args.size() <= 2) return roadui::gui::runGui(1, argv, args.size() == 2 ? args[1] : "");
        if (args[0] == "shot" && args.size() == 3) return roadui::gui::takeShot(1, argv, args[1], args[2]);
#else
        if (args.empty()) return runDemo("This roadui was built without its window view");
#endif
        const std::string& verb = args[0];
        if (verb == "--help" || verb == "-h" || verb == "help") {
            std::cout << kUsage;
            return 0;
        }
        if (verb == "--version" && args.size() == 1) return printVersion();
        if ((verb == "run" || verb == "--script") && (args.size() == 2 || args.size() == 3)) return runScript(args[1], args.size() == 3 ? args[2] : "");
        if (verb == "records" && args.size() == 2) return printRecords(args[1]);
        if (verb == "commands" && args.size() == 1) return listCommands();
        if (verb == "recover" && (args.size() == 2 || args.size() == 3)) return recoverDrawing(args[1], args.size() == 3 ? args[2] : "");
        if (args.size() == 1 && verb != "run" && verb != "--script" && verb != "records" && verb != "recover") return runPrompt(verb);
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "roadui: " << e.what() << "\n";
        return 1;
    }
}
