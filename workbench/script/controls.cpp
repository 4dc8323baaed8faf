#include "controls.h"

#include <algorithm>
#include <cwctype>

#include "addon/fileutil/encoding.h"
#include "application.h"
#include "host/ui/button.h"
#include "host/ui/combo_box.h"
#include "host/ui/dialog.h"
#include "host/ui/ids.h"
#include "host/ui/edit.h"
#include "host/ui/list_view.h"
#include "host/ui/progress_bar.h"
#include "host/ui/static_control.h"
#include "host/ui/tool_tip.h"
#include "host/ui/up_down.h"
#include "host/ui/window.h"
#include "host/ui/resources.h"
#include "script.h"

namespace roadui::script {

namespace {

using host::ui::NativeWindow;
using namespace host::ui::ids;
using fileutil::ToUtf8;

// Controls are told apart by the behaviour of their class, whatever name it is registered under.
bool isButton(const NativeWindow& w) { return w.behaviorAs<host::ui::ButtonBehavior>() != nullptr; }
bool isStatic(const NativeWindow& w) { return w.behaviorAs<host::ui::StaticBehavior>() != nullptr; }
bool isEdit(const NativeWindow& w) { return w.behaviorAs<host::ui::EditBehavior>() != nullptr; }
bool isCombo(const NativeWindow& w) { return w.behaviorAs<host::ui::ComboBoxBehavior>() != nullptr; }
bool isList(const NativeWindow& w) { return w.behaviorAs<host::ui::ListViewBehavior>() != nullptr; }
bool isSpin(const NativeWindow& w) { return w.behaviorAs<host::ui::UpDownBehavior>() != nullptr; }

bool isGroupBox(const NativeWindow& w) { return isButton(w) && (w.style & BS_TYPEMASK) == BS_GROUPBOX; }

// A plain text label (not a picture or a frame).
bool isLabel(const NativeWindow& w) {
    if (!isStatic(w)) return false;
    const std::uint32_t type = w.style & SS_TYPEMASK;
    return type != SS_BITMAP && type != SS_ICON && !(type >= SS_BLACKRECT && type <= SS_WHITEFRAME) &&
           !(type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME);
}

void collect(NativeWindow& w, std::vector<NativeWindow*>& out) {
    for (const auto& child : w.children) {
        if (child->destroyed) continue;
        out.push_back(child.get());
        collect(*child, out);
    }
}

// The control a label names: the next sibling after it that is neither a label nor a frame.
NativeWindow* labelled(NativeWindow& label) {
    if (!label.parent) return nullptr;
    const auto& siblings = label.parent->children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &label; });
    for (++it; it != siblings.end(); ++it) {
        NativeWindow& next = **it;
        if (next.destroyed || isLabel(next) || isGroupBox(next)) continue;
        if (isSpin(next)) continue;  // a spin box belongs to the edit before it
        return &next;
    }
    return nullptr;
}

bool isInput(const NativeWindow& w) { return isEdit(w) || isCombo(w) || isList(w); }

// A frame whose caption names the one field inside it ("道路名称" around the name edit) stands for
// that field; a frame around several fields stands for itself.
NativeWindow* framed(NativeWindow& group) {
    if (!group.parent) return nullptr;
    NativeWindow* only = nullptr;
    for (const auto& sibling : group.parent->children) {
        if (sibling.get() == &group || sibling->destroyed || !isInput(*sibling)) continue;
        const host::ui::Rect& r = sibling->rect;
        if (r.left < group.rect.left || r.top < group.rect.top || r.right > group.rect.right || r.bottom > group.rect.bottom)
            continue;
        if (only) return nullptr;
        only = sibling.get();
    }
    return only;
}

std::wstring squeeze(std::wstring_view text) {
    std::wstring out;
    for (wchar_t c : text)
        if (!std::iswspace(c) && c != 0x3000) out += c;
    return out;
}

std::string describeIds(const std::vector<NativeWindow*>& windows) {
    std::string s;
    for (const NativeWindow* w : windows) s += (s.empty() ? "#" : ", #") + std::to_string(w->id);
    return s;
}

std::vector<NativeWindow*> pickVisible(std::vector<NativeWindow*> found) {
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    if (found.size() > 1) {
        std::vector<NativeWindow*> visible;
        for (NativeWindow* w : found)
            if (w->isVisible()) visible.push_back(w);
        if (!visible.empty()) found = visible;
    }
    std::sort(found.begin(), found.end(), [](const NativeWindow* a, const NativeWindow* b) { return a->serial < b->serial; });
    return found;
}

std::vector<NativeWindow*> byLabel(NativeWindow& dialog, std::wstring_view wanted, bool squeezed) {
    std::vector<NativeWindow*> all;
    collect(dialog, all);
    const std::wstring key = squeezed ? squeeze(NormalLabel(wanted)) : NormalLabel(wanted);
    std::vector<NativeWindow*> found;
    for (NativeWindow* w : all) {
        const std::wstring text = squeezed ? squeeze(NormalLabel(w->text)) : NormalLabel(w->text);
        if (text.empty() || text != key) continue;
        if (isLabel(*w)) {
            NativeWindow* target = labelled(*w);
            found.push_back(target ? target : w);
        } else if (isGroupBox(*w)) {
            NativeWindow* target = framed(*w);
            found.push_back(target ? target : w);
        } else {
            found.push_back(w);
        }
    }
    return pickVisible(found);
}

using KindTest = bool (*)(const NativeWindow&);

KindTest kindTest(std::wstring_view kind) {
    if (kind == L"list") return &isList;
    if (kind == L"edit") return &isEdit;
    if (kind == L"combo") return &isCombo;
    if (kind == L"button") return &isButton;
    return nullptr;
}

std::vector<std::wstring> labelsOf(NativeWindow& dialog) {
    std::vector<NativeWindow*> all;
    collect(dialog, all);
    std::vector<std::wstring> labels;
    for (NativeWindow* w : all)
        if (!NormalLabel(w->text).empty() && !isEdit(*w) && !isCombo(*w)) labels.push_back(w->text);
    return labels;
}

}  // namespace

std::wstring NormalLabel(std::wstring_view text) {
    std::wstring s(text);
    // "确定(&O)" -> "确定": the accelerator in parentheses goes with its mark.
    for (std::size_t at; (at = s.find(L"(&")) != std::wstring::npos && at + 3 < s.size() && s[at + 3] == L')';)
        s.erase(at, 4);
    std::wstring out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'&') {
            if (i + 1 < s.size() && s[i + 1] == L'&') out += s[++i];
            continue;
        }
        out += s[i];
    }
    auto trimmable = [](wchar_t c) { return std::iswspace(c) || c == 0x3000 || c == L':' || c == 0xFF1A; };
    while (!out.empty() && trimmable(out.back())) out.pop_back();
    std::size_t start = 0;
    while (start < out.size() && (std::iswspace(out[start]) || out[start] == 0x3000)) ++start;
    return out.substr(start);
}

NativeWindow& FindControl(NativeWindow& dialog, const Word& address) {
    const std::wstring& a = address.text;
    std::vector<NativeWindow*> all;
    collect(dialog, all);
    auto one = [&](std::vector<NativeWindow*> found, const std::string& what) -> NativeWindow& {
        found = pickVisible(std::move(found));
        if (found.size() == 1) return *found.front();
        if (found.empty()) throw Error("no control " + what + " in the dialog \"" + ToUtf8(DialogName(dialog)) + "\"");
        throw Error("more than one control is " + what + " (" + describeIds(found) + "): name it by its id");
    };

    if (!address.quoted && a.size() > 1 && a[0] == L'#') {
        int id = 0;
        try {
            id = std::stoi(a.substr(1));
        } catch (const std::exception&) {
            throw Error("\"" + ToUtf8(a) + "\" is no control id (#1001)");
        }
        std::vector<NativeWindow*> found;
        for (NativeWindow* w : all)
            if (w->id == id) found.push_back(w);
        return one(found, "with id " + std::to_string(id));
    }
    if (!address.quoted && a.size() > 3 && a.rfind(L"ID", 0) == 0 &&
        std::all_of(a.begin(), a.end(), [](wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'_'; })) {
        const host::ModuleInstance* module = Application::moduleResources();
        const std::optional<int> id = module ? module->symbol(a) : std::nullopt;
        if (!id) throw Error("the module's ids header defines no " + ToUtf8(a));
        std::vector<NativeWindow*> found;
        for (NativeWindow* w : all)
            if (w->id == *id) found.push_back(w);
        return one(found, ToUtf8(a) + " (" + std::to_string(*id) + ")");
    }
    if (!address.quoted) {
        const std::size_t colon = a.find(L':');
        if (const KindTest test = kindTest(a.substr(0, colon))) {
            std::size_t index = 1;
            if (colon != std::wstring::npos) {
                try {
                    index = std::stoul(a.substr(colon + 1));
                } catch (const std::exception&) {
                    index = 0;
                }
                if (index == 0) throw Error("\"" + ToUtf8(a) + "\": count controls from 1 (list:2)");
            }
            std::vector<NativeWindow*> found;
            for (NativeWindow* w : all)
                if (test(*w) && w->isVisible()) found.push_back(w);
            if (colon == std::wstring::npos && found.size() > 1)
                throw Error("the dialog has " + std::to_string(found.size()) + " visible controls of the kind " + ToUtf8(a) +
                            " (" + describeIds(found) + "): name one as " + ToUtf8(a) + ":1, " + ToUtf8(a) + ":2, ...");
            if (index > found.size())
                throw Error("the dialog has " + std::to_string(found.size()) + " visible controls of the kind " +
                            ToUtf8(a.substr(0, colon)));
            return *found[index - 1];
        }
    }
    std::vector<NativeWindow*> found = byLabel(dialog, a, false);
    if (found.empty()) found = byLabel(dialog, a, true);
    if (found.size() == 1) return *found.front();
    if (found.size() > 1)
        throw Error("more than one control answers to \"" + ToUtf8(a) + "\" (" + describeIds(found) + "): name it by its id");
    std::string known;
    for (const std::wstring& l : labelsOf(dialog)) known += (known.empty() ? "\"" : ", \"") + ToUtf8(l) + "\"";
    throw Error("unknown control \"" + ToUtf8(a) + "\" in the dialog \"" + ToUtf8(DialogName(dialog)) + "\"" +
                (known.empty() ? std::string() : "; its labels: " + known));
}

std::wstring ControlText(const NativeWindow& w) {
    if (const auto* combo = w.behaviorAs<host::ui::ComboBoxBehavior>()) {
        if (combo->isDropList(w))
            return combo->curSel >= 0 && combo->curSel < static_cast<int>(combo->items.size()) ? combo->items[combo->curSel].text
                                                                                               : std::wstring();
    }
    return w.text;
}

std::wstring ControlKind(const NativeWindow& w) {
    if (isButton(w)) {
        switch (w.style & BS_TYPEMASK) {
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_3STATE:
        case BS_AUTO3STATE: return L"check box";
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON: return L"radio button";
        case BS_GROUPBOX: return L"group";
        default: return L"button";
        }
    }
    if (isStatic(w)) return isLabel(w) ? L"label" : L"picture";
    if (isEdit(w)) return L"edit";
    if (const auto* combo = w.behaviorAs<host::ui::ComboBoxBehavior>()) return combo->isDropList(w) ? L"drop-down list" : L"combo box";
    if (isList(w)) return L"list";
    if (isSpin(w)) return L"spin";
    if (w.behaviorAs<host::ui::ProgressBarBehavior>()) return L"progress";
    return w.cls ? w.cls->name : L"window";
}

std::optional<int> CheckState(const NativeWindow& w) {
    const auto* b = w.behaviorAs<host::ui::ButtonBehavior>();
    if (!b) return std::nullopt;
    const std::uint32_t type = w.style & BS_TYPEMASK;
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX || type == BS_OWNERDRAW) return std::nullopt;
    return b->check;
}

std::vector<std::wstring> DescribeControls(const NativeWindow& dialog) {
    std::vector<NativeWindow*> all;
    collect(const_cast<NativeWindow&>(dialog), all);
    std::vector<std::wstring> lines;
    for (const NativeWindow* w : all) {
        if (w->behaviorAs<host::ui::ToolTipBehavior>() || (w->parent && isList(*w->parent))) continue;  // a list's header
        std::wstring line = L"#" + std::to_wstring(w->id) + L" " + ControlKind(*w);
        const std::wstring text = ControlText(*w);
        if (!text.empty()) line += L" \"" + text + L"\"";
        if (const auto state = CheckState(*w)) line += *state == BST_CHECKED ? L" checked" : *state == BST_UNCHECKED ? L" unchecked" : L" indeterminate";
        if (const auto* combo = w->behaviorAs<host::ui::ComboBoxBehavior>())
            line += L" (" + std::to_wstring(combo->items.size()) + L" entries)";
        if (const auto* list = w->behaviorAs<host::ui::ListViewBehavior>())
            line += L" (" + std::to_wstring(list->items.size()) + L" rows, " + std::to_wstring(list->columns.size()) + L" columns)";
        if (!w->isVisible()) line += L" hidden";
        else if (!w->isEnabled()) line += L" disabled";
        lines.push_back(std::move(line));
    }
    return lines;
}

std::wstring DialogName(const NativeWindow& dialog) {
    if (!dialog.text.empty()) return dialog.text;
    if (const auto* d = dynamic_cast<const host::ui::Dialog*>(dialog.wrapper); d && d->dialogTemplate()) {
        const host::ui::DialogTemplate& t = *d->dialogTemplate();
        if (!t.name.empty()) return t.name;
        if (const int* id = std::get_if<int>(&t.id)) return L"dialog " + std::to_wstring(*id);
    }
    return L"(untitled)";
}

}  // namespace roadui::script
