#include "host/ui/up_down.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <utility>

#include "host/ui/desktop.h"
#include "host/ui/edit.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"

namespace host::ui {

using namespace ids;

UpDownBehavior::~UpDownBehavior() { releaseBuddy(); }

void UpDownBehavior::releaseBuddy() {
    if (buddy && desktop().isAlive(buddy)) std::erase(buddy->hooks, this);
    buddy = nullptr;
}

void UpDownBehavior::created(NativeWindow& self) {
    self_ = &self;
    // The classic control starts with range 100 (bottom) .. 0 (top).
    lower = 100;
    upper = 0;
    pos = 0;
    if ((self.style & UDS_AUTOBUDDY) && self.parent) {
        NativeWindow* previous = nullptr;
        for (auto& c : self.parent->children) {
            if (c.get() == &self) break;
            previous = c.get();
        }
        attachBuddy(self, previous);
    }
}

void UpDownBehavior::attachBuddy(NativeWindow& self, NativeWindow* b) {
    releaseBuddy();
    buddy = b;
    if (!buddy) return;
    buddy->hooks.insert(buddy->hooks.begin(), this);
    if (!(self.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) return;
    // The spin sits against the buddy's edge and the buddy gives up that width.
    const int w = self.rect.width() > 0 ? self.rect.width() : 16;
    Rect br = buddy->rect;
    if (self.style & UDS_ALIGNRIGHT) {
        br.right -= w;
        self.rect = {br.right, br.top, br.right + w, br.bottom};
    } else {
        self.rect = {br.left, br.top, br.left + w, br.bottom};
        br.left += w;
    }
    buddy->rect = br;
    desktop().changed(buddy, Change::Geometry);
    desktop().changed(&self, Change::Geometry);
}

void UpDownBehavior::showInBuddy(NativeWindow& self) {
    if (!buddy || !(self.style & UDS_SETBUDDYINT) || !desktop().isAlive(buddy)) return;
    std::wstring text = base == 16 ? L"0x" : L"";
    wchar_t buf[32];
    std::swprintf(buf, 32, base == 16 ? L"%X" : L"%d", pos);
    text += buf;
    if (base == 10 && !(self.style & UDS_NOTHOUSANDS) && std::abs(pos) >= 1000) {
        std::wstring digits = std::to_wstring(std::abs(pos));
        std::wstring grouped;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (i && (digits.size() - i) % 3 == 0) grouped += L',';
            grouped += digits[i];
        }
        text = (pos < 0 ? L"-" : L"") + grouped;
    }
    desktop().send(buddy, WM_SETTEXT, 0, reinterpret_cast<LParam>(text.c_str()));
}

std::optional<int> UpDownBehavior::buddyValue(const NativeWindow& self) const {
    if (!buddy || !(self.style & UDS_SETBUDDYINT) || !desktop().isAlive(buddy)) return std::nullopt;
    std::wstring t;
    for (wchar_t c : buddy->text)
        if (c != L',') t += c;
    wchar_t* end = nullptr;
    const long v = std::wcstol(t.c_str(), &end, base == 16 ? 16 : 10);
    if (end == t.c_str() || *end != 0) return std::nullopt;
    const int lo = std::min(lower, upper), hi = std::max(lower, upper);
    if (v < lo || v > hi) return std::nullopt;
    return static_cast<int>(v);
}

void UpDownBehavior::step(NativeWindow& self, int steps) {
    Desktop& d = desktop();
    // As the classic control does, a step starts from the number the user typed into the buddy.
    if (const auto typed = buddyValue(self)) pos = *typed;
    UpDownNotify n;
    n.pos = pos;
    // The up arrow moves toward upper, whichever way the range runs.
    n.delta = lower <= upper ? steps : -steps;
    if (notifyParent(self, n.hdr, UDN_DELTAPOS) != 0 || !d.isAlive(&self)) return;
    const int lo = std::min(lower, upper), hi = std::max(lower, upper);
    int next = pos + n.delta;
    if (next > hi) next = (self.style & UDS_WRAP) ? lo + (next - hi - 1) : hi;
    if (next < lo) next = (self.style & UDS_WRAP) ? hi - (lo - next - 1) : lo;
    if (next == pos) return;
    pos = next;
    d.changed(&self, Change::Content);
    showInBuddy(self);
    if (self.parent && d.isAlive(&self))
        d.send(self.parent, (self.style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL, makeWParam(SB_THUMBPOSITION, static_cast<unsigned>(pos)),
               reinterpret_cast<LParam>(&self));
}

LResult UpDownBehavior::defaultProc(NativeWindow& self, const Message& m) {
    switch (m.id) {
    case WM_LBUTTONDOWN: {
        // Upper half (or right half when horizontal) is the up arrow.
        const Point p = pointFromLParam(m.lParam);
        const Size s = self.clientSize();
        const bool up = (self.style & UDS_HORZ) ? p.x >= s.cx / 2 : p.y < s.cy / 2;
        Desktop& d = desktop();
        if (buddy && d.isAlive(buddy) && buddy->behaviorAs<EditBehavior>()) {
            d.setFocus(buddy);
            if (!d.isAlive(&self)) return 0;
        }
        step(self, up ? 1 : -1);
        return 0;
    }
    case WM_NCDESTROY:
        releaseBuddy();
        return WindowBehavior::defaultProc(self, m);
    default: return WindowBehavior::defaultProc(self, m);
    }
}

bool UpDownBehavior::hookMessage(NativeWindow&, const Message& m, LResult& result) {
    if (m.id != WM_KEYDOWN || (m.wParam != VK_UP && m.wParam != VK_DOWN)) return false;
    if (!self_ || !(self_->style & UDS_ARROWKEYS) || !desktop().isAlive(self_)) return false;
    step(*self_, m.wParam == VK_UP ? 1 : -1);
    result = 0;
    return true;
}

void UpDownBehavior::paint(NativeWindow& self, Painter& p) {
    const Size s = self.clientSize();
    p.fillSolidRect({0, 0, s.cx, s.cy}, sysColor(kColorBtnFace));
    p.draw3dRect({0, 0, s.cx, s.cy / 2}, sysColor(kColorBtnHighlight), sysColor(kColorBtnShadow));
    p.draw3dRect({0, s.cy / 2, s.cx, s.cy}, sysColor(kColorBtnHighlight), sysColor(kColorBtnShadow));
}

UpDownBehavior* UpDown::state() const { return handle() ? handle()->behaviorAs<UpDownBehavior>() : nullptr; }

bool UpDown::create(std::uint32_t style, const Rect& rect, Window* parent, int id) {
    return Window::create(L"UpDown", L"", style, rect, parent, id);
}

Window* UpDown::setBuddy(Window* b) {
    auto* s = state();
    if (!s) return nullptr;
    Window* old = Window::fromHandle(s->buddy);
    s->attachBuddy(*handle(), b ? b->handle() : nullptr);
    return old;
}

Window* UpDown::buddy() const { return state() ? Window::fromHandle(state()->buddy) : nullptr; }

void UpDown::setRange(int lower, int upper) {
    if (auto* s = state()) {
        s->lower = lower;
        s->upper = upper;
        const int lo = std::min(lower, upper), hi = std::max(lower, upper);
        s->pos = std::clamp(s->pos, lo, hi);
        desktop().changed(handle(), Change::Content);
    }
}

std::pair<int, int> UpDown::range() const { return state() ? std::pair{state()->lower, state()->upper} : std::pair{0, 0}; }

int UpDown::setPos(int p) {
    auto* s = state();
    if (!s) return 0;
    const int lo = std::min(s->lower, s->upper), hi = std::max(s->lower, s->upper);
    const int old = s->pos;
    s->pos = std::clamp(p, lo, hi);
    desktop().changed(handle(), Change::Content);
    s->showInBuddy(*handle());
    return old;
}

int UpDown::pos() const {
    auto* s = state();
    if (!s) return 0;
    return s->buddyValue(*handle()).value_or(s->pos);
}

int UpDown::setBase(int b) {
    auto* s = state();
    if (!s || (b != 10 && b != 16)) return 0;
    return std::exchange(s->base, b);
}

}  // namespace host::ui
