#include "addon/velabase/ui/flax_frame.h"

namespace vela {

bool CFlaxFrm::RepleaceFrm(CWnd* dialog, int groupBoxId, int mode) {
    if (!dialog || !dialog->dlgItem(groupBoxId) || !subclassDlgItem(groupBoxId, dialog)) return false;
    dialog_ = dialog;
    mode_ = mode;
    retracted_ = false;
    fullHeight_ = rectInParent().height();
    return true;
}

int CFlaxFrm::TitleHeight() const { return host::ui::metricsOf(font()).height + 4; }

void CFlaxFrm::RetractFrm() {
    if (!retracted_) toggle();
}

void CFlaxFrm::ExpandFrm() {
    if (retracted_) toggle();
}

void CFlaxFrm::toggle() {
    if (!dialog_) return;
    const CRect box = rectInParent();
    const int change = fullHeight_ - TitleHeight();
    if (!retracted_) {
        hidden_.clear();
        for (CWnd* child : dialog_->children()) {
            // A control's own visibility: a frame folded while its dialog opens, before the dialog
            // is shown, hides its controls all the same; a control hidden on its own stays out.
            if (child == this || !(child->style() & WS_VISIBLE)) continue;
            const CRect r = child->rectInParent();
            if (r.top >= box.top + TitleHeight() && r.bottom <= box.top + fullHeight_ && r.left >= box.left && r.right <= box.right) {
                child->showWindow(SW_HIDE);
                hidden_.push_back(child);
            }
        }
        moveWindow(box.left, box.top, box.width(), TitleHeight());
        retracted_ = true;
        dialog_->sendMessage(WM_FRAME_FOLDED, static_cast<WPARAM>(id()), change);
    } else {
        moveWindow(box.left, box.top, box.width(), fullHeight_);
        retracted_ = false;
        // The dialog moves what lies below first, then the controls inside show again in place.
        dialog_->sendMessage(WM_FRAME_UNFOLDED, static_cast<WPARAM>(id()), change);
        for (CWnd* child : hidden_) child->showWindow(SW_SHOW);
        hidden_.clear();
    }
}

LRESULT CFlaxFrm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (mode_ == 1 && message == WM_NCHITTEST) {
        // A group box lets the mouse through; its title row takes it.
        const CPoint p = screenToClient(host::ui::pointFromLParam(lParam));
        if (p.y >= 0 && p.y < TitleHeight()) return HTCLIENT;
    }
    if (mode_ == 1 && message == WM_LBUTTONDOWN) {
        const CPoint p = host::ui::pointFromLParam(lParam);
        if (p.y >= 0 && p.y < TitleHeight()) {
            toggle();
            return 0;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

BOOL EnumWndMove(HWND window, LPARAM offsets) {
    CWnd* w = CWnd::fromHandle(window);
    const int* d = reinterpret_cast<const int*>(offsets);
    if (!w || !d) return TRUE;
    const CRect r = w->rectInParent();
    w->moveWindow(r.offset(d[0], d[1]), false);
    return TRUE;
}

}  // namespace vela
