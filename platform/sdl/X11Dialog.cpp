// X11Dialog.cpp: the box's dialog hints for X11 window managers, as Xlib
// calls through the X connection.
#include "X11Dialog.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "SdlAssumptions.h"
#include "X11Connection.h"

namespace vexlor::x11 {

namespace {

// A time stamp property of the window; 0 when it has none.
Time TimeOf(TX11Connection& x11, const TX11Window& w, Atom property) {
    long time = 0;
    return x11.ReadLongs(w, property, XA_CARDINAL, &time, 1) == 1 ? static_cast<Time>(time) : 0;
}

// The server's time now: the time stamp of a change to a window of our own
// that is never shown, and whose one event is taken here before SDL sees it.
Time ServerTime(TX11Connection& x11, Display* d) {
    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    const Window w = XCreateWindow(d, DefaultRootWindow(d), -1, -1, 1, 1, 0, CopyFromParent, InputOnly,
                                   CopyFromParent, CWEventMask, &attributes);
    XChangeProperty(d, w, x11.AtomOf(d, "VEXLOR_TIME_STAMP"), XA_CARDINAL, 32, PropModeAppend, nullptr, 0);
    XSync(d, False);  // the notification is queued once the server has answered
    XEvent e;
    Time time = CurrentTime;
    if (XCheckTypedWindowEvent(d, w, PropertyNotify, &e)) time = e.xproperty.time;
    XDestroyWindow(d, w);
    XFlush(d);
    return time;
}

// The time of the user's last input in the window: SDL stamps each key press
// and click in it (SdlAssumptions.h, StampsUserTime); 0 when that cannot be
// known.
Time LastInputIn(TX11Connection& x11, const TX11Window& w) {
    if (!SdlVouchesFor(TSdlAssumption::StampsUserTime)) return 0;
    return TimeOf(x11, w, x11.AtomOf(w.display, "_NET_WM_USER_TIME"));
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
    TX11Connection* x11 = TX11Connection::Current();
    const auto b = x11 ? x11->WindowOf(box) : std::nullopt;
    if (!b) return;
    Display* d = b->display;
    const long dialog = static_cast<long>(x11->AtomOf(d, "_NET_WM_WINDOW_TYPE_DIALOG"));
    x11->WriteLongs(*b, x11->AtomOf(d, "_NET_WM_WINDOW_TYPE"), XA_ATOM, &dialog, 1);
    // Added to the states SDL gave the window when it made it. Modal for
    // its owner; a box of no window is modal for nothing.
    const auto o = x11->WindowOf(owner);
    if (o) {
        const long modal = static_cast<long>(x11->AtomOf(d, "_NET_WM_STATE_MODAL"));
        x11->WriteLongs(*b, x11->AtomOf(d, "_NET_WM_STATE"), XA_ATOM, &modal, 1, true);
    }
    // Moved and closed only; a title and a border, no buttons but close.
    const Atom motif = x11->AtomOf(d, "_MOTIF_WM_HINTS");
    const long hints[5] = {kMwmHintsFunctions | kMwmHintsDecorations, kMwmFuncMove | kMwmFuncClose,
                           kMwmDecorBorder | kMwmDecorTitle | kMwmDecorMenu, 0, 0};
    x11->WriteLongs(*b, motif, motif, hints, 5);
    // The time of the input that opened the box: the owner's last.
    Time time = o ? LastInputIn(*x11, *o) : 0;
    if (time == 0) time = ServerTime(*x11, d);
    const long stamp = static_cast<long>(time);
    x11->WriteLongs(*b, x11->AtomOf(d, "_NET_WM_USER_TIME"), XA_CARDINAL, &stamp, 1);
    XFlush(d);
}

bool Activate(SDL_Window* box, SDL_Window* owner) {
    TX11Connection* x11 = TX11Connection::Current();
    const auto b = x11 ? x11->WindowOf(box) : std::nullopt;
    if (!b) return false;
    Display* d = b->display;
    const auto o = x11->WindowOf(owner);
    // A click or key in the owner while the box is open is input the box
    // answers: its stamp is the newer of the two.
    const Atom userTime = x11->AtomOf(d, "_NET_WM_USER_TIME");
    Time time = TimeOf(*x11, *b, userTime);
    if (o) {
        const Time ownerTime = LastInputIn(*x11, *o);
        if (ownerTime && static_cast<long>(ownerTime - time) > 0) time = ownerTime;
    }
    if (time) {
        const long stamp = static_cast<long>(time);
        x11->WriteLongs(*b, userTime, XA_CARDINAL, &stamp, 1);
    }
    // The window manager's activation also brings a minimised box back.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = b->window;
    e.xclient.message_type = x11->AtomOf(d, "_NET_ACTIVE_WINDOW");
    e.xclient.format = 32;
    e.xclient.data.l[0] = 1;  // the request comes from the application
    e.xclient.data.l[1] = static_cast<long>(time);
    e.xclient.data.l[2] = o ? static_cast<long>(o->window) : 0;
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    x11->IgnoringRefusals(d, [&] {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(d, b->window, &attributes) && attributes.map_state == IsViewable) {
            XRaiseWindow(d, b->window);
            XSetInputFocus(d, b->window, RevertToParent, CurrentTime);
        }
    });
    return true;
}

std::optional<TBoxRect> ScreenNow(SDL_Window* window) {
    TX11Connection* x11 = TX11Connection::Current();
    const auto w = x11 ? x11->WindowOf(window) : std::nullopt;
    if (!w) return std::nullopt;
    Window root = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(w->display, DefaultRootWindow(w->display), &root, &x, &y, &width, &height, &border, &depth))
        return std::nullopt;
    return TBoxRect{0, 0, static_cast<int>(width), static_cast<int>(height)};
}

bool WatchTheScreen(SDL_Window* window) {
    TX11Connection* x11 = TX11Connection::Current();
    const auto w = x11 ? x11->WindowOf(window) : std::nullopt;
    if (!w) return false;
    Display* d = w->display;
    const Window root = DefaultRootWindow(d);
    // Added to what SDL asks of the root window on the same connection, which
    // it asks anew (and so replaces) with each window it makes.
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(d, root, &attributes)) return false;
    XSelectInput(d, root, attributes.your_event_mask | StructureNotifyMask | PropertyChangeMask);
    XFlush(d);
    return true;
}

bool IsScreenChange(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == ConfigureNotify) return x.xconfigure.window == DefaultRootWindow(x.xconfigure.display);
    if (x.type != PropertyNotify || x.xproperty.window != DefaultRootWindow(x.xproperty.display)) return false;
    TX11Connection* x11 = TX11Connection::Current();
    return x11 && x.xproperty.atom == x11->AtomOf(x.xproperty.display, "_NET_WORKAREA");
}

}  // namespace vexlor::x11
