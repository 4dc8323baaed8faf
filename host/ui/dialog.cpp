/*
 * Builds dialogs from templates and runs the dialog manager's keyboard rules. createFromTemplate
 * makes the dialog window hidden, sizes and places it in the template font's dialog units, creates
 * one control per template item, sends WM_INITDIALOG and only then shows it and sets the first
 * focus. doModal disables the owner, creates the dialog modally and lets the desktop's runModal
 * drive it until endDialog sets ended_; a scoped cleanup then destroys the window and restores the
 * owner and focus. isDialogMessage, reached through PreTranslateMessage, turns Enter, Esc and
 * navigation keys into commands or focus moves, and DialogBehavior gives the window its close,
 * paint and frame behaviour.
 */
#include "host/ui/dialog.h"

#include <cwchar>

#include "host/ui/button.h"
#include "host/ui/data_exchange.h"
#include "host/ui/desktop.h"
#include "host/ui/dialog_navigation.h"
#include "host/ui/host_windows.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"
#include "host/ui/static_control.h"

namespace host::ui {

using namespace ids;

namespace {

// Turns a resource id into text for lastError_: a number as its digits (101 gives 101), a name in
// quotes with each character above 0x7F written as '?'.
std::string describe(const ResourceId& id) {
    if (auto* n = std::get_if<int>(&id)) return std::to_string(*n);
    std::string s;
    for (wchar_t c : std::get<std::wstring>(id)) s += c < 0x80 ? static_cast<char>(c) : '?';
    return "\"" + s + "\"";
}

}  // namespace

// ---- behaviour of dialog windows

LResult DialogBehavior::defaultProc(NativeWindow& self, const Message& m) {
    Desktop& d = desktop();
    switch (m.id) {
    case WM_CLOSE: {
        // Closing a dialog is pressing its Cancel button.
        WindowHandle cancel = nullptr;
        // If several children carry IDCANCEL, the last one found is used.
        for (auto& c : self.children)
            if (c->id == IDCANCEL) cancel = c.get();
        // A disabled Cancel button makes closing do nothing; with no Cancel button at all the
        // command is still sent, with a null control.
        if (cancel && !cancel->ownEnabled()) return 0;
        d.send(&self, WM_COMMAND, makeWParam(IDCANCEL, BN_CLICKED), reinterpret_cast<LParam>(cancel));
        return 0;
    }
    default:
        return WindowBehavior::defaultProc(self, m);
    }
}

void DialogBehavior::paint(NativeWindow& self, Painter& p) {
    const Size s = self.clientSize();
    p.fillSolidRect({0, 0, s.cx, s.cy}, sysColor(kColorBtnFace));
}

Insets DialogBehavior::insets(const NativeWindow& self) const {
    Insets in = WindowBehavior::insets(self);
    // The modal frame adds a border only when neither a thick or dialog frame style nor
    // WS_EX_DLGMODALFRAME already gives one: 2 pixels per side with WS_BORDER, otherwise 3, so a
    // base inset of 1 becomes 4.
    if ((self.style & DS_MODALFRAME) && !(self.style & (WS_THICKFRAME | WS_DLGFRAME)) && !(self.exStyle & WS_EX_DLGMODALFRAME)) {
        const int extra = (self.style & WS_BORDER) ? 2 : 3;
        in.left += extra;
        in.right += extra;
        in.top += extra;
        in.bottom += extra;
    }
    return in;
}

// ---- Dialog

UI_BEGIN_MESSAGE_MAP(Dialog, Window)
mm::command<&Dialog::onIdOk>(IDOK),
mm::command<&Dialog::onIdCancel>(IDCANCEL),
mm::message<&Dialog::onInitDialogMessage>(WM_INITDIALOG),
UI_END_MESSAGE_MAP()

Dialog::Dialog(ResourceId templateId, Window* parent) : templateId_(std::move(templateId)), requestedParent_(parent) {}

Dialog::~Dialog() {
    // The window goes with the object; its handlers of this class can no longer run.
    if (handle()) {
        // The handle is detached from this object before it is destroyed, so destruction messages
        // no longer reach this object's handlers.
        WindowHandle h = unsubclassWindow();
        desktop().destroyWindow(h);
    }
}

void Dialog::setTemplate(ResourceId templateId, Window* parent) {
    templateId_ = std::move(templateId);
    requestedParent_ = parent;
}

bool Dialog::create(ResourceId templateId, Window* parent) {
    templateId_ = std::move(templateId);
    requestedParent_ = parent;
    return create(parent);
}

bool Dialog::create(Window* parent) {
    const DialogTemplate* t = findDialog(templateId_);
    if (!t) {
        lastError_ = "no dialog template " + describe(templateId_) + " in the current resources";
        return false;
    }
    return createFromTemplate(*t, parent, false);
}

bool Dialog::createIndirect(const DialogTemplate& tmpl, Window* parent) {
    // The template is copied, so template_ points at the dialog's own copy and the caller's
    // template need not outlive the dialog; doModal also prefers this copy over a lookup.
    ownTemplate_ = tmpl;
    return createFromTemplate(*ownTemplate_, parent, false);
}

bool Dialog::createFromTemplate(const DialogTemplate& tmpl, Window* parent, bool modal) {
    // A dialog object owns at most one window at a time.
    if (handle()) {
        lastError_ = "the dialog exists already";
        return false;
    }
    Desktop& d = desktop();
    template_ = &tmpl;
    modal_ = modal;
    ended_ = false;
    result_ = 0;
    const Font font = tmpl.effectiveFont();
    CreateParams p;
    p.className = L"Dialog";
    p.text = tmpl.caption;
    // The window is created hidden; it is shown only after its controls exist and WM_INITDIALOG
    // has run, and a modal dialog is always shown.
    p.style = tmpl.style & ~WS_VISIBLE;
    p.exStyle = tmpl.exStyle;
    p.parent = parent ? parent->handle() : nullptr;
    const bool visible = modal || (tmpl.style & WS_VISIBLE);
    if (!PreCreateWindow(p)) {
        lastError_ = "PreCreateWindow refused the dialog";
        return false;
    }
    const WindowClassInfo* cls = findWindowClass(p.className);
    if (!cls) {
        lastError_ = "unknown window class for the dialog";
        return false;
    }
    // Also honours a WS_VISIBLE that PreCreateWindow added.
    const bool wantVisible = visible || (p.style & WS_VISIBLE);
    p.style &= ~WS_VISIBLE;
    WindowHandle h = d.createWindow(p, *cls, this);
    h->font = font;
    // Size from the template in the font's dialog units; position relative to the parent's client
    // area (a child) or its owner's (a popup), centred with DS_CENTER.
    const Size client = tmpl.clientSize();
    const Insets in = h->insets();
    Point pos{dluToPixelsX(font, tmpl.x), dluToPixelsY(font, tmpl.y)};
    const Size size{client.cx + in.left + in.right, client.cy + in.top + in.bottom};
    // A popup's template position counts from its owner's client origin unless DS_ABSALIGN makes
    // it a screen position.
    if (!(h->isChild()) && !(p.style & DS_ABSALIGN) && h->owner) pos = pos + h->owner->clientOrigin();
    h->rect = Rect::fromSize(pos.x, pos.y, size.cx, size.cy);
    if (p.style & DS_CENTER) {
        Rect area = d.screenRect();
        if (h->isChild()) {
            const Size ps = h->parent->clientSize();
            area = {0, 0, ps.cx, ps.cy};
        } else if (h->owner && h->owner->isVisible()) {
            area = h->owner->screenRect();
        }
        // Centres within the screen, the parent's client area for a child, or a visible owner's
        // screen rect: a 300 by 200 dialog on a 1024 by 768 screen gets left 362 and top 284.
        h->rect = h->rect.movedTo(area.left + (area.width() - size.cx) / 2, area.top + (area.height() - size.cy) / 2);
    }
    // A WM_CREATE handler that answers -1 cancels creation and the window is destroyed.
    if (d.send(h, WM_CREATE, 0, reinterpret_cast<LParam>(&p)) == -1) {
        lastError_ = "the dialog refused to be created";
        destroyWindow();
        return false;
    }
    for (const DialogItemTemplate& item : tmpl.items) {
        const WindowClassInfo* itemClass = findWindowClass(item.className);
        if (!itemClass) {
            lastError_ = "unknown control class in the template";
            destroyWindow();
            return false;
        }
        CreateParams cp;
        cp.className = item.className;
        cp.text = item.text;
        // WS_CHILD is forced, so every item is a child of the dialog whatever its template style
        // says.
        cp.style = item.style | WS_CHILD;
        cp.exStyle = item.exStyle;
        cp.rect = tmpl.itemRect(item);
        cp.parent = h;
        cp.id = item.id;
        // Controls get no wrapper object here; the font is set on the handle before WM_SETFONT is
        // sent with zero arguments.
        WindowHandle c = d.createWindow(cp, *itemClass, nullptr);
        c->font = font;
        d.send(c, WM_SETFONT, 0, 0);
        if ((item.style & SS_TYPEMASK) == SS_BITMAP && c->behaviorAs<StaticBehavior>()) {
            // A picture control names its bitmap resource.
            ResourceId bid = item.text;
            // A name of the form #123 stands for the integer id 123; any other text is the
            // resource name. The text is cleared once the bitmap is loaded.
            if (!item.text.empty() && item.text[0] == L'#') bid = static_cast<int>(std::wcstol(item.text.c_str() + 1, nullptr, 10));
            c->behaviorAs<StaticBehavior>()->bitmap = loadBitmap(bid);
            c->text.clear();
        }
    }
    // Handlers run during WM_CREATE or control creation may have destroyed the dialog.
    if (!handle()) return false;
    Window* first = nextDlgTabItem(nullptr);
    // wParam is the first tab-stop control; a nonzero answer (OnInitDialog's true by default) asks
    // for the focus on the first tab item, looked up again afterwards because the handler may have
    // changed the controls.
    const LResult focusDefault = d.send(h, WM_INITDIALOG, reinterpret_cast<WParam>(first ? first->handle() : nullptr), 0);
    if (!handle()) return false;
    // A dialog ended inside OnInitDialog is never shown.
    if (wantVisible && !ended_) showWindow(SW_SHOW);
    if (focusDefault && !ended_ && handle()) {
        if (Window* f = nextDlgTabItem(nullptr)) gotoDlgCtrl(f);
    }
    return handle() != nullptr;
}

int Dialog::doModal() {
    Desktop& d = desktop();
    const DialogTemplate* t = ownTemplate_ ? &*ownTemplate_ : findDialog(templateId_);
    if (!t) {
        lastError_ = "no dialog template " + describe(templateId_) + " in the current resources";
        return -1;
    }
    // The owner is the parent's top-level window (the host's main window when there is none); it is
    // disabled while the dialog runs.
    Window* owner = requestedParent_ ? requestedParent_->topLevelParent() : hostMainWindow();
    if (!owner) owner = hostMainWindow();
    const bool ownerWasEnabled = owner && owner->isEnabled();
    WindowHandle ownerHandle = owner ? owner->handle() : nullptr;
    WindowHandle previousFocus = d.focus();
    // Cleanup runs on every way out, including the -1 returns and an UndrivenModalError from
    // runModal: it destroys the window, clears modal_, re-enables the owner only if it was enabled
    // before, and gives the focus back to the window that had it, or to the owner when that window
    // is gone.
    struct Cleanup {
        Dialog& dlg;
        WindowHandle owner;
        bool reenable;
        WindowHandle focus;
        ~Cleanup() {
            Desktop& dd = desktop();
            if (dlg.handle()) {
                WindowHandle h = dlg.handle();
                dd.destroyWindow(h);
            }
            dlg.modal_ = false;
            Window* o = Window::fromHandle(owner);
            if (o && reenable) o->enableWindow(true);
            if (dd.isAlive(focus)) dd.setFocus(focus);
            else if (o && o->isVisible()) dd.setFocus(owner);
        }
    } cleanup{*this, ownerHandle, ownerWasEnabled, previousFocus};
    // The owner is disabled before creation so it is already locked while the dialog initialises;
    // Cleanup undoes this.
    if (owner && ownerWasEnabled) owner->enableWindow(false);
    if (!createFromTemplate(*t, owner, true)) return -1;
    // A dialog that ended during WM_INITDIALOG skips the loop. The loop also stops when the window
    // vanishes without endDialog, and the result is then IDABORT.
    if (!ended_) d.runModal(*this, [this] { return ended_ || !handle(); });
    return ended_ ? result_ : IDABORT;
}

void Dialog::endDialog(int result) {
    ended_ = true;
    result_ = result;
    // Ending only hides the window; a modal dialog's window is destroyed by doModal's cleanup, and
    // a modeless one stays hidden until destroyed.
    if (handle()) showWindow(SW_HIDE);
}

bool Dialog::updateData(bool saveAndValidate) {
    if (!handle()) return false;
    DataExchange dx(*this, saveAndValidate);
    try {
        // A DataExchangeFailure rolls back and answers false; any other exception rolls back too
        // and is rethrown.
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure&) {
        dx.rollback();
        return false;
    } catch (...) {
        dx.rollback();
        throw;
    }
    return true;
}

bool Dialog::OnInitDialog() {
    // Fills the controls from the members; its result is ignored, so init still asks for the
    // default focus.
    updateData(false);
    return true;
}

void Dialog::OnOK() {
    // A failed validation leaves the dialog open.
    if (!updateData(true)) return;
    endDialog(IDOK);
}

void Dialog::OnCancel() { endDialog(IDCANCEL); }

void Dialog::DoDataExchange(DataExchange*) {}

bool Dialog::PreTranslateMessage(Message& m) { return isDialogMessage(m); }

bool Dialog::isDialogMessage(Message& m) {
    // Only messages aimed at the dialog or one of its descendants are considered.
    if (!handle() || !m.window || (m.window != handle() && !m.window->isDescendantOf(handle()))) return false;
    // A dialog inside another leaves the keys to the dialog it belongs to.
    if (handle()->isChild()) return false;
    Desktop& d = desktop();
    WindowHandle f = d.focus();
    // A focus outside the dialog counts as no focus, and dlgCode then answers 0.
    if (f && f != handle() && !f->isDescendantOf(handle())) f = nullptr;
    const auto dlgCode = [&](WParam key) { return f ? static_cast<std::uint32_t>(d.send(f, WM_GETDLGCODE, key, 0)) : 0u; };
    if (m.id == WM_KEYDOWN) {
        // Tab and arrow navigation is tried before Enter and Esc.
        if (navigateByKey(*this, m)) return true;
        switch (m.wParam) {
        case VK_RETURN: {
            const std::uint32_t code = dlgCode(m.wParam);
            if (code & DLGC_WANTALLKEYS) return false;
            // A focused push button clicks itself; otherwise Enter clicks the default button id.
            if (f && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
                d.send(handle(), WM_COMMAND, makeWParam(static_cast<unsigned>(f->id), BN_CLICKED), reinterpret_cast<LParam>(f));
                return true;
            }
            const int def = defId();
            Window* button = dlgItem(def);
            // A hidden or disabled default button swallows Enter without a command; when no
            // control has that id the command is still sent, with a null control.
            if (button && (!button->isVisible() || !button->isEnabled())) return true;
            sendMessage(WM_COMMAND, makeWParam(static_cast<unsigned>(def), BN_CLICKED),
                        reinterpret_cast<LParam>(button ? button->handle() : nullptr));
            return true;
        }
        case VK_ESCAPE: {
            if (dlgCode(m.wParam) & DLGC_WANTALLKEYS) return false;
            Window* cancel = dlgItem(IDCANCEL);
            // A disabled Cancel swallows Esc; a missing one still sends IDCANCEL with a null
            // control.
            if (cancel && !cancel->isEnabled()) return true;
            sendMessage(WM_COMMAND, makeWParam(IDCANCEL, BN_CLICKED), reinterpret_cast<LParam>(cancel ? cancel->handle() : nullptr));
            return true;
        }
        default:
            return false;
        }
    }
    // translate posts characters for Enter, Esc and Tab, which the key down already handled, so
    // those characters are eaten unless the focused control wants all keys.
    if (m.id == WM_CHAR && (m.wParam == L'\r' || m.wParam == 0x1B || m.wParam == L'\t'))
        return !(dlgCode(m.wParam) & DLGC_WANTALLKEYS);
    return false;
}

// ---- items

void Dialog::checkRadioButton(int firstId, int lastId, int checkId) {
    // Every Button child whose id lies in the range is set, whatever its button style; children
    // outside the range are untouched.
    for (Window* c : children())
        if (auto* b = dynamic_cast<Button*>(c); b && c->id() >= firstId && c->id() <= lastId)
            b->setCheck(c->id() == checkId ? BST_CHECKED : BST_UNCHECKED);
}

int Dialog::checkedRadioButton(int firstId, int lastId) const {
    for (Window* c : children())
        if (auto* b = dynamic_cast<Button*>(c); b && c->id() >= firstId && c->id() <= lastId && b->check() == BST_CHECKED)
            return c->id();
    // 0 when no button in the range is checked.
    return 0;
}

void Dialog::checkDlgButton(int id, int state) {
    if (auto* b = dlgItemAs<Button>(id)) b->setCheck(state);
}

int Dialog::isDlgButtonChecked(int id) const {
    auto* b = dlgItemAs<Button>(id);
    return b ? b->check() : 0;
}

void Dialog::setDlgItemText(int id, std::wstring_view text) {
    if (Window* w = dlgItem(id)) w->setText(text);
}

std::wstring Dialog::dlgItemText(int id) const {
    Window* w = dlgItem(id);
    return w ? w->text() : std::wstring();
}

void Dialog::setDlgItemInt(int id, int value, bool isSigned) {
    setDlgItemText(id, isSigned ? std::to_wstring(value) : std::to_wstring(static_cast<unsigned>(value)));
}

int Dialog::dlgItemInt(int id, bool* ok, bool isSigned) const {
    const std::wstring t = dlgItemText(id);
    wchar_t* end = nullptr;
    const long long v = std::wcstoll(t.c_str(), &end, 10);
    // At least one digit must be read; trailing text is ignored and negatives fail when unsigned:
    // 42abc gives 42 and true, an empty text gives 0 and false.
    const bool good = end != t.c_str() && (isSigned || v >= 0);
    if (ok) *ok = good;
    return good ? static_cast<int>(v) : 0;
}

void Dialog::gotoDlgCtrl(Window* control) {
    if (control) focusDlgControl(*control);
}

int Dialog::defId() const {
    for (Window* c : children())
        if (dynamic_cast<Button*>(c) && (c->style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return c->id();
    return IDOK;
}

void Dialog::setDefId(int id) {
    for (Window* c : children())
        if (auto* b = dynamic_cast<Button*>(c)) {
            const std::uint32_t type = c->style() & BS_TYPEMASK;
            // Other default buttons become plain push buttons; the named one is promoted only if
            // it is a plain push button, so naming any other control leaves no default button.
            if (type == BS_DEFPUSHBUTTON && c->id() != id) b->setButtonStyle(BS_PUSHBUTTON);
            if (type == BS_PUSHBUTTON && c->id() == id) b->setButtonStyle(BS_DEFPUSHBUTTON);
        }
}

Rect Dialog::mapDialogRect(const Rect& dlu) const {
    // Uses the template's font while the dialog was made from a template, otherwise the window's
    // font.
    return host::ui::mapDialogRect(template_ ? template_->effectiveFont() : font(), dlu);
}

}  // namespace host::ui
