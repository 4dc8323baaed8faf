#pragma once
// Dialogs made from templates: created modeless under a parent, or run modally (the nested loop
// hands the dialog to its driver and returns once the dialog has ended). The dialog handles the
// keys the classic dialog manager does (Enter clicks the default button, Esc cancels, Tab and the
// arrow keys move the focus) in PreTranslateMessage, so a derived class's PreTranslateMessage sees
// them first.

#include <optional>
#include <string>
#include <string_view>

#include "host/ui/native_window.h"
#include "host/ui/resources.h"
#include "host/ui/window.h"

namespace host::ui {

class DataExchange;

class Dialog : public Window {
    UI_DECLARE_MESSAGE_MAP()
public:
    Dialog() = default;
    explicit Dialog(ResourceId templateId, Window* parent = nullptr);
    ~Dialog() override;

    void setTemplate(ResourceId templateId, Window* parent = nullptr);
    const ResourceId& templateId() const { return templateId_; }
    // The template the dialog was made from, while it exists.
    const DialogTemplate* dialogTemplate() const { return template_; }

    // Modeless: creates the window from the template found through the current resources.
    // False (with the reason in lastError()) when there is no such template or creation fails.
    bool create(ResourceId templateId, Window* parent = nullptr);
    bool create(Window* parent);
    bool createIndirect(const DialogTemplate& tmpl, Window* parent = nullptr);
    // Modal: answers the value given to endDialog, or -1 when the dialog could not be made.
    // Throws UndrivenModalError when nothing drives it.
    virtual int doModal();
    void endDialog(int result);
    bool isModal() const { return modal_; }
    bool hasEnded() const { return ended_; }
    int result() const { return result_; }
    const std::string& lastError() const { return lastError_; }

    // Data exchange: false when taking the controls failed (the user was told, the members kept).
    bool updateData(bool saveAndValidate = true);

    // ---- items
    void checkRadioButton(int firstId, int lastId, int checkId);
    int checkedRadioButton(int firstId, int lastId) const;
    void checkDlgButton(int id, int state);
    int isDlgButtonChecked(int id) const;
    void setDlgItemText(int id, std::wstring_view text);
    std::wstring dlgItemText(int id) const;
    void setDlgItemInt(int id, int value, bool isSigned = true);
    int dlgItemInt(int id, bool* ok = nullptr, bool isSigned = true) const;
    void gotoDlgCtrl(Window* control);
    int defId() const;
    void setDefId(int id);
    Rect mapDialogRect(const Rect& dlu) const;
    // The dialog manager's key handling; true when it took the message.
    bool isDialogMessage(Message& message);

    // ---- override points
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(DataExchange* dx);
    bool PreTranslateMessage(Message& message) override;

protected:
    void onIdOk() { OnOK(); }
    void onIdCancel() { OnCancel(); }
    LResult onInitDialogMessage(WParam, LParam) { return OnInitDialog() ? 1 : 0; }
    bool createFromTemplate(const DialogTemplate& tmpl, Window* parent, bool modal);

private:
    ResourceId templateId_{0};
    Window* requestedParent_ = nullptr;
    const DialogTemplate* template_ = nullptr;
    std::optional<DialogTemplate> ownTemplate_;
    bool modal_ = false;
    bool ended_ = false;
    int result_ = 0;
    std::string lastError_;
};

// The framework's own behaviour for dialog windows (class "Dialog").
class DialogBehavior : public WindowBehavior {
public:
    LResult defaultProc(NativeWindow& self, const Message& m) override;
    void paint(NativeWindow& self, Painter& painter) override;
    Insets insets(const NativeWindow& self) const override;
};

}  // namespace host::ui
