#include "host/ui/static_control.h"

#include <utility>

#include "host/ui/desktop.h"
#include "host/ui/ids.h"
#include "host/ui/painter.h"

namespace host::ui {

using namespace ids;

LResult StaticBehavior::defaultProc(NativeWindow& self, const Message& m) {
    switch (m.id) {
    case WM_NCHITTEST:
        if (!(self.style & SS_NOTIFY)) return HTTRANSPARENT;
        return WindowBehavior::defaultProc(self, m);
    case WM_LBUTTONDOWN:
        if (self.style & SS_NOTIFY) notifyParentCommand(self, STN_CLICKED);
        return 0;
    case WM_LBUTTONDBLCLK:
        if (self.style & SS_NOTIFY) notifyParentCommand(self, STN_DBLCLK);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    default:
        return WindowBehavior::defaultProc(self, m);
    }
}

void StaticBehavior::paint(NativeWindow& self, Painter& p) {
    const Size s = self.clientSize();
    const Rect all{0, 0, s.cx, s.cy};
    const std::uint32_t type = self.style & SS_TYPEMASK;
    switch (type) {
    case SS_BITMAP:
        if (!bitmap.isNull()) {
            Rect dest = Rect::fromSize(0, 0, bitmap.width(), bitmap.height());
            if (self.style & SS_CENTERIMAGE) dest = dest.offset((s.cx - bitmap.width()) / 2, (s.cy - bitmap.height()) / 2);
            p.drawBitmap(dest, bitmap);
        }
        return;
    case SS_BLACKRECT: p.fillSolidRect(all, rgb(0, 0, 0)); return;
    case SS_GRAYRECT: p.fillSolidRect(all, sysColor(kColorBtnShadow)); return;
    case SS_WHITERECT: p.fillSolidRect(all, rgb(255, 255, 255)); return;
    case SS_BLACKFRAME: p.frameRect(all, Brush{rgb(0, 0, 0)}); return;
    case SS_GRAYFRAME: p.frameRect(all, Brush{sysColor(kColorBtnShadow)}); return;
    case SS_WHITEFRAME: p.frameRect(all, Brush{rgb(255, 255, 255)}); return;
    case SS_ETCHEDHORZ: p.draw3dRect({0, 0, s.cx, 2}, sysColor(kColorBtnShadow), sysColor(kColorBtnHighlight)); return;
    case SS_ETCHEDVERT: p.draw3dRect({0, 0, 2, s.cy}, sysColor(kColorBtnShadow), sysColor(kColorBtnHighlight)); return;
    case SS_ETCHEDFRAME: p.draw3dRect(all, sysColor(kColorBtnShadow), sysColor(kColorBtnHighlight)); return;
    case SS_ICON:
    case SS_OWNERDRAW: return;
    default: break;
    }
    std::uint32_t format = DT_NOPREFIX;
    if (type == SS_CENTER) format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT) format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) format |= DT_LEFT | DT_SINGLELINE;
    else format |= DT_LEFT | DT_WORDBREAK;
    if (self.style & SS_CENTERIMAGE) format |= DT_VCENTER | DT_SINGLELINE;
    if (self.style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
    p.setBkMode(TRANSPARENT);
    p.setTextColor(sysColor(self.isEnabled() ? kColorBtnText : kColorGrayText));
    Rect box = all;
    p.drawText(self.text, box, format);
}

bool Static::create(std::wstring_view text, std::uint32_t style, const Rect& rect, Window* parent, int id) {
    return Window::create(L"Static", text, style, rect, parent, id);
}

Bitmap Static::setBitmap(const Bitmap& bitmap) {
    auto* s = handle() ? handle()->behaviorAs<StaticBehavior>() : nullptr;
    if (!s) return {};
    Bitmap old = std::exchange(s->bitmap, bitmap);
    desktop().changed(handle(), Change::Content);
    invalidate();
    return old;
}

Bitmap Static::bitmap() const {
    auto* s = handle() ? handle()->behaviorAs<StaticBehavior>() : nullptr;
    return s ? s->bitmap : Bitmap{};
}

}  // namespace host::ui
