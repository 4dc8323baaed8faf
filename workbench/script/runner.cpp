#include "runner.h"

#include <stdlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "addon/fileutil/encoding.h"
#include "addon/fileutil/ini_file.h"
#include "addon/planbase/planbase.h"
#include "addon/roadbase/road_base.h"
#include "application.h"
#include "commands.h"
#include "controls.h"
#include "host/db/documents.h"
#include "host/editor/editor.h"
#include "host/ui/combo_box.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/host_windows.h"
#include "host/ui/ids.h"
#include "host/ui/list_view.h"
#include "host/ui/menu.h"
#include "host/ui/property_sheet.h"
#include "host/ui/services.h"
#include "host/ui/tool_tip.h"
#include "host/ui/up_down.h"
#include "host/ui/user.h"
#include "host/ui/window.h"
#include "records_report.h"

namespace roadui::script {

namespace {

using fileutil::FromUtf8;
using fileutil::ToUtf8;
using host::ui::NativeWindow;
using host::ui::Window;
using namespace host::ui::ids;
namespace user = host::ui::user;
namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& why) { throw Error(why); }

std::string inQuotes(std::wstring_view text) { return "\"" + ToUtf8(text) + "\""; }

const Word& arg(const Statement& s, std::size_t i, const char* what) {
    if (i >= s.words.size()) fail(std::string("missing ") + what);
    return s.words[i];
}

void noMoreThan(const Statement& s, std::size_t count) {
    if (s.words.size() > count) fail("unexpected " + inQuotes(s.words[count].text) + " at the end of the statement");
}

std::optional<double> parseNumber(std::wstring_view text) {
    const std::string s = ToUtf8(text);
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

double number(const Word& w) {
    if (const auto v = parseNumber(w.text)) return *v;
    fail(inQuotes(w.text) + " is not a number");
}

int integer(const Word& w) {
    const double v = number(w);
    if (v != std::floor(v) || std::abs(v) > 1e9) fail(inQuotes(w.text) + " is not a whole number");
    return static_cast<int>(v);
}

// Texts match exactly, or as numbers when both are numbers.
bool sameValue(const std::wstring& expected, const std::wstring& actual) {
    if (expected == actual) return true;
    const auto e = parseNumber(expected), a = parseNumber(actual);
    return e && a && std::abs(*e - *a) <= 1e-9 * std::max({1.0, std::abs(*e), std::abs(*a)});
}

std::wstring trimmed(std::wstring_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && std::iswspace(text[b])) ++b;
    while (e > b && std::iswspace(text[e - 1])) --e;
    return std::wstring(text.substr(b, e - b));
}

template <class W>
W& wrapperAs(NativeWindow& w, const char* kind) {
    auto* object = dynamic_cast<W*>(Window::fromHandle(&w));
    if (!object) fail("control #" + std::to_string(w.id) + " is not a " + kind);
    return *object;
}

bool isHostWindow(const NativeWindow* w) {
    const Window* main = host::ui::hostMainWindow();
    const Window* view = host::ui::hostDrawingView();
    const Window* line = host::ui::hostCommandLine();
    return (main && main->handle() == w) || (view && view->handle() == w) || (line && line->handle() == w);
}

struct Key {
    const wchar_t* name;
    std::uint32_t vk;
};
constexpr Key kKeys[] = {
    {L"enter", VK_RETURN}, {L"esc", VK_ESCAPE}, {L"escape", VK_ESCAPE}, {L"tab", VK_TAB},     {L"backspace", VK_BACK},
    {L"space", VK_SPACE},  {L"delete", VK_DELETE}, {L"insert", VK_INSERT}, {L"home", VK_HOME}, {L"end", VK_END},
    {L"up", VK_UP},        {L"down", VK_DOWN},     {L"left", VK_LEFT},     {L"right", VK_RIGHT}, {L"pageup", VK_PRIOR},
    {L"pagedown", VK_NEXT}, {L"f1", VK_F1},        {L"f2", VK_F2},         {L"f4", VK_F4},
};

std::uint32_t keyCode(std::wstring_view name) {
    std::wstring lower;
    for (wchar_t c : name) lower += static_cast<wchar_t>(std::towlower(c));
    for (const Key& k : kKeys)
        if (lower == k.name) return k.vk;
    if (lower.size() == 1 && ((lower[0] >= L'a' && lower[0] <= L'z') || (lower[0] >= L'0' && lower[0] <= L'9')))
        return static_cast<std::uint32_t>(std::towupper(lower[0]));
    fail("unknown key " + inQuotes(name) + " (Enter, Esc, Tab, Backspace, Space, Delete, arrows, Home, End, F1, a letter or digit)");
}

int buttonId(std::wstring_view name) {
    std::wstring lower;
    for (wchar_t c : name) lower += static_cast<wchar_t>(std::towlower(c));
    const std::pair<const wchar_t*, int> buttons[] = {{L"ok", IDOK},       {L"cancel", IDCANCEL}, {L"yes", IDYES}, {L"no", IDNO},
                                                      {L"retry", IDRETRY}, {L"abort", IDABORT},   {L"ignore", IDIGNORE}};
    for (const auto& [n, id] : buttons)
        if (lower == n) return id;
    fail("unknown message-box button " + inQuotes(name) + " (OK, Cancel, Yes, No, Retry, Abort, Ignore)");
}

const char* buttonName(int id) {
    switch (id) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDYES: return "Yes";
    case IDNO: return "No";
    case IDRETRY: return "Retry";
    case IDABORT: return "Abort";
    case IDIGNORE: return "Ignore";
    default: return "?";
    }
}

// A row of a list: its index (a bare number, from 0) or the text of its first column.
int rowOf(const host::ui::ListViewBehavior& list, const Word& w) {
    if (!w.quoted) {
        const int row = integer(w);
        if (row < 0 || row >= static_cast<int>(list.items.size()))
            fail("the list has no row " + std::to_string(row) + " (it has " + std::to_string(list.items.size()) + ")");
        return row;
    }
    for (std::size_t i = 0; i < list.items.size(); ++i)
        if (!list.items[i].texts.empty() && list.items[i].texts[0] == w.text) return static_cast<int>(i);
    fail("the list has no row whose first column is " + inQuotes(w.text));
}

// A column: its index (a bare number, from 0) or its heading.
int columnOf(const host::ui::ListViewBehavior& list, const Word& w) {
    if (!w.quoted) {
        const int column = integer(w);
        if (column < 0 || column >= static_cast<int>(list.columns.size()))
            fail("the list has no column " + std::to_string(column) + " (it has " + std::to_string(list.columns.size()) + ")");
        return column;
    }
    for (std::size_t i = 0; i < list.columns.size(); ++i)
        if (list.columns[i].text == w.text) return static_cast<int>(i);
    std::string headings;
    for (const auto& c : list.columns) headings += (headings.empty() ? "" : ", ") + inQuotes(c.text);
    fail("the list has no column headed " + inQuotes(w.text) + " (its headings: " + headings + ")");
}

std::wstring cellText(const host::ui::ListViewBehavior& list, int row, int column) {
    const auto& texts = list.items[static_cast<std::size_t>(row)].texts;
    return static_cast<std::size_t>(column) < texts.size() ? texts[static_cast<std::size_t>(column)] : std::wstring();
}

host::ui::ListViewBehavior& listOf(NativeWindow& w) {
    auto* list = w.behaviorAs<host::ui::ListViewBehavior>();
    if (!list) fail("control #" + std::to_string(w.id) + " is not a list");
    return *list;
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) fail("cannot read " + ToUtf8(fileutil::PathText(p)));
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// ---- answers to the editor's requests ---------------------------------------------------------------

// The editor's input source while a script runs: answers queued by `answer`, or lines typed into the
// command line (a panel's "T\n"). A request with neither goes on with the script until one comes.
class ScriptRunner::Input : public host::editor::InputSource {
public:
    explicit Input(ScriptRunner& runner) : runner_(runner) {}

    host::editor::ScriptedInput queue;

    host::editor::PointAnswer point(const host::editor::PointRequest& r) override {
        wait(r.prompt, true);
        if (auto typed = line().takeTypedLine()) return keyword<host::editor::PointAnswer>(*typed);
        return queue.point(r);
    }
    host::editor::EntityAnswer entity(const host::editor::EntityRequest& r) override {
        wait(r.prompt, true);
        if (auto typed = line().takeTypedLine()) return keyword<host::editor::EntityAnswer>(*typed);
        return queue.entity(r);
    }
    host::editor::SelectionAnswer selection(const host::editor::SelectionRequest& r) override {
        wait(r.prompt.empty() ? std::wstring(L"选择对象:") : r.prompt, false);
        return queue.selection(r);
    }
    host::editor::StringAnswer string(const host::editor::StringRequest& r) override {
        wait(r.prompt, true);
        if (auto typed = line().takeTypedLine()) return {host::editor::InputStatus::Value, *typed};
        return queue.string(r);
    }

private:
    static host::editor::CommandLine& line() { return host::editor::editor().commandLine(); }

    template <class Answer>
    static Answer keyword(const std::wstring& typed) {
        Answer a;
        a.status = typed.empty() ? host::editor::InputStatus::None : host::editor::InputStatus::Keyword;
        a.keyword = typed;
        return a;
    }

    void wait(const std::wstring& prompt, bool keywords) {
        auto ready = [&] { return queue.pending() > 0 || (keywords && line().hasTypedLine()); };
        if (ready()) return;
        runner_.runUntil(ready, "the command waited for an answer to " + inQuotes(trimmed(prompt)) +
                                    " (answer it with `answer point/entity/selection/text`, `answer none` or `answer cancel`)");
    }

    ScriptRunner& runner_;
};

// A fresh add-on folder for the script (`user-folder new`) and a scratch folder (${temp}), removed at
// the end.
struct ScriptRunner::Folders {
    fs::path userFolder;  // made by the runner
    fs::path temp;
    bool userFolderSet = false;

    static fs::path make(const char* pattern) {
        std::string p = (fs::temp_directory_path() / pattern).string();
        if (!::mkdtemp(p.data())) fail("cannot make a temporary folder");
        return p;
    }
    const fs::path& scratch() {
        if (temp.empty()) temp = make("roadui-temp-XXXXXX");
        return temp;
    }
    ~Folders() {
        if (userFolderSet) CKsSetting::SetSoftPath(L"");
        std::error_code ec;
        if (!userFolder.empty()) fs::remove_all(userFolder, ec);
        if (!temp.empty()) fs::remove_all(temp, ec);
    }
};

// ---- the runner --------------------------------------------------------------------------------------

ScriptRunner::ScriptRunner(Application& app, std::ostream& out, std::ostream& err)
    : app_(app), out_(out), err_(err), scriptFolder_(fs::current_path()), input_(std::make_unique<Input>(*this)),
      folders_(std::make_unique<Folders>()) {
    host::editor::editor().setInputSource(input_.get());
    host::ui::Desktop& desktop = host::ui::desktop();
    desktop.setModalDriver([this](Window& w) {
        const host::ui::WindowHandle h = w.handle();
        modal_.push_back(h);
        struct Pop {
            std::vector<host::ui::WindowHandle>& stack;
            ~Pop() { stack.pop_back(); }
        } pop{modal_};
        auto* dialog = dynamic_cast<host::ui::Dialog*>(&w);
        auto* sheet = dynamic_cast<host::ui::PropertySheet*>(&w);
        const std::wstring name = DialogName(*h);
        runUntil([&] { return !host::ui::desktop().isAlive(h) || (dialog && dialog->hasEnded()) || (sheet && sheet->hasEnded()); },
                 "the dialog " + inQuotes(name) + " was still open (close it, e.g. click \"确定\" or \"取消\")");
    });
    host::ui::Services& services = desktop.services();
    messageBoxesBefore_ = messageBoxesExpected_ = services.messageBoxes().size();
    fileDialogsBefore_ = services.fileDialogs().size();
    menusBefore_ = host::ui::shownMenus().size();
    services.messageBoxHandler = [](const host::ui::MessageBoxRecord& r) -> int {
        fail("a message box was not answered: " + inQuotes(r.text) + " (put `answer message-box OK` before the statement that shows it)");
    };
    services.fileDialogHandler = [](const host::ui::FileDialogRequest& r) -> std::optional<std::wstring> {
        fail(std::string("a file dialog was not answered: ") + (r.open ? "open" : "save") + " " + inQuotes(r.filter) +
             " (put `answer file-dialog \"PATH\"` or `answer file-dialog cancel` before the statement that shows it)");
    };
}

ScriptRunner::~ScriptRunner() {
    host::editor::editor().setInputSource(nullptr);
    host::ui::Desktop& desktop = host::ui::desktop();
    desktop.setModalDriver(nullptr);
    desktop.services().messageBoxHandler = nullptr;
    desktop.services().fileDialogHandler = nullptr;
}

int ScriptRunner::run(StatementSource& source) {
    source_ = &source;
    failures_ = 0;
    try {
        while (std::optional<Statement> s = source.next()) executeOrReport(*s);
        checkTheEnd();
    } catch (const ScriptFailure& f) {
        report(f);
    }
    source_ = nullptr;
    return failures_ == 0 ? 0 : 1;
}

void ScriptRunner::report(const ScriptFailure& f) {
    ++failures_;
    err_ << source_->name() << ":" << f.line() << ": " << f.what() << "\n";
}

void ScriptRunner::runUntil(const std::function<bool()>& done, const std::string& waiting) {
    while (!done()) {
        std::optional<Statement> s = source_->next();
        if (!s) throw ScriptFailure(lastLine_, "the script ended while " + waiting);
        executeOrReport(*s);
    }
}

void ScriptRunner::executeOrReport(const Statement& s) {
    const int outer = line_;
    line_ = lastLine_ = s.line;
    try {
        execute(s);
    } catch (const ScriptFailure& f) {
        if (!source_->interactive()) throw;
        report(f);
    } catch (const std::exception& e) {
        // Failures of the host and the dialogs (a hidden control, an unexpected message box, an
        // unanswered prompt) are the script's failures at this line.
        const ScriptFailure f(s.line, s.source.empty() ? e.what() : trimmed(FromUtf8(s.source)).empty() ? e.what()
                                                                    : ToUtf8(trimmed(FromUtf8(s.source))) + "\n    " + e.what());
        if (!source_->interactive()) throw f;
        report(f);
    }
    line_ = outer;
}

void ScriptRunner::checkTheEnd() {
    std::vector<std::string> left;
    for (NativeWindow* w : openDialogs()) left.push_back(inQuotes(DialogName(*w)));
    if (!left.empty()) {
        std::string names;
        for (const std::string& n : left) names += (names.empty() ? "" : ", ") + n;
        throw ScriptFailure(lastLine_, "a dialog was left open at the end: " + names + " (close it, or click \"X\" on a panel)");
    }
    const host::ui::Services& services = host::ui::desktop().services();
    const std::size_t boxes = services.messageBoxes().size() - messageBoxesBefore_;
    if (messageBoxesQueued_ > boxes)
        throw ScriptFailure(lastLine_, std::to_string(messageBoxesQueued_ - boxes) + " answer(s) to message boxes were not used: no such message box came");
    const std::size_t files = services.fileDialogs().size() - fileDialogsBefore_;
    if (fileDialogsQueued_ > files)
        throw ScriptFailure(lastLine_, std::to_string(fileDialogsQueued_ - files) + " answer(s) to file dialogs were not used: no such file dialog came");
    const std::size_t menus = host::ui::shownMenus().size() - menusBefore_;
    if (menusQueued_ > menus)
        throw ScriptFailure(lastLine_, std::to_string(menusQueued_ - menus) + " answer(s) to menus were not used: no such menu came");
    if (input_->queue.pending() > 0)
        throw ScriptFailure(lastLine_, std::to_string(input_->queue.pending()) + " answer(s) to prompts were not used: no command asked for them");
}

std::vector<NativeWindow*> ScriptRunner::openDialogs() const {
    std::vector<NativeWindow*> open;
    for (host::ui::WindowHandle w : host::ui::desktop().topLevelWindows()) {
        if (!w || w->destroyed || isHostWindow(w)) continue;
        if (w->behaviorAs<host::ui::ToolTipBehavior>()) continue;
        open.push_back(w);
    }
    std::sort(open.begin(), open.end(), [](const NativeWindow* a, const NativeWindow* b) { return a->serial < b->serial; });
    return open;
}

NativeWindow& ScriptRunner::currentDialog() {
    host::ui::Desktop& desktop = host::ui::desktop();
    for (auto it = modal_.rbegin(); it != modal_.rend(); ++it)
        if (desktop.isAlive(*it)) return **it;
    if (chosen_ && desktop.isAlive(chosen_)) return *chosen_;
    std::vector<NativeWindow*> open = openDialogs();
    for (auto it = open.rbegin(); it != open.rend(); ++it)
        if ((*it)->isVisible()) return **it;
    if (!open.empty()) return *open.back();
    fail("no dialog is open");
}

NativeWindow& ScriptRunner::control(const Statement& s, std::size_t word) {
    return FindControl(currentDialog(), arg(s, word, "the control (its label in quotes, #id or IDC_ symbol)"));
}

std::wstring ScriptRunner::expand(const std::wstring& text) {
    std::wstring out;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, L"${") != 0) {
            out += text[i++];
            continue;
        }
        const std::size_t end = text.find(L'}', i);
        if (end == std::wstring::npos) fail("\"${\" without \"}\" in " + inQuotes(text));
        const std::wstring name = text.substr(i + 2, end - i - 2);
        std::wstring value;
        if (name == L"home" || name == L"config" || name == L"standard") {
            std::wstring root = planbase::RootText();
            if (root.empty()) fail("the add-on's folder cannot be made");
            if (root.back() == L'/') root.pop_back();
            value = name == L"home" ? root : name == L"config" ? root + L"/config" : root + L"/standards/" + CVelaDataSet::VGetStandardName();
        } else if (name == L"script") {
            value = fileutil::PathText(scriptFolder_);
        } else if (name == L"temp") {
            value = fileutil::PathText(folders_->scratch());
        } else {
            fail("unknown folder ${" + ToUtf8(name) + "} (known: ${home}, ${config}, ${standard}, ${script}, ${temp})");
        }
        out += value;
        i = end + 1;
    }
    return out;
}

fs::path ScriptRunner::path(const Word& w) {
    const fs::path p = fileutil::NativePath(expand(w.text));
    return p.is_absolute() ? p : scriptFolder_ / p;
}

void ScriptRunner::execute(const Statement& s) {
    const Word& verb = s.words[0];
    if (verb.quoted) fail("a statement begins with a verb, not a text");
    const std::wstring& v = verb.text;
    if (v == L"user-folder") userFolder(s);
    else if (v == L"open" || v == L"new") open(s);
    else if (v == L"save") save(s);
    else if (v == L"set") setVariable(s);
    else if (v == L"command") command(s);
    else if (v == L"dialog") chooseDialog(s);
    else if (v == L"type" || v == L"pick" || v == L"check" || v == L"uncheck" || v == L"click" || v == L"double-click" ||
             v == L"right-click" || v == L"focus" || v == L"spin" || v == L"close" || v == L"command-line")
        act(s);
    else if (v == L"press") press(s);
    else if (v == L"move-mouse") moveMouse(s);
    else if (v == L"wait") {
        const int ms = integer(arg(s, 1, "the milliseconds to wait"));
        if (ms < 0) fail("time only goes forward");
        noMoreThan(s, 2);
        user::advanceTime(static_cast<std::uint64_t>(ms));
    } else if (v == L"answer") answer(s);
    else if (v == L"expect") expect(s);
    else if (v == L"print") print(s);
    else fail("unknown statement " + inQuotes(v) + " (see docs/scripting.md)");
}

// ---- the drawing and the add-on's folders --------------------------------------------------------------

void ScriptRunner::userFolder(const Statement& s) {
    const Word& which = arg(s, 1, "`new` or the folder");
    noMoreThan(s, 2);
    fs::path folder;
    if (which.is(L"new")) {
        if (!folders_->userFolder.empty()) fail("the script has a new user folder already");
        folder = folders_->userFolder = Folders::make("roadui-home-XXXXXX");
        folder /= "roaddesign";
    } else {
        folder = path(which);
    }
    CKsSetting::SetSoftPath(fileutil::PathText(folder));
    folders_->userFolderSet = true;
    if (planbase::AddonRoot().empty()) fail("cannot make the add-on's folder " + ToUtf8(fileutil::PathText(folder)));
    out_ << "User folder: " << ToUtf8(fileutil::PathText(planbase::AddonRoot())) << "\n";
}

void ScriptRunner::open(const Statement& s) {
    host::Document* doc = nullptr;
    if (s.words[0].is(L"new")) {
        noMoreThan(s, 1);
        doc = &app_.newDrawing();
    } else {
        const Word& which = arg(s, 1, "`default` or the drawing's file");
        noMoreThan(s, 2);
        doc = which.is(L"default") ? &app_.openDefaultDrawing() : &app_.openDrawing(path(which));
    }
    chosen_ = nullptr;
    out_ << "Drawing: " << ToUtf8(doc->name()) << " (" << doc->database().modelSpaceEntityCount() << " entities)\n";
}

void ScriptRunner::save(const Statement& s) {
    noMoreThan(s, 2);
    const fs::path target = s.words.size() > 1 ? path(s.words[1]) : fs::path();
    app_.saveDrawing(target);
    out_ << "Saved " << ToUtf8(fileutil::PathText(app_.requireDrawing().path())) << "\n";
}

void ScriptRunner::setVariable(const Statement& s) {
    const std::wstring name = arg(s, 1, "the variable's name").text;
    const Word& value = arg(s, 2, "the value");
    host::Variables& vars = app_.requireDrawing().database().variables();
    const host::VariableInfo* info = host::findVariable(name);
    bool ok = false;
    if (info && std::holds_alternative<host::Point3d>(info->defaultValue)) {
        const double z = s.words.size() > 3 ? number(s.words[3]) : 0;
        noMoreThan(s, 4);
        ok = vars.set(name, host::Point3d{number(value), number(arg(s, 3, "the y coordinate")), z});
    } else {
        noMoreThan(s, 3);
        if (info && std::holds_alternative<std::int16_t>(info->defaultValue)) ok = vars.set(name, static_cast<std::int16_t>(integer(value)));
        else if (info && std::holds_alternative<std::int32_t>(info->defaultValue)) ok = vars.set(name, static_cast<std::int32_t>(integer(value)));
        else if (info && std::holds_alternative<double>(info->defaultValue)) ok = vars.set(name, number(value));
        else if (info) ok = vars.set(name, value.text);
        else if (const auto n = parseNumber(value.text); n && !value.quoted) ok = vars.set(name, *n);
        else ok = vars.set(name, value.text);
    }
    if (!ok) fail("the drawing refuses " + inQuotes(value.text) + " for " + ToUtf8(name));
}

void ScriptRunner::command(const Statement& s) {
    const Word& name = arg(s, 1, "the command's name");
    noMoreThan(s, 2);
    if (!app_.findCommand(name.text)) {
        std::string known;
        for (const Command* c : app_.commands()) known += (known.empty() ? "" : ", ") + ToUtf8(c->name);
        fail("unknown command " + inQuotes(name.text) + " (commands: " + known + ")");
    }
    host::editor::editor().commandLine().print(L"\n命令: " + name.text + L"\n");
    app_.runCommand(name.text);
}

void ScriptRunner::chooseDialog(const Statement& s) {
    const Word& which = arg(s, 1, "the dialog's caption or template symbol");
    noMoreThan(s, 2);
    std::vector<NativeWindow*> found;
    for (NativeWindow* w : openDialogs())
        if (NormalLabel(DialogName(*w)) == NormalLabel(which.text) || w->text == which.text) found.push_back(w);
    if (found.empty()) {
        std::string open;
        for (NativeWindow* w : openDialogs()) open += (open.empty() ? "" : ", ") + inQuotes(DialogName(*w));
        fail("no open dialog " + inQuotes(which.text) + (open.empty() ? std::string(" (none is open)") : " (open: " + open + ")"));
    }
    chosen_ = found.back();
}

// ---- acting as the planner ---------------------------------------------------------------------------------

void ScriptRunner::act(const Statement& s) {
    const std::wstring& v = s.words[0].text;
    if (v == L"command-line") {
        // What the planner types at the command line, ended with Enter, as a panel types its keys.
        const Word& text = arg(s, 1, "the text typed at the command line");
        noMoreThan(s, 2);
        Window* line = host::ui::hostCommandLine();
        if (!line) fail("the host has no command line");
        for (wchar_t c : text.text + L"\n") line->sendMessage(WM_CHAR, c, 1);
        return;
    }
    if (v == L"close") {
        noMoreThan(s, 1);
        NativeWindow& dialog = currentDialog();
        host::ui::desktop().send(&dialog, WM_CLOSE);
        host::ui::desktop().processPosted();
        return;
    }
    if (v == L"type" && s.words.size() == 2) {
        user::typeChars(s.words[1].text);
        return;
    }
    NativeWindow& target = control(s, 1);
    Window& w = wrapperAs<Window>(target, "window");
    if (v == L"type") {
        noMoreThan(s, 3);
        const std::wstring& text = arg(s, 2, "the text to type").text;
        user::typeInto(w, text);
        if (text.empty()) user::pressKey(VK_BACK);  // typing nothing over the selection: the planner clears the field
    } else if (v == L"pick") {
        noMoreThan(s, 3);
        const Word& entry = arg(s, 2, "the entry (its text in quotes, or its position from 0)");
        auto& combo = wrapperAs<host::ui::ComboBox>(target, "combo box");
        if (entry.quoted) {
            const std::vector<std::wstring> items = combo.items();
            if (std::find(items.begin(), items.end(), entry.text) == items.end()) {
                std::string known;
                for (const auto& i : items) known += (known.empty() ? "" : ", ") + inQuotes(i);
                fail("the list has no entry " + inQuotes(entry.text) + " (its entries: " + known + ")");
            }
            user::pick(combo, entry.text);
        } else {
            user::pick(combo, integer(entry));
        }
    } else if (v == L"check" || v == L"uncheck") {
        noMoreThan(s, 2);
        const std::optional<int> state = CheckState(target);
        if (!state) fail("control #" + std::to_string(target.id) + " is not a check box or radio button");
        const int wanted = v == L"check" ? BST_CHECKED : BST_UNCHECKED;
        if (*state != wanted) user::click(w);
        if (CheckState(target) != wanted)
            fail(std::string("clicking control #") + std::to_string(target.id) + " did not " + ToUtf8(v) + " it");
    } else if (v == L"focus") {
        noMoreThan(s, 2);
        user::focus(w);
    } else if (v == L"spin") {
        noMoreThan(s, 3);
        user::spin(wrapperAs<host::ui::UpDown>(target, "spin control"), integer(arg(s, 2, "the steps (positive: up)")));
    } else if (s.words.size() > 2) {  // a click on a cell of a list
        if (!s.words[2].is(L"cell")) fail("expected `cell ROW COLUMN` after the list, not " + inQuotes(s.words[2].text));
        noMoreThan(s, 5);
        auto& list = wrapperAs<host::ui::ListView>(target, "list");
        const int row = rowOf(listOf(target), arg(s, 3, "the row"));
        const int column = columnOf(listOf(target), arg(s, 4, "the column"));
        if (v == L"click") user::clickItem(list, row, column);
        else if (v == L"double-click") user::doubleClickItem(list, row, column);
        else {
            const auto r = list.subItemRect(row, column, column == 0 ? LVIR_LABEL : LVIR_BOUNDS);
            if (!r) fail("the cell cannot be reached");
            user::rightClick(list, r->center());
        }
    } else if (v == L"click") {
        user::click(w);
    } else if (v == L"double-click") {
        user::doubleClick(w);
    } else {
        user::rightClick(w);
    }
    host::ui::desktop().processPosted();
}

void ScriptRunner::press(const Statement& s) {
    arg(s, 1, "the key");
    for (std::size_t i = 1; i < s.words.size(); ++i) {
        // "shift+Tab", "ctrl+A": the modifiers are held while the key goes down and up.
        std::wstring name = s.words[i].text;
        std::vector<std::uint32_t> held;
        for (std::size_t plus; (plus = name.find(L'+')) != std::wstring::npos && plus + 1 < name.size();) {
            std::wstring mod = name.substr(0, plus);
            for (auto& c : mod) c = static_cast<wchar_t>(std::towlower(c));
            if (mod == L"shift") held.push_back(VK_SHIFT);
            else if (mod == L"ctrl" || mod == L"control") held.push_back(VK_CONTROL);
            else if (mod == L"alt") held.push_back(VK_MENU);
            else fail("unknown modifier " + inQuotes(mod) + " (shift, ctrl, alt)");
            name = name.substr(plus + 1);
        }
        const std::uint32_t key = keyCode(name);
        if (held.empty()) user::pressKey(key);
        else if (held.size() == 1) user::pressKey(key, {held[0]});
        else if (held.size() == 2) user::pressKey(key, {held[0], held[1]});
        else user::pressKey(key, {held[0], held[1], held[2]});
    }
}

void ScriptRunner::moveMouse(const Statement& s) {
    if (arg(s, 1, "`over CONTROL` or the screen point").is(L"over")) {
        noMoreThan(s, 3);
        NativeWindow& target = control(s, 2);
        user::moveMouse(target.screenRect().center());
    } else {
        noMoreThan(s, 3);
        user::moveMouse({integer(s.words[1]), integer(arg(s, 2, "the y coordinate"))});
    }
}

// ---- answers queued for what comes next ---------------------------------------------------------------------

void ScriptRunner::answer(const Statement& s) {
    const Word& what = arg(s, 1, "what to answer (message-box, file-dialog, menu, point, entity, selection, text, none, cancel)");
    host::editor::ScriptedInput& q = input_->queue;
    if (what.is(L"none") || what.is(L"cancel")) {
        noMoreThan(s, 2);
        what.is(L"none") ? q.answerNone() : q.answerCancel();
    } else if (what.is(L"message-box")) {
        noMoreThan(s, 3);
        host::ui::desktop().services().answerNextMessageBox(buttonId(arg(s, 2, "the button (OK, Cancel, Yes, No, ...)").text));
        ++messageBoxesQueued_;
    } else if (what.is(L"file-dialog")) {
        noMoreThan(s, 3);
        const Word& file = arg(s, 2, "the file, or cancel");
        host::ui::desktop().services().answerNextFileDialog(file.is(L"cancel") ? std::nullopt
                                                                               : std::optional(fileutil::PathText(path(file))));
        ++fileDialogsQueued_;
    } else if (what.is(L"menu")) {
        noMoreThan(s, 3);
        const Word& item = arg(s, 2, "the menu item (its text as the resource writes it, its symbol, or dismiss)");
        int id = 0;
        const host::ModuleInstance* module = Application::moduleResources();
        if (item.is(L"dismiss")) {
            id = 0;
        } else if (!item.quoted && parseNumber(item.text)) {
            id = integer(item);
        } else if (!item.quoted && item.text.rfind(L"ID", 0) == 0) {
            const std::optional<int> sym = module ? module->symbol(item.text) : std::nullopt;
            if (!sym) fail("the module's ids header defines no " + ToUtf8(item.text));
            id = *sym;
        } else {
            std::function<bool(const std::vector<host::ui::MenuItemTemplate>&)> find = [&](const auto& items) {
                for (const auto& i : items) {
                    if (i.id != 0 && NormalLabel(i.text) == NormalLabel(item.text)) return id = i.id, true;
                    if (find(i.children)) return true;
                }
                return false;
            };
            bool found = false;
            for (const auto& m : module ? module->menus : std::vector<host::ui::MenuTemplate>{}) found = found || find(m.items);
            if (!found) fail("no menu of the module has an item " + inQuotes(item.text));
        }
        host::ui::answerNextMenu(id);
        ++menusQueued_;
    } else if (what.is(L"point")) {
        const double z = s.words.size() > 4 ? number(s.words[4]) : 0;
        noMoreThan(s, 5);
        q.answerPoint({number(arg(s, 2, "the x coordinate")), number(arg(s, 3, "the y coordinate")), z});
    } else if (what.is(L"entity")) {
        const Word& how = arg(s, 2, "the pick point, `road \"NAME\"` or `handle H`");
        if (how.is(L"road")) {
            noMoreThan(s, 4);
            const std::wstring& name = arg(s, 3, "the road's name").text;
            host::Database& db = app_.requireDrawing().database();
            host::ObjectId found;
            for (host::ObjectId id : db.entitiesWithXData(GetRoadZxFilterAppName())) {
                ROADPARAM road;
                if (vela_dl_Get_Xdata(id, road) && road.strRoadName == name) found = id;
                if (found) break;
            }
            if (!found) fail("the drawing has no road " + inQuotes(name));
            q.answerEntity(found);
        } else if (how.is(L"handle")) {
            noMoreThan(s, 4);
            const std::string hex = ToUtf8(arg(s, 3, "the handle").text);
            std::uint64_t handle = 0;
            const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), handle, 16);
            if (ec != std::errc() || end != hex.data() + hex.size()) fail(inQuotes(FromUtf8(hex)) + " is not a handle (hexadecimal)");
            q.answerEntity(host::ObjectId(handle));
        } else {
            noMoreThan(s, 4);
            q.answerPickAt({number(how), number(arg(s, 3, "the y coordinate")), 0});
        }
    } else if (what.is(L"selection")) {
        const Word& how = arg(s, 2, "all, `window X1 Y1 X2 Y2` or `handles H ...`");
        if (how.is(L"all")) {
            noMoreThan(s, 3);
            std::vector<host::ObjectId> ids;
            app_.requireDrawing().database().forEachEntity([&](const host::Entity& e) { ids.push_back(e.id()); });
            q.answerSelection(std::move(ids));
        } else if (how.is(L"window")) {
            noMoreThan(s, 7);
            q.answerCrossingWindow({number(arg(s, 3, "x1")), number(arg(s, 4, "y1")), 0}, {number(arg(s, 5, "x2")), number(arg(s, 6, "y2")), 0});
        } else if (how.is(L"handles")) {
            std::vector<host::ObjectId> ids;
            for (std::size_t i = 3; i < s.words.size(); ++i) {
                const std::string hex = ToUtf8(s.words[i].text);
                std::uint64_t handle = 0;
                const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), handle, 16);
                if (ec != std::errc() || end != hex.data() + hex.size()) fail(inQuotes(s.words[i].text) + " is not a handle");
                ids.emplace_back(handle);
            }
            q.answerSelection(std::move(ids));
        } else {
            fail("unknown selection " + inQuotes(how.text) + " (all, window, handles)");
        }
    } else if (what.is(L"text")) {
        noMoreThan(s, 3);
        q.answerString(arg(s, 2, "the text").text);
    } else {
        fail("unknown answer " + inQuotes(what.text) + " (message-box, file-dialog, menu, point, entity, selection, text, none, cancel)");
    }
}

// ---- expectations -----------------------------------------------------------------------------------------

void ScriptRunner::expect(const Statement& s) {
    const Word& what = arg(s, 1, "what to expect");
    auto check = [](bool holds, const std::string& why) {
        if (!holds) fail(why);
    };
    if (what.is(L"dialog")) {
        noMoreThan(s, 3);
        const Word& which = arg(s, 2, "the dialog's caption, or none");
        const std::vector<NativeWindow*> open = openDialogs();
        std::string names;
        for (NativeWindow* w : open) names += (names.empty() ? "" : ", ") + inQuotes(DialogName(*w));
        if (which.is(L"none")) return check(open.empty(), "dialogs are open: " + names);
        const bool found = std::any_of(open.begin(), open.end(), [&](NativeWindow* w) {
            return w->isVisible() && NormalLabel(DialogName(*w)) == NormalLabel(which.text);
        });
        return check(found, "no dialog " + inQuotes(which.text) + " is shown" + (names.empty() ? std::string() : " (open: " + names + ")"));
    }
    if (what.is(L"message-box")) {
        noMoreThan(s, 3);
        const Word& text = arg(s, 2, "the message's text");
        const auto& boxes = host::ui::desktop().services().messageBoxes();
        if (messageBoxesExpected_ >= boxes.size()) fail("no message box came since the last one expected; wanted " + inQuotes(text.text));
        const host::ui::MessageBoxRecord& box = boxes[messageBoxesExpected_++];
        return check(box.text == text.text, "the message box said " + inQuotes(box.text) + " (answered " + buttonName(box.answer) + ")");
    }
    if (what.is(L"menu")) {
        noMoreThan(s, 3);
        const Word& item = arg(s, 2, "a menu item's text");
        const auto& menus = host::ui::shownMenus();
        if (menus.empty()) fail("no menu was shown");
        const auto& items = menus.back().items;
        std::string shown;
        for (const auto& i : items) shown += (shown.empty() ? "" : ", ") + inQuotes(i);
        return check(std::find(items.begin(), items.end(), item.text) != items.end(), "the last menu showed " + shown);
    }
    if (what.is(L"record")) {
        noMoreThan(s, 4);
        const Word& field = arg(s, 2, "the field");
        const Word& value = arg(s, 3, "the value");
        const auto& handed = app_.handedRecord();
        if (!handed) fail("no command has handed back a record");
        const auto actual = handed->valueOf(field.text);
        if (!actual) fail(ToUtf8(handed->name) + " has no field " + inQuotes(field.text));
        return check(sameValue(value.text, *actual), ToUtf8(handed->name) + " " + ToUtf8(field.text) + " is " + inQuotes(*actual));
    }
    if (what.is(L"stored")) {
        const std::vector<ReportedRecord> stored = StoredRecords();
        const Word& key = arg(s, 2, "the record's key, or none");
        if (key.is(L"none")) {
            noMoreThan(s, 3);
            std::string keys;
            for (const auto& r : stored) keys += (keys.empty() ? "" : ", ") + ToUtf8(r.key);
            return check(stored.empty(), "the drawing holds stored records: " + keys);
        }
        const ReportedRecord* record = FindRecord(stored, key.text);
        const Word& field = arg(s, 3, "the field, present or absent");
        if (field.is(L"present") || field.is(L"absent")) {
            noMoreThan(s, 4);
            return check((record != nullptr) == field.is(L"present"),
                         "the drawing " + std::string(record ? "holds " : "does not hold ") + inQuotes(key.text));
        }
        noMoreThan(s, 5);
        const Word& value = arg(s, 4, "the value");
        if (!record) fail("the drawing holds no record " + inQuotes(key.text));
        const auto actual = record->valueOf(field.text);
        if (!actual) fail("the record " + inQuotes(key.text) + " has no field " + inQuotes(field.text) + (record->decoded ? "" : " (" + ToUtf8(record->note) + ")"));
        return check(sameValue(value.text, *actual), ToUtf8(key.text) + " " + ToUtf8(field.text) + " is " + inQuotes(*actual));
    }
    if (what.is(L"command-line") || what.is(L"typed") || what.is(L"prompt")) {
        noMoreThan(s, 3);
        const std::wstring& text = arg(s, 2, "the text").text;
        host::editor::Editor& ed = host::editor::editor();
        if (what.is(L"command-line"))
            return check(ed.commandLine().transcript().find(text) != std::wstring::npos,
                         "the command line does not show " + inQuotes(text) + "; it shows:\n" + ToUtf8(ed.commandLine().transcript()));
        if (what.is(L"typed")) {
            const auto& typed = ed.commandLine().typedHistory();
            std::string lines;
            for (const auto& l : typed) lines += (lines.empty() ? "" : ", ") + inQuotes(l);
            return check(std::find(typed.begin(), typed.end(), text) != typed.end(),
                         "nothing typed " + inQuotes(text) + " into the command line" + (lines.empty() ? std::string() : " (typed: " + lines + ")"));
        }
        const auto& asked = input_->queue.askedPrompts();
        return check(std::any_of(asked.begin(), asked.end(), [&](const std::wstring& p) { return trimmed(p) == trimmed(text); }),
                     "no command asked " + inQuotes(text));
    }
    if (what.is(L"file")) {
        const fs::path file = path(arg(s, 2, "the file"));
        const Word& how = arg(s, 3, "exists, missing or `contains \"TEXT\"`");
        std::error_code ec;
        const bool exists = fs::is_regular_file(file, ec);
        const std::string name = inQuotes(fileutil::PathText(file));
        if (how.is(L"exists") || how.is(L"missing")) {
            noMoreThan(s, 4);
            return check(exists == how.is(L"exists"), name + (exists ? " exists" : " does not exist"));
        }
        if (!how.is(L"contains")) fail("unknown file expectation " + inQuotes(how.text) + " (exists, missing, contains)");
        noMoreThan(s, 5);
        const std::wstring& text = arg(s, 4, "the text").text;
        if (!exists) fail(name + " does not exist");
        const std::wstring contents = fileutil::DecodeText(readFile(file)).text;
        return check(contents.find(text) != std::wstring::npos, name + " does not contain " + inQuotes(text) + "; it holds:\n" + ToUtf8(contents));
    }
    if (what.is(L"ini")) {
        noMoreThan(s, 6);
        const fs::path file = path(arg(s, 2, "the INI file"));
        const std::wstring& section = arg(s, 3, "the section").text;
        const std::wstring& key = arg(s, 4, "the key").text;
        const std::wstring& value = arg(s, 5, "the value").text;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) fail(inQuotes(fileutil::PathText(file)) + " does not exist");
        const std::wstring actual = fileutil::CIniFile(fileutil::PathText(file), false).GetValue(section, key);
        return check(actual == value, "[" + ToUtf8(section) + "] " + ToUtf8(key) + " is " + inQuotes(actual) + " in " +
                                          inQuotes(fileutil::PathText(file.filename())));
    }
    if (what.is(L"variable")) {
        noMoreThan(s, 4);
        const std::wstring& name = arg(s, 2, "the variable").text;
        const std::wstring& value = arg(s, 3, "the value").text;
        const auto v = app_.requireDrawing().database().variables().get(name);
        if (!v) fail("the drawing has no variable " + ToUtf8(name));
        std::wstring actual;
        std::visit([&](const auto& x) {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::wstring>) actual = x;
            else if constexpr (std::is_same_v<T, host::Point3d>) actual = NumberText(x.x) + L"," + NumberText(x.y) + L"," + NumberText(x.z);
            else actual = NumberText(static_cast<double>(x));
        }, *v);
        return check(sameValue(value, actual), ToUtf8(name) + " is " + inQuotes(actual));
    }
    expectControl(s);
}

void ScriptRunner::expectControl(const Statement& s) {
    NativeWindow& c = control(s, 1);
    const Word& what = arg(s, 2, "what to expect of the control (text, enabled, checked, cell, ...)");
    const std::string name = "control #" + std::to_string(c.id) + (NormalLabel(c.text).empty() ? "" : " " + inQuotes(c.text));
    auto check = [&](bool holds, const std::string& why) {
        if (!holds) fail(name + " " + why);
    };
    const std::wstring& w = what.text;
    if (!what.quoted && (w == L"enabled" || w == L"disabled" || w == L"visible" || w == L"hidden" || w == L"checked" || w == L"unchecked")) {
        noMoreThan(s, 3);
        if (w == L"enabled") return check(c.isEnabled(), "is disabled");
        if (w == L"disabled") return check(!c.isEnabled(), "is enabled");
        if (w == L"visible") return check(c.isVisible(), "is hidden");
        if (w == L"hidden") return check(!c.isVisible(), "is shown");
        const std::optional<int> state = CheckState(c);
        if (!state) fail(name + " is not a check box or radio button");
        return check((*state == BST_CHECKED) == (w == L"checked"), *state == BST_CHECKED ? "is checked" : "is not checked");
    }
    if (what.is(L"text") || what.is(L"selected")) {
        noMoreThan(s, 4);
        const std::wstring& text = arg(s, 3, "the text").text;
        return check(sameValue(text, ControlText(c)) && (text.empty() == ControlText(c).empty()), "shows " + inQuotes(ControlText(c)));
    }
    if (what.is(L"entries")) {
        std::vector<std::wstring> wanted;
        for (std::size_t i = 3; i < s.words.size(); ++i) wanted.push_back(s.words[i].text);
        const auto* combo = c.behaviorAs<host::ui::ComboBoxBehavior>();
        if (!combo) fail(name + " is not a combo box");
        std::vector<std::wstring> items;
        std::string shown;
        for (const auto& i : combo->items) items.push_back(i.text), shown += (shown.empty() ? "" : ", ") + inQuotes(i.text);
        return check(items == wanted, "has the entries " + shown);
    }
    auto& list = listOf(c);
    if (what.is(L"rows")) {
        noMoreThan(s, 4);
        const int rows = integer(arg(s, 3, "the number of rows"));
        return check(static_cast<int>(list.items.size()) == rows, "has " + std::to_string(list.items.size()) + " rows");
    }
    if (what.is(L"columns")) {
        std::vector<std::wstring> wanted, actual;
        for (std::size_t i = 3; i < s.words.size(); ++i) wanted.push_back(s.words[i].text);
        std::string shown;
        for (const auto& col : list.columns) actual.push_back(col.text), shown += (shown.empty() ? "" : ", ") + inQuotes(col.text);
        return check(actual == wanted, "has the columns " + shown);
    }
    if (what.is(L"cell")) {
        noMoreThan(s, 6);
        const int row = rowOf(list, arg(s, 3, "the row"));
        const int column = columnOf(list, arg(s, 4, "the column"));
        const std::wstring& text = arg(s, 5, "the text").text;
        const std::wstring actual = cellText(list, row, column);
        return check(sameValue(text, actual) && text.empty() == actual.empty(),
                     "cell (" + std::to_string(row) + ", " + std::to_string(column) + ") shows " + inQuotes(actual));
    }
    if (what.is(L"row")) {
        const int row = rowOf(list, arg(s, 3, "the row"));
        std::vector<std::wstring> actual;
        std::string shown;
        for (std::size_t col = 0; col < list.columns.size(); ++col)
            actual.push_back(cellText(list, row, static_cast<int>(col))), shown += (shown.empty() ? "" : ", ") + inQuotes(actual.back());
        bool same = s.words.size() - 4 == actual.size();
        for (std::size_t i = 4; same && i < s.words.size(); ++i) same = sameValue(s.words[i].text, actual[i - 4]);
        return check(same, "row " + std::to_string(row) + " shows " + shown);
    }
    fail("unknown expectation " + inQuotes(w) + " of a control (text, selected, entries, enabled, disabled, visible, hidden, checked, unchecked, rows, columns, cell, row)");
}

// ---- printing ----------------------------------------------------------------------------------------------

void ScriptRunner::print(const Statement& s) {
    const Word& what = arg(s, 1, "what to print");
    if (what.quoted) {
        noMoreThan(s, 2);
        out_ << ToUtf8(expand(what.text)) << "\n";
    } else if (what.is(L"controls")) {
        noMoreThan(s, 2);
        NativeWindow& dialog = currentDialog();
        out_ << "Controls of " << inQuotes(DialogName(dialog)) << ":\n";
        for (const std::wstring& line : DescribeControls(dialog)) out_ << "  " << ToUtf8(line) << "\n";
    } else if (what.is(L"record")) {
        noMoreThan(s, 2);
        const auto& handed = app_.handedRecord();
        if (!handed) fail("no command has handed back a record");
        HandedRecord copy = *handed;
        app_.handBack(std::move(copy));
    } else if (what.is(L"records")) {
        noMoreThan(s, 2);
        PrintStoredRecords(out_, StoredRecords(), app_.requireDrawing().name());
    } else if (what.is(L"command-line")) {
        noMoreThan(s, 2);
        out_ << "Command line:\n" << ToUtf8(host::editor::editor().commandLine().transcript()) << "\n";
    } else if (what.is(L"file")) {
        noMoreThan(s, 3);
        const fs::path file = path(arg(s, 2, "the file"));
        out_ << ToUtf8(fileutil::PathText(file.filename())) << ":\n" << ToUtf8(fileutil::DecodeText(readFile(file)).text);
        out_ << "\n";
    } else if (what.is(L"commands")) {
        noMoreThan(s, 2);
        for (const Command* c : app_.commands()) out_ << "  " << ToUtf8(c->name) << "  " << ToUtf8(c->title) << ": " << c->summary << "\n";
    } else {
        NativeWindow& c = control(s, 1);
        noMoreThan(s, 2);
        out_ << ToUtf8(ControlKind(c)) << " #" << c.id << ": " << inQuotes(ControlText(c)) << "\n";
    }
}

}  // namespace roadui::script
