// SdlX11Frame.cpp: frame extents and one-request placement on X11, in Xlib
// calls on the display SDL opened.
#include "SdlX11Frame.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

namespace vexlor {

namespace {

struct TX11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool X11WindowOf(SDL_Window* sdl, TX11Window& w) {
    SDL_SysWMinfo info;
    // SDL reads the version before it fills in the rest, so it must be set first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    w.display = info.info.x11.display;
    w.window = info.info.x11.window;
    return true;
}

// The order must match the names in TAtoms, since the values index its array; kAtoms is the count.
enum TAtom { kSupportingWmCheck, kSupported, kRequestFrameExtents, kFrameExtents, kAtoms };

// The atoms of the window manager protocol, in one round trip.
struct TAtoms {
    Atom atom[kAtoms] = {};
    bool ok = false;
    explicit TAtoms(Display* d) {
        char* names[kAtoms] = {const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_SUPPORTED"),
                               const_cast<char*>("_NET_REQUEST_FRAME_EXTENTS"),
                               const_cast<char*>("_NET_FRAME_EXTENTS")};
        // With False, names the server does not know yet are created, so a zero result means the
        // call failed, not that a name is missing.
        ok = XInternAtoms(d, names, kAtoms, False, atom) != 0;
    }
    Atom operator[](TAtom a) const { return atom[a]; }
};

// Up to count items of a 32-bit property (as longs, as Xlib hands them).
int ReadProperty(Display* d, Window w, Atom property, Atom type, long* out, int count) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    // The length is counted in 32-bit units, so count is also the number of items asked for.
    if (XGetWindowProperty(d, w, property, 0, count, False, type, &actualType, &format, &items, &after,
                                 &data) != Success)
        return 0;
    int n = 0;
    // A missing property, or one of another type, also comes back as Success, so only the type and
    // format tell whether the data can be used.
    if (data && format == 32 && actualType == type) {
        n = static_cast<int>(std::min<unsigned long>(items, count));
        std::copy_n(reinterpret_cast<const long*>(data), n, out);
    }
    if (data) XFree(data);
    return n;
}

bool ReadFrame(const TX11Window& w, Atom frameExtents, TFrameExtents& frame) {
    long v[4] = {};  // left, right, top, bottom
    // A property with fewer than four values counts as none, and frame stays as it was.
    if (ReadProperty(w.display, w.window, frameExtents, XA_CARDINAL, v, 4) != 4) return false;
    frame.left = static_cast<int>(v[0]);
    frame.right = static_cast<int>(v[1]);
    frame.top = static_cast<int>(v[2]);
    frame.bottom = static_cast<int>(v[3]);
    return true;
}

}  // namespace

TX11FrameSource AskForX11Frame(SDL_Window* sdl) {
    TX11Window w;
    if (!X11WindowOf(sdl, w)) return TX11FrameSource::Never;
    const TAtoms atoms(w.display);
    if (!atoms.ok) return TX11FrameSource::Never;
    const Window root = XDefaultRootWindow(w.display);
    long check = 0;
    // Only the property's presence on the root window is tested; the window it names is not looked
    // at.
    if (ReadProperty(w.display, root, atoms[kSupportingWmCheck], XA_WINDOW, &check, 1) != 1)
        return TX11FrameSource::NoWindowManager;
    constexpr int kMostSupported = 1024;  // window managers list some 50 to 150
    std::vector<long> supported(kMostSupported);
    // The count read never exceeds the buffer, so this only shrinks it. An unreadable list gives
    // 0, and the result is then Never.
    supported.resize(ReadProperty(w.display, root, atoms[kSupported], XA_ATOM, supported.data(), kMostSupported));
    auto supports = [&](Atom a) {
        return std::find(supported.begin(), supported.end(), static_cast<long>(a)) != supported.end();
    };
    if (supports(atoms[kRequestFrameExtents])) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.window;
        e.xclient.message_type = atoms[kRequestFrameExtents];
        e.xclient.format = 32;
        // A request to the window manager goes to the root window with these masks, because the
        // window manager is the client that selects for them there.
        XSendEvent(w.display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        XFlush(w.display);
        return TX11FrameSource::Asked;
    }
    return supports(atoms[kFrameExtents]) ? TX11FrameSource::OnceMapped : TX11FrameSource::Never;
}

// The window manager sets the property whenever it gets round to it: each
// time the server sends anything the property is read again, and between
// times the wait is on the connection itself. The events read on the way stay
// queued for SDL.
bool WaitForX11Frame(SDL_Window* sdl, int waitMs, TFrameExtents& frame) {
    TX11Window w;
    if (!X11WindowOf(sdl, w)) return false;
    const TAtoms atoms(w.display);
    if (!atoms.ok) return false;
    using Clock = std::chrono::steady_clock;
    // The deadline is fixed once, so unrelated events that wake the loop do not lengthen the wait.
    const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    int queued = XEventsQueued(w.display, QueuedAlready);
    for (;;) {
        // Read before the deadline is checked, so even a wait of 0 tries once, and a poll that
        // times out is followed by one last read.
        if (ReadFrame(w, atoms[kFrameExtents], frame)) return true;
        // Waiting for the property's reply can move events from the socket into Xlib's queue,
        // where poll would not see them. If the queue has grown, the property may have changed
        // since it was read, so it is read again before sleeping.
        const int now = XEventsQueued(w.display, QueuedAfterReading);
        if (now != queued) {
            queued = now;
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd connection{XConnectionNumber(w.display), POLLIN, 0};
        // An interrupted poll goes round again with whatever time is left.
        if (poll(&connection, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
        if (connection.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
}

void MoveResizeX11Window(SDL_Window* sdl, bool move, int x, int y, int width, int height) {
    TX11Window w;
    if (!X11WindowOf(sdl, w)) return;
    // X refuses a width or height of zero with an error, so a size of 0 or -5 becomes 1.
    const unsigned wd = static_cast<unsigned>(std::max(1, width)), ht = static_cast<unsigned>(std::max(1, height));
    if (move) XMoveResizeWindow(w.display, w.window, x, y, wd, ht);
    else XResizeWindow(w.display, w.window, wd, ht);
    // Sends the request without waiting for it: the window may still have its old place and size
    // on return.
    XFlush(w.display);
}

bool ReadX11Geometry(SDL_Window* sdl, TX11Geometry& g) {
    TX11Window w;
    if (!X11WindowOf(sdl, w)) return false;
    Window root = 0, child = 0;
    int x = 0, y = 0;
    unsigned width = 0, height = 0, border = 0, depth = 0;
    // XGetGeometry gives a position relative to the parent, which is the window manager's frame if
    // it has put the window in one. The second call replaces it with the place of the window's own
    // corner on the root that the first call found: at 4,24 inside a frame at 100,50, x and y end
    // as 104,74.
    if (!XGetGeometry(w.display, w.window, &root, &x, &y, &width, &height, &border, &depth) ||
        !XTranslateCoordinates(w.display, w.window, root, 0, 0, &x, &y, &child))
        return false;
    g = {x, y, static_cast<int>(width), static_cast<int>(height)};
    return true;
}

}  // namespace vexlor
