#include "host/ui/data_exchange.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cwchar>
#include <cwctype>

#include "host/ui/button.h"
#include "host/ui/combo_box.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog.h"
#include "host/ui/edit.h"
#include "host/ui/ids.h"

namespace host::ui {

using namespace ids;

namespace {

std::wstring substitute(std::wstring text, const std::wstring& a, const std::wstring& b = {}) {
    if (auto p = text.find(L"%1"); p != std::wstring::npos) text.replace(p, 2, a);
    if (auto p = text.find(L"%2"); p != std::wstring::npos) text.replace(p, 2, b);
    return text;
}

std::wstring_view trimmed(std::wstring_view t) {
    while (!t.empty() && std::iswspace(static_cast<wint_t>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::iswspace(static_cast<wint_t>(t.back()))) t.remove_suffix(1);
    return t;
}

// Sets a control's text only when it differs: showing unchanged data changes nothing.
void showText(Window& w, const std::wstring& text) {
    if (w.text() != text) w.setText(text);
}

template <class T> void integerText(DataExchange& dx, int id, T& value, long long lo, long long hi, const wchar_t* message) {
    Window& w = dx.prepareCtrl(id);
    if (!dx.saveAndValidate()) {
        showText(w, std::to_wstring(value));
        return;
    }
    long long v = 0;
    if (!parseInteger(w.text(), v) || v < lo || v > hi) dx.fail(message);
    dx.remember(value);
    value = static_cast<T>(v);
}

}  // namespace

bool parseReal(std::wstring_view text, double& out) {
    const std::wstring t(trimmed(text));
    if (t.empty()) return false;
    for (wchar_t c : t)
        if (!(std::iswdigit(static_cast<wint_t>(c)) || c == L'.' || c == L'-' || c == L'+' || c == L'e' || c == L'E')) return false;
    wchar_t* end = nullptr;
    errno = 0;
    const double v = std::wcstod(t.c_str(), &end);
    if (end == t.c_str() || *end != 0 || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

bool parseInteger(std::wstring_view text, long long& out) {
    const std::wstring t(trimmed(text));
    if (t.empty()) return false;
    std::size_t i = (t[0] == L'-' || t[0] == L'+') ? 1 : 0;
    if (i == t.size()) return false;
    for (std::size_t k = i; k < t.size(); ++k)
        if (!std::iswdigit(static_cast<wint_t>(t[k]))) return false;
    errno = 0;
    const long long v = std::wcstoll(t.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = v;
    return true;
}

std::wstring formatReal(double value, int digits) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"%.*g", digits, value);
    return buf;
}

Window& DataExchange::prepareCtrl(int id) {
    Window* w = dialog_.dlgItem(id);
    if (!w) throw FrameworkError("data exchange: the dialog has no control " + std::to_string(id));
    lastId_ = id;
    lastIsEdit_ = false;
    return *w;
}

Edit& DataExchange::prepareEditCtrl(int id) {
    Window& w = prepareCtrl(id);
    auto* e = dynamic_cast<Edit*>(&w);
    if (!e) throw FrameworkError("data exchange: control " + std::to_string(id) + " is not an edit");
    lastIsEdit_ = true;
    return *e;
}

void DataExchange::fail(std::wstring_view message) {
    dialog_.messageBox(message, {}, MB_OK | MB_ICONEXCLAMATION);
    if (Window* w = dialog_.dlgItem(lastId_)) {
        desktop().setFocus(w->handle());
        if (auto* e = dynamic_cast<Edit*>(w)) e->setSel(0, -1);
    }
    throw DataExchangeFailure{};
}

void DataExchange::rollback() {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) (*it)();
    undo_.clear();
}

void exchangeText(DataExchange& dx, int id, std::wstring& value) {
    Window& w = dx.prepareCtrl(id);
    if (!dx.saveAndValidate()) {
        showText(w, value);
        return;
    }
    dx.remember(value);
    value = w.text();
}

void exchangeText(DataExchange& dx, int id, int& value) { integerText(dx, id, value, INT_MIN, INT_MAX, dx_messages::kInteger); }
void exchangeText(DataExchange& dx, int id, unsigned& value) { integerText(dx, id, value, 0, UINT_MAX, dx_messages::kUnsigned); }
void exchangeText(DataExchange& dx, int id, long& value) { integerText(dx, id, value, LONG_MIN, LONG_MAX, dx_messages::kInteger); }

void exchangeText(DataExchange& dx, int id, double& value) {
    Window& w = dx.prepareCtrl(id);
    if (!dx.saveAndValidate()) {
        showText(w, formatReal(value, 15));
        return;
    }
    double v = 0;
    if (!parseReal(w.text(), v)) dx.fail(dx_messages::kNumber);
    dx.remember(value);
    value = v;
}

void exchangeText(DataExchange& dx, int id, float& value) {
    Window& w = dx.prepareCtrl(id);
    if (!dx.saveAndValidate()) {
        showText(w, formatReal(value, 6));
        return;
    }
    double v = 0;
    if (!parseReal(w.text(), v) || std::fabs(v) > 3.4e38) dx.fail(dx_messages::kNumber);
    dx.remember(value);
    value = static_cast<float>(v);
}

void exchangeCBIndex(DataExchange& dx, int id, int& index) {
    auto* combo = dynamic_cast<ComboBox*>(&dx.prepareCtrl(id));
    if (!combo) throw FrameworkError("data exchange: control " + std::to_string(id) + " is not a combo box");
    if (!dx.saveAndValidate()) {
        combo->setCurSel(index);
        return;
    }
    dx.remember(index);
    index = combo->curSel();
}

void exchangeCBString(DataExchange& dx, int id, std::wstring& value) {
    auto* combo = dynamic_cast<ComboBox*>(&dx.prepareCtrl(id));
    if (!combo) throw FrameworkError("data exchange: control " + std::to_string(id) + " is not a combo box");
    if (!dx.saveAndValidate()) {
        if (combo->selectString(-1, value) < 0 && (combo->style() & 0x3) != CBS_DROPDOWNLIST) showText(*combo, value);
        return;
    }
    dx.remember(value);
    value = combo->text();
}

void exchangeCBStringExact(DataExchange& dx, int id, std::wstring& value) {
    auto* combo = dynamic_cast<ComboBox*>(&dx.prepareCtrl(id));
    if (!combo) throw FrameworkError("data exchange: control " + std::to_string(id) + " is not a combo box");
    if (!dx.saveAndValidate()) {
        const int i = combo->findStringExact(-1, value);
        if (i >= 0) combo->setCurSel(i);
        else if ((combo->style() & 0x3) != CBS_DROPDOWNLIST) showText(*combo, value);
        return;
    }
    dx.remember(value);
    value = combo->text();
}

void exchangeCheck(DataExchange& dx, int id, int& state) {
    auto* b = dynamic_cast<Button*>(&dx.prepareCtrl(id));
    if (!b) throw FrameworkError("data exchange: control " + std::to_string(id) + " is not a button");
    if (!dx.saveAndValidate()) {
        b->setCheck(state);
        return;
    }
    dx.remember(state);
    state = b->check();
}

void exchangeRadio(DataExchange& dx, int firstId, int& index) {
    Window& first = dx.prepareCtrl(firstId);
    std::vector<NativeWindow*> group = radioGroupOf(*first.handle());
    if (!dx.saveAndValidate()) {
        for (std::size_t i = 0; i < group.size(); ++i)
            if (auto* b = dynamic_cast<Button*>(Window::fromHandle(group[i]))) b->setCheck(static_cast<int>(i) == index ? 1 : 0);
        return;
    }
    dx.remember(index);
    index = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
        if (auto* b = dynamic_cast<Button*>(Window::fromHandle(group[i])); b && b->check() == BST_CHECKED) {
            index = static_cast<int>(i);
            break;
        }
}

void exchangeControl(DataExchange& dx, int id, Window& control) {
    if (control.handle()) return;
    Window& w = dx.prepareCtrl(id);
    if (!control.subclassWindow(w.handle()))
        throw FrameworkError("data exchange: control " + std::to_string(id) + " is attached to another object");
}

void validateMaxChars(DataExchange& dx, const std::wstring& value, int maxChars) {
    if (!dx.saveAndValidate()) {
        if (auto* e = dynamic_cast<Edit*>(dx.dialog().dlgItem(dx.lastControlId()))) e->setLimitText(maxChars);
        else if (auto* c = dynamic_cast<ComboBox*>(dx.dialog().dlgItem(dx.lastControlId()))) c->limitText(maxChars);
        return;
    }
    if (static_cast<int>(value.size()) > maxChars) dx.fail(substitute(dx_messages::kMaxChars, std::to_wstring(maxChars)));
}

template <class T> static void integerRange(DataExchange& dx, T value, T lo, T hi) {
    if (!dx.saveAndValidate()) return;
    if (value < lo || value > hi) dx.fail(substitute(dx_messages::kIntegerRange, std::to_wstring(lo), std::to_wstring(hi)));
}

void validateMinMax(DataExchange& dx, int value, int lo, int hi) { integerRange(dx, value, lo, hi); }
void validateMinMax(DataExchange& dx, unsigned value, unsigned lo, unsigned hi) { integerRange(dx, value, lo, hi); }
void validateMinMax(DataExchange& dx, long value, long lo, long hi) { integerRange(dx, value, lo, hi); }

void validateMinMax(DataExchange& dx, double value, double lo, double hi) {
    if (!dx.saveAndValidate()) return;
    if (value < lo || value > hi) dx.fail(substitute(dx_messages::kNumberRange, formatReal(lo, 15), formatReal(hi, 15)));
}

void validateMinMax(DataExchange& dx, float value, float lo, float hi) {
    if (!dx.saveAndValidate()) return;
    if (value < lo || value > hi) dx.fail(substitute(dx_messages::kNumberRange, formatReal(lo, 6), formatReal(hi, 6)));
}

}  // namespace host::ui
