#include "host/ui/property_sheet.h"

#include <algorithm>
#include <utility>

#include "host/ui/desktop.h"
#include "host/ui/dialog_navigation.h"
#include "host/ui/host_windows.h"
#include "host/ui/ids.h"

namespace host::ui {

using namespace ids;

namespace {
constexpr int kButtonWidth = 75, kButtonHeight = 23, kMargin = 11, kGap = 7;
}

// ---- PropertyPage

PropertyPage::PropertyPage(ResourceId templateId, std::wstring caption) : Dialog(std::move(templateId)), caption_(std::move(caption)) {}

void PropertyPage::construct(ResourceId templateId, std::wstring caption) {
    setTemplate(std::move(templateId));
    caption_ = std::move(caption);
}

std::wstring PropertyPage::caption() const {
    if (!caption_.empty()) return caption_;
    const DialogTemplate* t = dialogTemplate() ? dialogTemplate() : findDialog(templateId());
    return t ? t->caption : std::wstring();
}

bool PropertyPage::OnSetActive() {
    if (std::exchange(firstSetActive_, false)) return true;
    updateData(false);
    return true;
}
bool PropertyPage::OnKillActive() { return updateData(true); }
LResult PropertyPage::OnWizardNext() { return 0; }
LResult PropertyPage::OnWizardBack() { return 0; }
bool PropertyPage::OnWizardFinish() { return true; }
bool PropertyPage::OnQueryCancel() { return true; }

bool PropertyPage::createPage(PropertySheet& sheet) {
    const DialogTemplate* t = findDialog(templateId());
    if (!t) return false;
    DialogTemplate child = *t;
    child.style = (child.style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | WS_VISIBLE | DS_CENTER)) |
                  WS_CHILD | DS_CONTROL;
    child.x = child.y = 0;
    sheet_ = &sheet;
    firstSetActive_ = true;
    if (!createIndirect(child, &sheet)) return false;
    // The page's controls come before the sheet's buttons in the tab order, as in the classic sheet.
    setWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    return true;
}

// ---- PropertySheet

UI_BEGIN_MESSAGE_MAP(PropertySheet, Window)
mm::command<&PropertySheet::onBack>(ID_WIZBACK),
mm::command<&PropertySheet::onNext>(ID_WIZNEXT),
mm::command<&PropertySheet::onFinish>(ID_WIZFINISH),
mm::command<&PropertySheet::onCancel>(IDCANCEL),
UI_END_MESSAGE_MAP()

PropertySheet::PropertySheet(std::wstring caption, Window* parent, int startPage)
    : caption_(std::move(caption)), parent_(parent), start_(startPage) {}

PropertySheet::~PropertySheet() {
    if (handle()) {
        WindowHandle h = unsubclassWindow();
        desktop().destroyWindow(h);
    }
}

void PropertySheet::addPage(PropertyPage* p) {
    if (!p) return;
    p->sheet_ = this;
    pages_.push_back(p);
}

void PropertySheet::removePage(int index) {
    if (index < 0 || index >= pageCount()) return;
    PropertyPage* p = pages_[static_cast<std::size_t>(index)];
    p->destroyWindow();
    pages_.erase(pages_.begin() + index);
    if (active_ >= pageCount()) active_ = pageCount() - 1;
}

PropertyPage* PropertySheet::page(int index) const {
    return index >= 0 && index < pageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr;
}

int PropertySheet::pageIndex(const PropertyPage* p) const {
    auto it = std::find(pages_.begin(), pages_.end(), p);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

int PropertySheet::indexOfTemplate(LResult templateId) const {
    for (int i = 0; i < pageCount(); ++i)
        if (const int* id = std::get_if<int>(&pages_[static_cast<std::size_t>(i)]->templateId()); id && *id == templateId) return i;
    return -1;
}

bool PropertySheet::build(Window* owner) {
    // The page area is as large as the largest page.
    Size area{0, 0};
    for (PropertyPage* p : pages_) {
        const DialogTemplate* t = findDialog(p->templateId());
        if (!t) return false;
        const Size s = t->clientSize();
        area.cx = std::max(area.cx, s.cx);
        area.cy = std::max(area.cy, s.cy);
    }
    const int width = std::max(area.cx, 4 * kButtonWidth + 3 * kGap + 2 * kMargin);
    const int height = area.cy + kButtonHeight + 2 * kMargin;
    if (!createEx(WS_EX_DLGMODALFRAME, L"Dialog", caption_, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, Rect{0, 0, 0, 0},
                  owner, 0))
        return false;
    const Insets in = handle()->insets();
    Rect r = Rect::fromSize(0, 0, width + in.left + in.right, height + in.top + in.bottom);
    const Rect around = owner && owner->isVisible() ? owner->windowRect() : desktop().screenRect();
    moveWindow(r.movedTo(around.left + (around.width() - r.width()) / 2, around.top + (around.height() - r.height()) / 2));
    setFont(Font::points(L"MS Shell Dlg", 8));
    // Made in tab order: Back, Next (Finish in its place), Cancel; laid out from the right.
    const int y = area.cy + kMargin;
    const int cancelX = width - kMargin - kButtonWidth;
    const int nextX = cancelX - kButtonWidth - kGap;
    const int backX = nextX - kButtonWidth;
    back_.create(L"< 上一步(&B)", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Rect::fromSize(backX, y, kButtonWidth, kButtonHeight),
                 this, ID_WIZBACK);
    next_.create(L"下一步(&N) >", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, Rect::fromSize(nextX, y, kButtonWidth, kButtonHeight),
                 this, ID_WIZNEXT);
    finish_.create(L"完成", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, Rect::fromSize(nextX, y, kButtonWidth, kButtonHeight), this, ID_WIZFINISH);
    cancel_.create(L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, Rect::fromSize(cancelX, y, kButtonWidth, kButtonHeight), this,
                   IDCANCEL);
    for (Button* b : {&cancel_, &next_, &finish_, &back_}) b->setFont(font());
    setWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
    return true;
}

bool PropertySheet::activate(int index, int direction) {
    for (;;) {
        PropertyPage* p = page(index);
        if (!p) return false;
        if (!p->handle() && !p->createPage(*this)) return false;
        if (PropertyPage* current = activePage(); current && current != p && current->handle()) current->showWindow(SW_HIDE);
        const int previous = active_;
        active_ = index;
        p->showWindow(SW_SHOW);
        setText(p->caption().empty() ? caption_ : p->caption());
        if (p->OnSetActive()) {
            if (Window* first = p->nextDlgTabItem(nullptr)) p->gotoDlgCtrl(first);
            return true;
        }
        if (p->handle()) p->showWindow(SW_HIDE);
        active_ = previous;
        if (direction == 0) return false;
        index += direction;
    }
}

bool PropertySheet::setActivePage(int index) {
    if (!handle()) {
        start_ = index;
        return index >= 0 && index < pageCount();
    }
    if (PropertyPage* cur = activePage(); cur && !cur->OnKillActive()) return false;
    const int from = active_;
    if (!activate(index, 0)) {
        if (PropertyPage* cur = activePage()) cur->showWindow(SW_SHOW);
        return false;
    }
    if (from >= 0 && from != index) path_.push_back(from);
    return true;
}

void PropertySheet::setWizardButtons(std::uint32_t flags) {
    buttons_ = flags;
    if (!handle()) return;
    back_.enableWindow(flags & PSWIZB_BACK);
    const bool finish = flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH);
    next_.showWindow(finish ? SW_HIDE : SW_SHOW);
    next_.enableWindow(flags & PSWIZB_NEXT);
    finish_.showWindow(finish ? SW_SHOW : SW_HIDE);
    finish_.enableWindow(flags & PSWIZB_FINISH);
}

void PropertySheet::pressButton(int which) {
    Button* b = which == PSBTN_BACK ? &back_ : which == PSBTN_NEXT ? &next_ : which == PSBTN_FINISH ? &finish_ : &cancel_;
    if (b->handle() && b->isVisible() && b->isEnabled()) b->click();
}

void PropertySheet::onNext() {
    PropertyPage* cur = activePage();
    if (!cur) return;
    const LResult r = cur->OnWizardNext();
    if (r == -1 || !handle()) return;
    const int target = r == 0 ? active_ + 1 : indexOfTemplate(r);
    if (target < 0 || target >= pageCount()) return;
    if (!cur->OnKillActive()) return;
    const int from = active_;
    if (activate(target, +1)) path_.push_back(from);
    else cur->showWindow(SW_SHOW);
}

void PropertySheet::onBack() {
    PropertyPage* cur = activePage();
    if (!cur) return;
    const LResult r = cur->OnWizardBack();
    if (r == -1 || !handle()) return;
    int target = r != 0 ? indexOfTemplate(r) : (backFollowsPath_ && !path_.empty()) ? path_.back() : active_ - 1;
    if (target < 0 || target >= pageCount()) return;
    if (!cur->OnKillActive()) return;
    if (!activate(target, -1)) {
        cur->showWindow(SW_SHOW);
        return;
    }
    // The path loses what lies beyond the page returned to.
    while (!path_.empty()) {
        const int last = path_.back();
        path_.pop_back();
        if (last == active_) break;
    }
}

void PropertySheet::onFinish() {
    PropertyPage* cur = activePage();
    if (cur && !cur->OnWizardFinish()) return;
    endDialog(ID_WIZFINISH);
}

void PropertySheet::onCancel() {
    PropertyPage* cur = activePage();
    if (cur && !cur->OnQueryCancel()) return;
    endDialog(IDCANCEL);
}

void PropertySheet::endDialog(int result) {
    ended_ = true;
    result_ = result;
    if (handle()) showWindow(SW_HIDE);
}

bool PropertySheet::PreTranslateMessage(Message& m) {
    if (!handle() || !m.window || (m.window != handle() && !m.window->isDescendantOf(handle()))) return false;
    if (m.id != WM_KEYDOWN) return false;
    if (navigateByKey(*this, m)) return true;
    Desktop& d = desktop();
    WindowHandle f = d.focus();
    const std::uint32_t code = f ? static_cast<std::uint32_t>(d.send(f, WM_GETDLGCODE, m.wParam, 0)) : 0u;
    if (code & DLGC_WANTALLKEYS) return false;
    switch (m.wParam) {
    case VK_RETURN:
        if (f && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && f->parent == handle()) {
            if (Button* b = dynamic_cast<Button*>(Window::fromHandle(f))) b->click();
            return true;
        }
        pressButton((buttons_ & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) ? PSBTN_FINISH : PSBTN_NEXT);
        return true;
    case VK_ESCAPE:
        pressButton(PSBTN_CANCEL);
        return true;
    default:
        return false;
    }
}

int PropertySheet::doModal() {
    Desktop& d = desktop();
    Window* owner = parent_ ? parent_->topLevelParent() : hostMainWindow();
    const bool ownerWasEnabled = owner && owner->isEnabled();
    WindowHandle ownerHandle = owner ? owner->handle() : nullptr;
    struct Cleanup {
        PropertySheet& sheet;
        WindowHandle owner;
        bool reenable;
        ~Cleanup() {
            if (sheet.handle()) desktop().destroyWindow(sheet.handle());
            sheet.active_ = -1;
            if (Window* o = Window::fromHandle(owner); o && reenable) o->enableWindow(true);
        }
    } cleanup{*this, ownerHandle, ownerWasEnabled};
    ended_ = false;
    path_.clear();
    if (!build(owner)) return -1;
    if (owner && ownerWasEnabled) owner->enableWindow(false);
    showWindow(SW_SHOW);
    if (!activate(std::clamp(start_, 0, std::max(0, pageCount() - 1)), +1)) return -1;
    if (!ended_) d.runModal(*this, [this] { return ended_ || !handle(); });
    return ended_ ? result_ : IDCANCEL;
}

}  // namespace host::ui
