#pragma once
// Message maps: one table per class of {message, notification code, control ids, handler}, chained
// to its base class's table. One walker (Window::dispatchToMap) reads them; a class declares its map
// with UI_DECLARE_MESSAGE_MAP() and defines it between UI_BEGIN_MESSAGE_MAP(Class, Base) and
// UI_END_MESSAGE_MAP(), with entries built by the helpers below (classic_names.h spells them
// ON_BN_CLICKED, ON_WM_TIMER, ...). A handler's arguments are unpacked from the message by the
// thunk that matches its kind.

#include <cstdint>
#include <type_traits>

#include "host/ui/geometry.h"
#include "host/ui/ids.h"
#include "host/ui/message.h"

namespace host::ui {

class Window;
Window* windowFromHandle(WindowHandle handle);

using MessageThunk = bool (*)(Window& self, const Message& m, LResult& result);

struct MessageEntry {
    std::uint32_t message = 0;
    std::uint32_t code = 0;
    int idFirst = 0;
    int idLast = 0;
    MessageThunk thunk = nullptr;  // null ends a table
};

struct MessageMap {
    const MessageMap* (*base)() = nullptr;
    const MessageEntry* entries = nullptr;
};

namespace mm {

template <class T> struct MemberClass;
template <class C, class R, class... A> struct MemberClass<R (C::*)(A...)> { using type = C; };
template <auto F> using ClassOf = typename MemberClass<decltype(F)>::type;
template <auto F> ClassOf<F>& self(Window& w) { return static_cast<ClassOf<F>&>(w); }

template <auto F> bool tVoid(Window& w, const Message&, LResult&) { (self<F>(w).*F)(); return true; }
template <auto F> bool tNotify(Window& w, const Message& m, LResult& r) {
    (self<F>(w).*F)(reinterpret_cast<NotifyHeader*>(m.lParam), &r);
    return true;
}
template <auto F> bool tMessage(Window& w, const Message& m, LResult& r) { r = (self<F>(w).*F)(m.wParam, m.lParam); return true; }
template <auto F> bool tTimer(Window& w, const Message& m, LResult&) { (self<F>(w).*F)(m.wParam); return true; }
template <auto F> bool tMove(Window& w, const Message& m, LResult&) {
    const Point p = pointFromLParam(m.lParam);
    (self<F>(w).*F)(p.x, p.y);
    return true;
}
template <auto F> bool tSize(Window& w, const Message& m, LResult&) {
    const Point p = pointFromLParam(m.lParam);
    (self<F>(w).*F)(static_cast<std::uint32_t>(m.wParam), p.x, p.y);
    return true;
}
template <auto F> bool tHitTest(Window& w, const Message& m, LResult& r) { r = (self<F>(w).*F)(pointFromLParam(m.lParam)); return true; }
template <auto F> bool tMouse(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(static_cast<std::uint32_t>(m.wParam), pointFromLParam(m.lParam));
    return true;
}
template <auto F> bool tKey(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(static_cast<std::uint32_t>(m.wParam), loWord(static_cast<std::uintptr_t>(m.lParam)),
                    hiWord(static_cast<std::uintptr_t>(m.lParam)));
    return true;
}
template <auto F> bool tFocus(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(windowFromHandle(reinterpret_cast<WindowHandle>(m.wParam)));
    return true;
}
template <auto F> bool tHelp(Window& w, const Message& m, LResult& r) {
    r = (self<F>(w).*F)(reinterpret_cast<HelpInfo*>(m.lParam)) ? 1 : 0;
    return true;
}
template <auto F> bool tScroll(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(loWord(m.wParam), hiWord(m.wParam), windowFromHandle(reinterpret_cast<WindowHandle>(m.lParam)));
    return true;
}
template <auto F> bool tContextMenu(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(windowFromHandle(reinterpret_cast<WindowHandle>(m.wParam)), pointFromLParam(m.lParam));
    return true;
}
template <auto F> bool tShowWindow(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(m.wParam != 0, static_cast<std::uint32_t>(m.lParam));
    return true;
}
template <auto F> bool tActivate(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(loWord(m.wParam), windowFromHandle(reinterpret_cast<WindowHandle>(m.lParam)), hiWord(m.wParam) != 0);
    return true;
}
template <auto F> bool tCreate(Window& w, const Message& m, LResult& r) {
    r = (self<F>(w).*F)(reinterpret_cast<CreateParams*>(m.lParam));
    return true;
}
template <auto F> bool tGetDlgCode(Window& w, const Message&, LResult& r) { r = static_cast<LResult>((self<F>(w).*F)()); return true; }
template <auto F> bool tCaptureChanged(Window& w, const Message& m, LResult&) {
    (self<F>(w).*F)(windowFromHandle(reinterpret_cast<WindowHandle>(m.lParam)));
    return true;
}

using namespace ids;
constexpr std::uint32_t kReflectCommand = WM_REFLECT_BASE + WM_COMMAND;
constexpr std::uint32_t kReflectNotify = WM_REFLECT_BASE + WM_NOTIFY;

template <auto F> constexpr MessageEntry command(int id) { return {WM_COMMAND, 0, id, id, &tVoid<F>}; }
template <auto F> constexpr MessageEntry commandRange(int first, int last) { return {WM_COMMAND, 0, first, last, &tVoid<F>}; }
template <auto F> constexpr MessageEntry control(std::uint32_t code, int id) { return {WM_COMMAND, code, id, id, &tVoid<F>}; }
template <auto F> constexpr MessageEntry controlReflect(std::uint32_t code) { return {kReflectCommand, code, 0, 0, &tVoid<F>}; }
template <auto F> constexpr MessageEntry notify(std::uint32_t code, int id) { return {WM_NOTIFY, code, id, id, &tNotify<F>}; }
template <auto F> constexpr MessageEntry notifyReflect(std::uint32_t code) { return {kReflectNotify, code, 0, 0, &tNotify<F>}; }
template <auto F> constexpr MessageEntry message(std::uint32_t msg) { return {msg, 0, 0, 0, &tMessage<F>}; }
template <auto F> constexpr MessageEntry timer() { return {WM_TIMER, 0, 0, 0, &tTimer<F>}; }
template <auto F> constexpr MessageEntry move() { return {WM_MOVE, 0, 0, 0, &tMove<F>}; }
template <auto F> constexpr MessageEntry size() { return {WM_SIZE, 0, 0, 0, &tSize<F>}; }
template <auto F> constexpr MessageEntry ncHitTest() { return {WM_NCHITTEST, 0, 0, 0, &tHitTest<F>}; }
template <auto F> constexpr MessageEntry mouse(std::uint32_t msg) { return {msg, 0, 0, 0, &tMouse<F>}; }
template <auto F> constexpr MessageEntry key(std::uint32_t msg) { return {msg, 0, 0, 0, &tKey<F>}; }
template <auto F> constexpr MessageEntry focus(std::uint32_t msg) { return {msg, 0, 0, 0, &tFocus<F>}; }
template <auto F> constexpr MessageEntry plain(std::uint32_t msg) { return {msg, 0, 0, 0, &tVoid<F>}; }
template <auto F> constexpr MessageEntry helpInfo() { return {WM_HELP, 0, 0, 0, &tHelp<F>}; }
template <auto F> constexpr MessageEntry scroll(std::uint32_t msg) { return {msg, 0, 0, 0, &tScroll<F>}; }
template <auto F> constexpr MessageEntry contextMenu() { return {WM_CONTEXTMENU, 0, 0, 0, &tContextMenu<F>}; }
template <auto F> constexpr MessageEntry showWindow() { return {WM_SHOWWINDOW, 0, 0, 0, &tShowWindow<F>}; }
template <auto F> constexpr MessageEntry activate() { return {WM_ACTIVATE, 0, 0, 0, &tActivate<F>}; }
template <auto F> constexpr MessageEntry create() { return {WM_CREATE, 0, 0, 0, &tCreate<F>}; }
template <auto F> constexpr MessageEntry getDlgCode() { return {WM_GETDLGCODE, 0, 0, 0, &tGetDlgCode<F>}; }
template <auto F> constexpr MessageEntry captureChanged() { return {WM_CAPTURECHANGED, 0, 0, 0, &tCaptureChanged<F>}; }

}  // namespace mm
}  // namespace host::ui

#define UI_DECLARE_MESSAGE_MAP()                                  \
public:                                                           \
    static const ::host::ui::MessageMap* thisMessageMap();        \
    const ::host::ui::MessageMap* messageMap() const override;    \
                                                                  \
protected:

#define UI_BEGIN_MESSAGE_MAP(theClass, baseClass)                                                    \
    const ::host::ui::MessageMap* theClass::messageMap() const { return theClass::thisMessageMap(); } \
    const ::host::ui::MessageMap* theClass::thisMessageMap() {                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                  \
        using TheBaseClass = baseClass;                                                               \
        static const ::host::ui::MessageEntry entries[] = {

#define UI_END_MESSAGE_MAP()                                                              \
    ::host::ui::MessageEntry{}                                                            \
    }                                                                                     \
    ;                                                                                     \
    static const ::host::ui::MessageMap map{&TheBaseClass::thisMessageMap, entries};      \
    return &map;                                                                          \
    }
