// SdlX11.cpp: the box's dialog hints for X11 window managers, as Xlib calls
// on the display and window SDL reports for it.
#include "SdlX11.h"

#include <SDL_syswm.h>

#include <cstring>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace vexlor::x11 {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

struct TX11Window {
    Display* display = nullptr;
    Window window = 0;
};

std::optional<TX11Window> X11WindowOf(SDL_Window* w) {
    if (!w) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    return TX11Window{info.info.x11.display, info.info.x11.window};
}

Atom AtomOf(Display* d, const char* name) { return XInternAtom(d, name, False); }

// Properties of format 32 travel as C longs, whatever their width on the wire.
void SetLongs(Display* d, Window w, Atom property, Atom type, const long* values, int count,
              int mode = PropModeReplace) {
    XChangeProperty(d, w, property, type, 32, mode, reinterpret_cast<const unsigned char*>(values), count);
}

// A time stamp property of the window; 0 when it has none.
Time TimeOf(Display* d, Window w, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Time time = 0;
    if (XGetWindowProperty(d, w, property, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
        Success) {
        if (data && type == XA_CARDINAL && format == 32 && count == 1) time = *reinterpret_cast<const long*>(data);
        if (data) XFree(data);
    }
    return time;
}

// The server's time now: the time stamp of a change to a window of our own
// that is never shown, and whose one event is taken here before SDL sees it.
Time ServerTime(Display* d) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                                   CopyFromParent, CWEventMask, &attributes);
    XChangeProperty(d, w, AtomOf(d, "VEXLOR_TIME_STAMP"), XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XSync(d, False);  // the notification is queued once the server has answered
    XEvent e;
    Time time = CurrentTime;
    if (XCheckTypedWindowEvent(d, w, PropertyNotify, &e)) time = e.xproperty.time;
    XDestroyWindow(d, w);
    XFlush(d);
    return time;
}

int IgnoreError(Display*, XErrorEvent*) { return 0; }

XErrorHandler gHandlerBefore = nullptr;

int ForgivingWakeUps(Display* d, XErrorEvent* e) {
    if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
    return gHandlerBefore ? gHandlerBefore(d, e) : 0;
}

// The window manager may unmap or destroy a window at any moment; a request
// that comes too late must not end the program (Xlib's default answer to an
// error).
template <class F>
void IgnoringErrors(Display* d, F request) {
    XSync(d, False);
    const auto previous = XSetErrorHandler(IgnoreError);
    request();
    XSync(d, False);
    XSetErrorHandler(previous);
}

// The Motif window manager hints, five longs.
constexpr long kMwmHintsFunctions = 1L << 0;
constexpr long kMwmHintsDecorations = 1L << 1;
constexpr long kMwmFuncMove = 1L << 2;
constexpr long kMwmFuncClose = 1L << 5;
constexpr long kMwmDecorBorder = 1L << 1;
constexpr long kMwmDecorTitle = 1L << 3;
constexpr long kMwmDecorMenu = 1L << 4;

}  // namespace

void MarkAsDialog(SDL_Window* box, SDL_Window* owner) {
    const auto b = X11WindowOf(box);
    if (!b) return;
    Display* d = b->display;
    const long dialog = static_cast<long>(AtomOf(d, "_NET_WM_WINDOW_TYPE_DIALOG"));
    SetLongs(d, b->window, AtomOf(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, &dialog, 1);
    // Added to the states SDL gave the window when it made it. Modal for
    // its owner; a box of no window is modal for nothing.
    const auto o = X11WindowOf(owner);
    if (o) {
        const long modal = static_cast<long>(AtomOf(d, "_NET_WM_STATE_MODAL"));
        SetLongs(d, b->window, AtomOf(d, "_NET_WM_STATE"), XA_ATOM, &modal, 1, PropModeAppend);
    }
    // Moved and closed only; a title and a border, no buttons but close.
    const Atom motif = AtomOf(d, "_MOTIF_WM_HINTS");
    const long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
                           kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
    SetLongs(d, b->window, motif, motif, hints, 5);
    // SDL stamps a window with the time of each key press and click in it,
    // so the owner's stamp is the time of the input that opened the box.
    const Atom userTime = AtomOf(d, "_NET_WM_USER_TIME");
    Time time = o ? TimeOf(d, o->window, userTime) : 0;
    if (time == 0) time = ServerTime(d);
    const long stamp = static_cast<long>(time);
    SetLongs(d, b->window, userTime, XA_CARDINAL, &stamp, 1);
    XFlush(d);
}

bool Activate(SDL_Window* box, SDL_Window* owner) {
    const auto b = X11WindowOf(box);
    if (!b) return false;
    Display* d = b->display;
    const auto o = X11WindowOf(owner);
    // A click or key in the owner while the box is open is input the box
    // answers: its stamp is the newer of the two.
    const Atom userTime = AtomOf(d, "_NET_WM_USER_TIME");
    Time time = TimeOf(d, b->window, userTime);
    if (o) {
        const Time ownerTime = TimeOf(d, o->window, userTime);
        if (ownerTime && static_cast<long>(ownerTime - time) > 0) time = ownerTime;
    }
    if (time) {
        const long stamp = static_cast<long>(time);
        SetLongs(d, b->window, userTime, XA_CARDINAL, &stamp, 1);
    }
    // The window manager's activation also brings a minimised box back.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = b->window;
    e.xclient.message_type = AtomOf(d, "_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // the request comes from the application
    e.xclient.data.l[1] = static_cast<long>(time);
    e.xclient.data.l[2] = o ? static_cast<long>(o->window) : 0;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    IgnoringErrors(d, [&] {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, b->window, &attributes) && attributes.map_state == IsViewable) {
            XRaiseWindow(d, b->window);
            XSetInputFocus(d, b->window, RevertToParent, CurrentTime);
        }
    });
    return true;
}

std::optional<TBoxRect> ScreenNow(SDL_Window* window) {
    const auto w = X11WindowOf(window);
    if (!w) return std::nullopt;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(w->display, DefaultRootWindow(w->display), &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    return TBoxRect{0, 0, static_cast<int>(width), static_cast<int>(height)};
}

void ForgiveWakeUpsOfClosedWindows() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL sets the handler it found back when its video stops.
    const XErrorHandler current = XSetErrorHandler(ForgivingWakeUps);
    if (current != ForgivingWakeUps) gHandlerBefore = current;
}

#else

void ForgiveWakeUpsOfClosedWindows() {}
void MarkAsDialog(SDL_Window*, SDL_Window*) {}
bool Activate(SDL_Window*, SDL_Window*) { return false; }
std::optional<TBoxRect> ScreenNow(SDL_Window*) { return std::nullopt; }

#endif

}  // namespace vexlor::x11
