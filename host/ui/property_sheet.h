#pragma once
// Property sheets in wizard mode: pages by position, Back/Next/Finish buttons that each page sets
// when it becomes active, and the page hooks. Next asks the page (OnWizardNext: 0 goes to the next
// position, -1 stays, a template id jumps to that page); a page refusing OnSetActive is passed over
// in the direction of travel. Back goes to the previous position, as the classic wizard does, unless
// the sheet is told to retrace the path the user came (setBackFollowsPath). The sheet handles the
// dialog keys for its pages: Enter and Esc press its buttons, Tab goes through the page's tab stops
// and on to Back, Next or Finish and Cancel, the arrow keys move within a group of the page.

#include <string>
#include <vector>

#include "host/ui/button.h"
#include "host/ui/dialog.h"

namespace host::ui {

class PropertySheet;

class PropertyPage : public Dialog {
public:
    PropertyPage() = default;
    explicit PropertyPage(ResourceId templateId, std::wstring caption = {});
    void construct(ResourceId templateId, std::wstring caption = {});
    PropertySheet* sheet() const { return sheet_; }
    std::wstring caption() const;

    // ---- override points
    // false: pass this page over. By default shows the members again (updateData(false)) on every
    // activation but the first, which the page's initialisation has done.
    virtual bool OnSetActive();
    virtual bool OnKillActive();      // false: stay (takes the controls by default)
    virtual LResult OnWizardNext();   // 0 next page, -1 stay, a template id: that page
    virtual LResult OnWizardBack();   // 0 previous page, -1 stay, a template id: that page
    virtual bool OnWizardFinish();    // false: stay
    virtual bool OnQueryCancel();     // false: stay
    void OnOK() override {}
    void OnCancel() override {}
    // Keys are the sheet's to handle.
    bool PreTranslateMessage(Message&) override { return false; }

private:
    friend class PropertySheet;
    bool createPage(PropertySheet& sheet);
    PropertySheet* sheet_ = nullptr;
    std::wstring caption_;
    bool firstSetActive_ = true;
};

class PropertySheet : public Window {
    UI_DECLARE_MESSAGE_MAP()
public:
    explicit PropertySheet(std::wstring caption = {}, Window* parent = nullptr, int startPage = 0);
    ~PropertySheet() override;

    void addPage(PropertyPage* page);
    void removePage(int index);
    int pageCount() const { return static_cast<int>(pages_.size()); }
    PropertyPage* page(int index) const;
    int pageIndex(const PropertyPage* page) const;
    PropertyPage* activePage() const { return page(active_); }
    int activeIndex() const { return active_; }
    bool setActivePage(int index);

    void setWizardMode() { wizard_ = true; }
    bool isWizard() const { return wizard_; }
    void setWizardButtons(std::uint32_t flags);
    std::uint32_t wizardButtons() const { return buttons_; }
    // Presses a button as the user would (PSBTN_BACK, PSBTN_NEXT, PSBTN_FINISH, PSBTN_CANCEL).
    void pressButton(int button);
    Button* button(int id) const { return dlgItemAs<Button>(id); }

    // Runs the sheet modally: ID_WIZFINISH, IDCANCEL, or -1 when it could not be made.
    int doModal();
    void endDialog(int result);
    bool hasEnded() const { return ended_; }

    // The pages visited before the active one, in order.
    const std::vector<int>& visitedPath() const { return path_; }
    void setBackFollowsPath(bool follow) { backFollowsPath_ = follow; }

    bool PreTranslateMessage(Message& message) override;

protected:
    void onBack();
    void onNext();
    void onFinish();
    void onCancel();

private:
    bool build(Window* owner);
    bool activate(int index, int direction);
    int indexOfTemplate(LResult templateId) const;

    std::wstring caption_;
    Window* parent_;
    int start_;
    std::vector<PropertyPage*> pages_;
    int active_ = -1;
    bool wizard_ = false;
    std::uint32_t buttons_ = 0;
    std::vector<int> path_;
    bool backFollowsPath_ = false;
    bool ended_ = false;
    int result_ = 0;
    Button back_, next_, finish_, cancel_;
};

}  // namespace host::ui
