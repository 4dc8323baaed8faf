#pragma once
// Data exchange between a dialog's members and its controls (Dialog::updateData). Showing the
// members (save = false) sets each control; an edit's text is only set when it differs, so a change
// notification fires exactly for the controls whose text changes. Taking the controls (save = true)
// reads and checks each; the first control that fails is reported with the framework's own message,
// gets the focus, and every member already taken is put back, so a failed exchange leaves the members
// as they were.

#include <functional>
#include <string>
#include <vector>

#include "host/ui/window.h"

namespace host::ui {

class Dialog;
class Edit;

// Thrown by an exchange function to stop the exchange; updateData catches it.
struct DataExchangeFailure {};

class DataExchange {
public:
    DataExchange(Dialog& dialog, bool saveAndValidate) : dialog_(dialog), save_(saveAndValidate) {}

    bool saveAndValidate() const { return save_; }
    Dialog& dialog() { return dialog_; }
    // The control with the id (remembered as the one a later check reports on); a missing control
    // is a programming error (FrameworkError).
    Window& prepareCtrl(int id);
    Edit& prepareEditCtrl(int id);
    int lastControlId() const { return lastId_; }
    // Tells the user, focuses the last prepared control and stops the exchange.
    [[noreturn]] void fail(std::wstring_view message);
    // Notes a member's value before it is overwritten, to put it back when the exchange fails.
    template <class T> void remember(T& member) {
        undo_.push_back([&member, old = member] { member = old; });
    }
    void rollback();

private:
    Dialog& dialog_;
    bool save_;
    int lastId_ = 0;
    bool lastIsEdit_ = false;
    std::vector<std::function<void()>> undo_;
};

// The framework's own messages for refused input.
namespace dx_messages {
inline constexpr const wchar_t* kNumber = L"请输入一个数字。";
inline constexpr const wchar_t* kInteger = L"请输入一个整数。";
inline constexpr const wchar_t* kUnsigned = L"请输入一个正整数。";
inline constexpr const wchar_t* kIntegerRange = L"请输入一个介于 %1 和 %2 之间的整数。";
inline constexpr const wchar_t* kNumberRange = L"请输入一个介于 %1 和 %2 之间的数字。";
inline constexpr const wchar_t* kMaxChars = L"请输入不超过 %1 个字符。";
}  // namespace dx_messages

void exchangeText(DataExchange& dx, int id, std::wstring& value);
void exchangeText(DataExchange& dx, int id, int& value);
void exchangeText(DataExchange& dx, int id, unsigned& value);
void exchangeText(DataExchange& dx, int id, long& value);
void exchangeText(DataExchange& dx, int id, double& value);
void exchangeText(DataExchange& dx, int id, float& value);
// A combo box's selected index, its text (showing selects the first entry that begins with it), or
// its text matched exactly.
void exchangeCBIndex(DataExchange& dx, int id, int& index);
void exchangeCBString(DataExchange& dx, int id, std::wstring& value);
void exchangeCBStringExact(DataExchange& dx, int id, std::wstring& value);
void exchangeCheck(DataExchange& dx, int id, int& state);
// The index of the checked button in the radio group that begins with firstId; -1 when none.
void exchangeRadio(DataExchange& dx, int firstId, int& index);
// Attaches control to the dialog's control with that id (once).
void exchangeControl(DataExchange& dx, int id, Window& control);

void validateMaxChars(DataExchange& dx, const std::wstring& value, int maxChars);
void validateMinMax(DataExchange& dx, int value, int minValue, int maxValue);
void validateMinMax(DataExchange& dx, unsigned value, unsigned minValue, unsigned maxValue);
void validateMinMax(DataExchange& dx, long value, long minValue, long maxValue);
void validateMinMax(DataExchange& dx, double value, double minValue, double maxValue);
void validateMinMax(DataExchange& dx, float value, float minValue, float maxValue);

// Number texts as data exchange reads and writes them (C locale, surrounding blanks allowed).
bool parseReal(std::wstring_view text, double& out);
bool parseInteger(std::wstring_view text, long long& out);
std::wstring formatReal(double value, int digits = 15);

}  // namespace host::ui
