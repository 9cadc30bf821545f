// X11Frame.cpp: frame extents, one-request placement and maximising on X11,
// in Xlib calls through the X connection.
#include "X11Frame.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

namespace vexlor {

namespace {

// The frame is written only when all four values were read. A false return leaves the caller's
// frame as it was, and WaitForX11Frame takes it as a reason to go on waiting.
bool ReadFrame(TX11Connection& x11, const TX11Window& w, TFrameExtents& frame) {
    long v[4] = {};  // left, right, top, bottom
    if (x11.ReadLongs(w, x11.AtomOf(w.display, "_NET_FRAME_EXTENTS"), XA_CARDINAL, v, 4) != 4) return false;
    frame.left = static_cast<int>(v[0]);
    frame.right = static_cast<int>(v[1]);
    frame.top = static_cast<int>(v[2]);
    frame.bottom = static_cast<int>(v[3]);
    return true;
}

}  // namespace

TX11FrameSource AskForX11Frame(TX11Connection& x11, SDL_Window* sdl) {
    const auto found = x11.WindowOf(sdl);
    if (!found) return TX11FrameSource::Never;
    const TX11Window w = *found;
    const TX11Window root{w.display, XDefaultRootWindow(w.display)};
    long check = 0;
    // A window manager that follows the EWMH keeps this property on the root window. Without it no
    // manager is assumed, so the caller need not wait for a frame.
    if (x11.ReadLongs(root, x11.AtomOf(w.display, "_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, &check, 1) != 1)
        return TX11FrameSource::NoWindowManager;
    constexpr int kMostSupported = 1024;  // window managers list some 50 to 150
    std::vector<long> supported(kMostSupported);
    // Cut to the number of atoms read, so that supports() doesn't search the unused zeros. When
    // nothing could be read the list is empty, every supports() is false and the answer is Never.
    supported.resize(
        x11.ReadLongs(root, x11.AtomOf(w.display, "_NET_SUPPORTED"), XA_ATOM, supported.data(), kMostSupported));
    auto supports = [&](const char* name) {
        const long atom = static_cast<long>(x11.AtomOf(w.display, name));
        return std::find(supported.begin(), supported.end(), atom) != supported.end();
    };
    // Tried first because it is the only way to learn the frame before the window is mapped. A
    // manager that lists just _NET_FRAME_EXTENTS falls through to OnceMapped.
    if (supports("_NET_REQUEST_FRAME_EXTENTS")) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.window;
        e.xclient.message_type = x11.AtomOf(w.display, "_NET_REQUEST_FRAME_EXTENTS");
        e.xclient.format = 32;
        // Sent to the root window with the substructure masks, since that is where a window
        // manager listens; the window in question is named inside the event.
        XSendEvent(w.display, root.window, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(w.display);
        return TX11FrameSource::Asked;
    }
    return supports("_NET_FRAME_EXTENTS") ? TX11FrameSource::OnceMapped : TX11FrameSource::Never;
}

// The window manager sets the property whenever it gets round to it: each
// time the server sends anything the property is read again, and between
// times the wait is on the connection itself. The events read on the way stay
// queued for SDL.
bool WaitForX11Frame(TX11Connection& x11, SDL_Window* sdl, int waitMs, TFrameExtents& frame) {
    const auto found = x11.WindowOf(sdl);
    if (!found) return false;
    const TX11Window w = *found;
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    // Counted before the first read, so that events taken in during that read show up as a
    // difference.
    int queued = XEventsQueued(w.display, QueuedAlready);
    for (;;) {
        if (ReadFrame(x11, w, frame)) return true;
        const int now = XEventsQueued(w.display, QueuedAfterReading);
        // Reading the property can itself move events from the socket into Xlib's queue, where
        // poll no longer sees them. With 3 queued before and 5 now, the property is read again at
        // once; going straight to poll could sleep through a notice that had already arrived.
        if (now != queued) {
            queued = now;
            continue;
        }
        // Worked out anew on each round, so wake-ups for other events don't lengthen the wait.
        // With waitMs 0 the property is still read at least once.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd connection{XConnectionNumber(w.display), POLLIN, 0};
        // A signal only interrupts the wait: revents is still 0 then, and the loop goes on with
        // the time that is left.
        if (poll(&connection, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
        if (connection.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
}

void SendX11Map(TX11Connection& x11, SDL_Window* sdl) {
    const auto found = x11.WindowOf(sdl);
    if (!found) return;
    XMapRaised(found->display, found->window);
    XFlush(found->display);
}

// Has no time limit, so the map request must have gone out first. XIfEvent removes only the
// matching event and leaves the others queued in their order.
void AwaitX11Map(TX11Connection& x11, SDL_Window* sdl) {
    const auto found = x11.WindowOf(sdl);
    if (!found) return;
    TXId window = found->window;
    XEvent event;
    XIfEvent(
        found->display, &event,
        [](Display*, XEvent* e, XPointer w) -> Bool {
            // Xlib calls this with the display locked, so it must only compare and make no Xlib
            // call.
            return e->type == MapNotify && e->xmap.window == *reinterpret_cast<TXId*>(w);
        },
        reinterpret_cast<XPointer>(&window));
}

void MoveResizeX11Window(TX11Connection& x11, SDL_Window* sdl, bool move, int x, int y, int width, int height) {
    const auto found = x11.WindowOf(sdl);
    if (!found) return;
    const TX11Window w = *found;
    // X refuses a width or height of 0, and a negative one would turn into a huge unsigned number:
    // -5 becomes 1 here.
    const unsigned wd = static_cast<unsigned>(std::max(1, width)), ht = static_cast<unsigned>(std::max(1, height));
    if (move) XMoveResizeWindow(w.display, w.window, x, y, wd, ht);
    else XResizeWindow(w.display, w.window, wd, ht);
    XFlush(w.display);
}

bool RequestX11Maximized(TX11Connection& x11, SDL_Window* sdl, bool maximized) {
    const auto found = x11.WindowOf(sdl);
    if (!found) return false;
    const TX11Window w = *found;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(w.display, w.window, &attributes) || attributes.map_state != IsViewable) return false;
    // The EWMH's request for a change of state: remove 0, add 1; the request
    // comes from an application (1), not a pager.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.window;
    e.xclient.message_type = x11.AtomOf(w.display, "_NET_WM_STATE");
    e.xclient.format = 32;
    e.xclient.data.l[0] = maximized ? 1 : 0;
    // Both directions travel in one message, so the manager changes them together.
    e.xclient.data.l[1] = static_cast<long>(x11.AtomOf(w.display, "_NET_WM_STATE_MAXIMIZED_VERT"));
    e.xclient.data.l[2] = static_cast<long>(x11.AtomOf(w.display, "_NET_WM_STATE_MAXIMIZED_HORZ"));
    e.xclient.data.l[3] = 1;
    XSendEvent(w.display, XDefaultRootWindow(w.display), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &e);
    XFlush(w.display);
    return true;
}

bool ReadX11Geometry(TX11Connection& x11, SDL_Window* sdl, TX11Geometry& g) {
    const auto found = x11.WindowOf(sdl);
    if (!found) return false;
    const TX11Window w = *found;
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // XGetGeometry gives a place relative to the parent, which is the manager's frame once it has
    // reparented the window. The translation replaces x and y with root coordinates: a client area
    // at 4, 30 in a borderless frame at 100, 50 gives 104, 80.
    if (!XGetGeometry(w.display, w.window, &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(w.display, w.window, root, 0, 0, &x, &y, &child))
        return false;
    g = {x, y, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

}  // namespace vexlor
