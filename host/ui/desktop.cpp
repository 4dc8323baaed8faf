#include "host/ui/desktop.h"

#include <algorithm>

#include "host/db/documents.h"
#include "host/ui/ids.h"
#include "host/ui/menu.h"
#include "host/ui/services.h"
#include "host/ui/window.h"

namespace host::ui {

using namespace ids;

namespace {

bool isMouseMessage(std::uint32_t id) { return id >= WM_MOUSEMOVE && id <= WM_MOUSEWHEEL; }

std::string narrow(std::wstring_view w) {
    std::string s;
    for (wchar_t c : w) s += (c < 0x80) ? static_cast<char>(c) : '?';
    return s;
}

constexpr Rect kDefaultScreen{0, 0, 1920, 1080};
constexpr Rect kDefaultMainWindow{0, 0, 1920, 1040};
constexpr Rect kDefaultDrawingView{0, 60, 1920, 900};  // in the main window's client area
constexpr Rect kDefaultCommandLine{0, 900, 1920, 1040};

}  // namespace

// Holds freeing of destroyed windows until the outermost dispatch is over.
class DispatchScope {
public:
    explicit DispatchScope(Desktop& d) : d_(d) { ++d_.depth_; }
    ~DispatchScope() {
        if (--d_.depth_ == 0) d_.releaseDead();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    Desktop& d_;
};

Desktop& desktop() {
    static Desktop* d = [] {
        auto* instance = new Desktop;  // lives to the end of the process: windows may outlive statics
        instance->reset();
        return instance;
    }();
    return *d;
}

Desktop::Desktop() : screen_(kDefaultScreen), services_(std::make_unique<Services>()) {}

Desktop::~Desktop() = default;

void Desktop::reset() {
    modalDriver_ = nullptr;
    nextModal_.clear();
    views_.clear();
    posted_.clear();
    timers_.clear();
    clearWindows();
    posted_.clear();
    timers_.clear();
    now_ = 0;
    cursor_ = {};
    heldKeys_.clear();
    capture_ = focus_ = active_ = nullptr;
    screen_ = kDefaultScreen;
    commandLineHook_ = nullptr;
    live_recording_.clear();
    services_->reset();
    resetMenus();
    appTitle_ = L"RoadDesignUI";
    createHostWindows();
}

void Desktop::clearWindows() {
    {
        DispatchScope hold(*this);
        while (!topLevels_.empty()) {
            NativeWindow* w = topLevels_.back().get();
            destroyWindow(w);
            if (!topLevels_.empty() && topLevels_.back().get() == w) {
                dead_.push_back(std::move(topLevels_.back()));
                topLevels_.pop_back();
            }
        }
    }
    releaseDead();
    mainFrame_ = drawingView_ = commandLine_ = nullptr;
}

void Desktop::createHostWindows() {
    CreateParams frame;
    frame.className = L"HostFrame";
    frame.style = WS_POPUP | WS_VISIBLE;
    frame.rect = kDefaultMainWindow;
    mainFrame_ = createWindow(frame, *findWindowClass(frame.className), nullptr);
    CreateParams view;
    view.className = L"DrawingView";
    view.style = WS_CHILD | WS_VISIBLE;
    view.rect = kDefaultDrawingView;
    view.parent = mainFrame_;
    view.id = 0xE900;
    drawingView_ = createWindow(view, *findWindowClass(view.className), nullptr);
    CreateParams line;
    line.className = L"HostCommandLine";
    line.style = WS_CHILD | WS_VISIBLE;
    line.rect = kDefaultCommandLine;
    line.parent = mainFrame_;
    line.id = 0xE901;
    commandLine_ = createWindow(line, *findWindowClass(line.className), nullptr);
}

// ---- windows

WindowHandle Desktop::createWindow(const CreateParams& p, const WindowClassInfo& cls, Window* wrapper) {
    auto owned = std::make_unique<NativeWindow>();
    NativeWindow* w = owned.get();
    w->cls = &cls;
    w->serial = nextSerial_++;
    w->id = p.id;
    w->style = p.style;
    w->exStyle = p.exStyle;
    w->rect = p.rect;
    w->text = p.text;
    w->behavior = cls.makeBehavior ? cls.makeBehavior() : std::make_unique<WindowBehavior>();
    NativeWindow* parent = isAlive(p.parent) ? p.parent : nullptr;
    if ((p.style & WS_CHILD) && parent) {
        w->parent = parent;
        parent->children.push_back(std::move(owned));
    } else {
        w->style &= ~WS_CHILD;
        w->owner = parent ? parent->topLevel() : nullptr;
        topLevels_.push_back(std::move(owned));
    }
    live_.insert(w);
    w->ownWrapper = cls.makeWrapper ? cls.makeWrapper() : std::make_unique<Window>();
    w->ownWrapper->hwnd_ = w;
    w->wrapper = w->ownWrapper.get();
    if (wrapper) wrapper->attach(w);
    w->behavior->created(*w);
    for (ViewObserver* v : std::vector(views_)) v->windowCreated(w);
    return w;
}

void Desktop::destroyWindow(WindowHandle w) {
    if (!isAlive(w) || w->destroyed) return;
    DispatchScope hold(*this);
    w->destroyed = true;
    // Owned windows go first, then the window is told, then its children.
    for (const auto& t : std::vector<NativeWindow*>([&] {
             std::vector<NativeWindow*> owned;
             for (auto& tl : topLevels_)
                 if (tl->owner == w) owned.push_back(tl.get());
             return owned;
         }()))
        destroyWindow(t);
    send(w, WM_DESTROY);
    std::vector<NativeWindow*> kids;
    for (auto& c : w->children) kids.push_back(c.get());
    for (NativeWindow* c : kids) destroyWindow(c);
    std::erase_if(timers_, [&](const Timer& t) { return t.window == w; });
    if (focus_ && (focus_ == w || focus_->isDescendantOf(w))) focus_ = nullptr;
    if (capture_ && (capture_ == w || capture_->isDescendantOf(w))) capture_ = nullptr;
    if (active_ == w) active_ = nullptr;
    send(w, WM_NCDESTROY);
    Window* attached = (w->wrapper && w->wrapper != w->ownWrapper.get()) ? w->wrapper : nullptr;
    if (attached) attached->detach();
    if (w->ownWrapper) w->ownWrapper->hwnd_ = nullptr;
    w->wrapper = nullptr;
    live_.erase(w);
    for (ViewObserver* v : std::vector(views_)) v->windowDestroyed(w);
    auto& siblings = w->parent ? w->parent->children : topLevels_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == w; });
    if (it != siblings.end()) {
        dead_.push_back(std::move(*it));
        siblings.erase(it);
    }
    if (attached) attached->PostNcDestroy();
}

void Desktop::releaseDead() {
    while (!dead_.empty()) {
        auto batch = std::move(dead_);
        dead_.clear();
        batch.clear();
    }
}

std::vector<WindowHandle> Desktop::topLevelWindows() const {
    std::vector<WindowHandle> out;
    for (auto& t : topLevels_)
        if (!t->destroyed) out.push_back(t.get());
    return out;
}

bool Desktop::restack(WindowHandle w, ZPlace place, WindowHandle insertAfter) {
    if (!isAlive(w) || w->destroyed) return false;
    // A parent's children run from the top of the z-order down; top-level windows from the bottom up.
    auto& siblings = w->parent ? w->parent->children : topLevels_;
    const bool topFirst = w->parent != nullptr;
    const auto find = [&](WindowHandle x) {
        return std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == x; });
    };
    if (place == ZPlace::After) {
        if (insertAfter == w) return true;
        if (!isAlive(insertAfter) || insertAfter->parent != w->parent || find(insertAfter) == siblings.end()) return false;
    }
    auto it = find(w);
    if (it == siblings.end()) return false;
    const auto was = it - siblings.begin();
    std::unique_ptr<NativeWindow> moving = std::move(*it);
    siblings.erase(it);
    std::ptrdiff_t at = 0;
    switch (place) {
    case ZPlace::Top: at = topFirst ? 0 : std::ssize(siblings); break;
    case ZPlace::Bottom: at = topFirst ? std::ssize(siblings) : 0; break;
    case ZPlace::After: at = (find(insertAfter) - siblings.begin()) + (topFirst ? 1 : 0); break;
    }
    siblings.insert(siblings.begin() + at, std::move(moving));
    if (at != was) changed(w, Change::ZOrder);
    return true;
}

WindowHandle Desktop::childFromPoint(WindowHandle parent, Point screen) {
    for (auto& c : parent->children) {
        NativeWindow* w = c.get();
        if (w->destroyed || !w->ownVisible() || !w->screenRect().contains(screen)) continue;
        if (!w->ownEnabled()) return parent;
        const LResult hit = send(w, WM_NCHITTEST, 0, lParamFromPoint(screen));
        if (hit == HTTRANSPARENT) continue;
        return childFromPoint(w, screen);
    }
    return parent;
}

WindowHandle Desktop::windowFromPoint(Point screen) {
    std::vector<NativeWindow*> order;
    if (active_ && !active_->destroyed) order.push_back(active_);
    for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it)
        if (it->get() != active_) order.push_back(it->get());
    for (NativeWindow* t : order)
        if (!t->destroyed && t->ownVisible() && t->screenRect().contains(screen)) return childFromPoint(t, screen);
    return nullptr;
}

// ---- messages

LResult Desktop::send(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) {
    if (!isAlive(w)) return 0;
    DispatchScope scope(*this);
    stack_.push_back(Message{w, message, wParam, lParam});
    struct Pop {
        std::vector<Message>& s;
        ~Pop() { s.pop_back(); }
    } pop{stack_};
    if (!w->hooks.empty()) {
        const Message m{w, message, wParam, lParam};
        LResult result = 0;
        for (MessageHook* hook : std::vector(w->hooks))
            if (hook->hookMessage(*w, m, result)) return result;
        if (!isAlive(w)) return 0;
    }
    Window* target = w->wrapper ? w->wrapper : w->ownWrapper.get();
    if (target) return target->WindowProc(message, wParam, lParam);
    return w->behavior ? w->behavior->defaultProc(*w, Message{w, message, wParam, lParam}) : 0;
}

void Desktop::post(WindowHandle w, std::uint32_t message, WParam wParam, LParam lParam) {
    if (isAlive(w)) posted_.push_back(Message{w, message, wParam, lParam});
}

void Desktop::processPosted() {
    DispatchScope hold(*this);
    while (!posted_.empty()) {
        Message m = posted_.front();
        posted_.pop_front();
        if (!isAlive(m.window)) continue;
        if (!preTranslate(m)) {
            translate(m);
            dispatch(m);
        }
    }
}

void Desktop::input(Message m) {
    if (!isAlive(m.window)) return;
    DispatchScope hold(*this);
    if (isMouseMessage(m.id) && capture_ && capture_ != m.window && m.id != WM_MOUSEWHEEL) {
        const Point screenPt = pointFromLParam(m.lParam) + m.window->clientOrigin();
        m.lParam = lParamFromPoint(screenPt - capture_->clientOrigin());
        m.window = capture_;
    }
    if (!preTranslate(m)) {
        translate(m);
        if (isAlive(m.window)) dispatch(m);
    }
    processPosted();
}

bool Desktop::preTranslate(Message& m) {
    DispatchScope hold(*this);
    for (NativeWindow* w = m.window; w;) {
        if (!isAlive(w) || !isAlive(m.window)) return true;
        Window* object = w->wrapper ? w->wrapper : w->ownWrapper.get();
        if (object && object->PreTranslateMessage(m)) return true;
        if (!isAlive(w)) return true;
        w = w->isChild() ? w->parent : nullptr;
    }
    return false;
}

void Desktop::translate(const Message& m) {
    if (m.id != WM_KEYDOWN) return;
    wchar_t ch = 0;
    const auto vk = static_cast<std::uint32_t>(m.wParam);
    switch (vk) {
    case VK_RETURN: ch = L'\r'; break;
    case VK_ESCAPE: ch = 0x1B; break;
    case VK_TAB: ch = L'\t'; break;
    case VK_BACK: ch = L'\b'; break;
    case VK_SPACE: ch = L' '; break;
    default:
        if (vk >= '0' && vk <= '9') ch = static_cast<wchar_t>(vk);
        else if (vk >= 'A' && vk <= 'Z') ch = static_cast<wchar_t>(vk - 'A' + 'a');
    }
    if (ch) post(m.window, WM_CHAR, ch, m.lParam);
}

// ---- time and timers

void Desktop::advanceTime(std::uint64_t ms) {
    const std::uint64_t target = now_ + ms;
    for (;;) {
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->due <= target && (next == timers_.end() || it->due < next->due || (it->due == next->due && it->order < next->order)))
                next = it;
        if (next == timers_.end()) break;
        now_ = std::max(now_, next->due);
        next->due += next->period;
        const WindowHandle w = next->window;
        const std::uintptr_t id = next->id;
        input(Message{w, WM_TIMER, id, 0});
    }
    now_ = target;
}

void Desktop::setTimer(WindowHandle w, std::uintptr_t id, unsigned elapseMs) {
    if (!isAlive(w)) return;
    // As on the classic desktop, periods below 10 ms are 10 ms.
    const unsigned period = std::max(elapseMs, 10u);
    for (Timer& t : timers_)
        if (t.window == w && t.id == id) {
            t.period = period;
            t.due = now_ + period;
            return;
        }
    timers_.push_back(Timer{w, id, period, now_ + period, timerOrder_++});
}

bool Desktop::killTimer(WindowHandle w, std::uintptr_t id) {
    return std::erase_if(timers_, [&](const Timer& t) { return t.window == w && t.id == id; }) > 0;
}

bool Desktop::hasTimer(WindowHandle w, std::uintptr_t id) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.window == w && t.id == id; });
}

// ---- capture and focus

WindowHandle Desktop::setCapture(WindowHandle w) {
    WindowHandle old = capture_;
    capture_ = isAlive(w) ? w : nullptr;
    if (old && old != capture_ && isAlive(old)) send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LParam>(capture_));
    return old;
}

void Desktop::releaseCapture() {
    WindowHandle old = capture_;
    capture_ = nullptr;
    if (old && isAlive(old)) send(old, WM_CAPTURECHANGED, 0, 0);
}

WindowHandle Desktop::setFocus(WindowHandle w) {
    if (w && !isAlive(w)) return nullptr;
    WindowHandle old = focus_;
    if (w == old) return old;
    DispatchScope hold(*this);
    focus_ = w;
    if (old && isAlive(old)) send(old, WM_KILLFOCUS, reinterpret_cast<WParam>(w), 0);
    if (focus_ != w) return old;  // the window losing it moved the focus elsewhere
    if (w) {
        NativeWindow* top = w->topLevel();
        if (top != active_) {
            WindowHandle was = active_;
            active_ = top;
            if (was && isAlive(was)) send(was, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LParam>(top));
            if (isAlive(top)) send(top, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LParam>(isAlive(was) ? was : nullptr));
        }
        if (focus_ == w && isAlive(w)) send(w, WM_SETFOCUS, reinterpret_cast<WParam>(isAlive(old) ? old : nullptr), 0);
    }
    if (isAlive(w)) changed(w, Change::Focus);
    return isAlive(old) ? old : nullptr;
}

// ---- host windows

void Desktop::setMainWindowRect(const Rect& rect) {
    if (Window* w = Window::fromHandle(mainFrame_)) w->moveWindow(rect);
}

WindowHandle Desktop::drawingView() const {
    if (!isAlive(drawingView_)) return nullptr;
    return host::acDocManagerPtr()->current() ? drawingView_ : nullptr;
}

void Desktop::setDrawingViewRect(const Rect& screenRect) {
    if (!isAlive(drawingView_) || !isAlive(mainFrame_)) return;
    const Point o = mainFrame_->clientOrigin();
    if (Window* w = Window::fromHandle(drawingView_)) w->moveWindow(screenRect.offset(-o.x, -o.y));
}

// ---- modal windows

void Desktop::runModal(Window& window, const std::function<bool()>& ended) {
    DispatchScope hold(*this);
    ++modalDepth_;
    WindowHandle h = window.handle();
    struct Leave {
        Desktop& d;
        WindowHandle h;
        ~Leave() {
            --d.modalDepth_;
            for (ViewObserver* v : std::vector(d.views_)) v->modalEnded(h);
        }
    } leave{*this, h};
    for (ViewObserver* v : std::vector(views_)) v->modalStarted(h);
    processPosted();
    if (ended()) return;
    ModalDriver driver;
    if (!nextModal_.empty()) {
        driver = std::move(nextModal_.front());
        nextModal_.pop_front();
    } else {
        driver = modalDriver_;
    }
    std::string name(1, '"');  // appended piecewise: GCC 12 misreports a concatenation here at -O3
    name += narrow(window.text());
    name += '"';
    if (!driver) throw UndrivenModalError("modal window " + name + " opened with nobody to drive it");
    driver(window);
    processPosted();
    if (!ended()) throw UndrivenModalError("the driver of modal window " + name + " returned without ending it");
}

// ---- painting

void Desktop::paintTree(WindowHandle w, Surface& surface, Point origin, Rect clip) {
    if (!isAlive(w)) return;
    DispatchScope hold(*this);
    paintStack_.push_back(PaintFrame{w, PaintTarget{&surface, origin, clip}});
    struct Pop {
        std::vector<PaintFrame>& s;
        ~Pop() { s.pop_back(); }
    };
    {
        Pop pop{paintStack_};
        surface.beginWindow(w, origin);
        surface.setClip(clip);
        send(w, WM_PAINT);
    }
    if (!isAlive(w)) return;
    w->needsPaint = false;
    std::vector<NativeWindow*> kids;
    for (auto& c : w->children) kids.push_back(c.get());
    for (NativeWindow* c : kids) {
        if (!isAlive(c) || !c->ownVisible()) continue;
        const Insets in = c->insets();
        const Point childOrigin = origin + Point{c->rect.left + in.left, c->rect.top + in.top};
        const Size cs = c->clientSize();
        const Rect childClip = clip.intersect(Rect::fromSize(childOrigin.x, childOrigin.y, cs.cx, cs.cy));
        if (childClip.isEmpty()) continue;
        paintTree(c, surface, childOrigin, childClip);
    }
}

void Desktop::paintInto(WindowHandle w, Surface& surface, Point origin) {
    if (!isAlive(w)) return;
    const Size s = w->clientSize();
    paintTree(w, surface, origin, Rect::fromSize(origin.x, origin.y, s.cx, s.cy));
}

RecordingSurface Desktop::paint(Window& window) {
    RecordingSurface rec;
    paintInto(window.handle(), rec, {0, 0});
    return rec;
}

Desktop::PaintTarget Desktop::paintTargetFor(WindowHandle w) {
    for (auto it = paintStack_.rbegin(); it != paintStack_.rend(); ++it)
        if (it->window == w) return it->target;
    return PaintTarget{&null_, {}, std::nullopt};
}

Desktop::PaintTarget Desktop::liveTargetFor(WindowHandle w) {
    if (!isAlive(w)) return PaintTarget{&null_, {}, std::nullopt};
    live_recording_.beginWindow(w, {});
    const Size s = w->clientSize();
    return PaintTarget{&live_recording_, {}, Rect{0, 0, s.cx, s.cy}};
}

// ---- views

void Desktop::addView(ViewObserver* view) {
    if (view && std::find(views_.begin(), views_.end(), view) == views_.end()) views_.push_back(view);
}

void Desktop::removeView(ViewObserver* view) { std::erase(views_, view); }

void Desktop::changed(WindowHandle w, Change change) {
    if (!isAlive(w)) return;
    for (ViewObserver* v : std::vector(views_)) v->windowChanged(w, change);
}

DesktopGuard::DesktopGuard() {
    desktop().reset();
    desktop().services().setMessageBoxPolicy(Services::Policy::Fail);
}

}  // namespace host::ui
