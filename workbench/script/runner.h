#pragma once
// Runs roadui scripts (docs/scripting.md) on the Application: statements act on the host and the
// dialogs as a planner does, queue the answers to what comes next (message boxes, file dialogs,
// menus, points, entities, selections) and check what the planner sees.
//
// The runner drives the host the way its event loop would: when a command opens a modal dialog, or
// asks for a point while a panel is open, the statements that follow act in that dialog or answer
// that request, until the dialog ends or the request has its answer; then the command goes on.

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/editor/scripted_input.h"
#include "host/ui/message.h"
#include "script.h"

namespace roadui {
class Application;
}

namespace roadui::script {

class ScriptRunner {
public:
    // out receives what the script and the commands print, err the failures.
    ScriptRunner(Application& app, std::ostream& out, std::ostream& err);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Relative paths and ${script} are taken from this folder (default: the working folder).
    void setScriptFolder(std::filesystem::path folder) { scriptFolder_ = std::move(folder); }

    // Runs the statements to the end. 0 when every statement could be done and every expectation
    // held, and nothing was left open or unused at the end; otherwise 1, with the failing line and the
    // reason printed to err (a prompt's failures are printed and the run goes on).
    int run(StatementSource& source);

private:
    class Input;
    struct Folders;

    // Executes statements until done() holds; the end of the script before that is a failure naming
    // what was still waiting.
    void runUntil(const std::function<bool()>& done, const std::string& waiting);
    void executeOrReport(const Statement& s);
    void execute(const Statement& s);
    void checkTheEnd();
    void report(const ScriptFailure& failure);

    // Statements
    void userFolder(const Statement& s);
    void open(const Statement& s);
    void save(const Statement& s);
    void setVariable(const Statement& s);
    void command(const Statement& s);
    void chooseDialog(const Statement& s);
    void act(const Statement& s);
    void press(const Statement& s);
    void moveMouse(const Statement& s);
    void answer(const Statement& s);
    void expect(const Statement& s);
    void expectControl(const Statement& s);
    void print(const Statement& s);

    host::ui::NativeWindow& currentDialog();
    host::ui::NativeWindow& control(const Statement& s, std::size_t word);
    std::filesystem::path path(const Word& w);
    std::wstring expand(const std::wstring& text);
    std::vector<host::ui::NativeWindow*> openDialogs() const;

    Application& app_;
    std::ostream& out_;
    std::ostream& err_;
    StatementSource* source_ = nullptr;
    std::filesystem::path scriptFolder_;
    int line_ = 0;      // of the statement being executed
    int lastLine_ = 0;  // of the last statement begun
    int failures_ = 0;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Folders> folders_;
    std::vector<host::ui::WindowHandle> modal_;  // the modal windows being driven, innermost last
    host::ui::WindowHandle chosen_ = nullptr;    // chosen with `dialog`
    std::size_t messageBoxesQueued_ = 0, messageBoxesBefore_ = 0, messageBoxesExpected_ = 0;
    std::size_t fileDialogsQueued_ = 0, fileDialogsBefore_ = 0;
    std::size_t menusQueued_ = 0, menusBefore_ = 0;
};

}  // namespace roadui::script
