// SdlX11Frame.cpp: frame extents and one-request placement on X11, with the
// Xlib functions SDL has loaded.
#include "SdlX11Frame.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <type_traits>
#include <vector>

#include "SdlDisplayWatch.h"

namespace vexlor {

namespace {

// The few Xlib functions used here, from the library SDL loaded; all null
// when it has not (another video driver).
struct TXlib {
    decltype(&XInternAtoms) InternAtoms = nullptr;
    decltype(&XGetWindowProperty) GetWindowProperty = nullptr;
    decltype(&XFree) Free = nullptr;
    decltype(&XSendEvent) SendEvent = nullptr;
    decltype(&XMoveResizeWindow) MoveResizeWindow = nullptr;
    decltype(&XResizeWindow) ResizeWindow = nullptr;
    decltype(&XFlush) Flush = nullptr;
    decltype(&XEventsQueued) EventsQueued = nullptr;
    decltype(&XConnectionNumber) ConnectionFd = nullptr;
    decltype(&XDefaultRootWindow) RootWindowOf = nullptr;

    bool Loaded() const { return RootWindowOf != nullptr; }
};

const TXlib& Xlib() {
    static const TXlib x = [] {
        TXlib f;
        void* lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
        if (!lib) return f;
        auto get = [lib](auto& fn, const char* name) { fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name)); };
        get(f.InternAtoms, "XInternAtoms");
        get(f.GetWindowProperty, "XGetWindowProperty");
        get(f.Free, "XFree");
        get(f.SendEvent, "XSendEvent");
        get(f.MoveResizeWindow, "XMoveResizeWindow");
        get(f.ResizeWindow, "XResizeWindow");
        get(f.Flush, "XFlush");
        get(f.EventsQueued, "XEventsQueued");
        get(f.ConnectionFd, "XConnectionNumber");
        get(f.RootWindowOf, "XDefaultRootWindow");
        dlclose(lib);  // the library stays: SDL holds it
        const bool all = f.InternAtoms && f.GetWindowProperty && f.Free && f.SendEvent && f.MoveResizeWindow &&
                         f.ResizeWindow && f.Flush && f.EventsQueued && f.ConnectionFd && f.RootWindowOf;
        return all ? f : TXlib{};
    }();
    return x;
}

struct TX11Window {
    Display* display = nullptr;
    Window window = 0;
};

bool X11WindowOf(SDL_Window* sdl, TX11Window& w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!Xlib().Loaded() || X11ConnectionLost() || !SDL_GetWindowWMInfo(sdl, &info) ||
        info.subsystem != SDL_SYSWM_X11)
        return false;
    w.display = info.info.x11.display;
    w.window = info.info.x11.window;
    return true;
}

enum TAtom { kSupportingWmCheck, kSupported, kRequestFrameExtents, kFrameExtents, kAtoms };

// The atoms of the window manager protocol, in one round trip.
struct TAtoms {
    Atom atom[kAtoms] = {};
    bool ok = false;
    explicit TAtoms(Display* d) {
        char* names[kAtoms] = {const_cast<char*>("_NET_SUPPORTING_WM_CHECK"), const_cast<char*>("_NET_SUPPORTED"),
                               const_cast<char*>("_NET_REQUEST_FRAME_EXTENTS"),
                               const_cast<char*>("_NET_FRAME_EXTENTS")};
        ok = Xlib().InternAtoms(d, names, kAtoms, False, atom) != 0;
    }
    Atom operator[](TAtom a) const { return atom[a]; }
};

// Up to count items of a 32-bit property (as longs, as Xlib hands them).
int ReadProperty(Display* d, Window w, Atom property, Atom type, long* out, int count) {
    Atom actualType = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (Xlib().GetWindowProperty(d, w, property, 0, count, False, type, &actualType, &format, &items, &after,
                                 &data) != Success)
        return 0;
    int n = 0;
    if (data && format == 32 && actualType == type) {
        n = static_cast<int>(std::min<unsigned long>(items, count));
        std::copy_n(reinterpret_cast<const long*>(data), n, out);
    }
    if (data) Xlib().Free(data);
    return n;
}

bool ReadFrame(const TX11Window& w, Atom frameExtents, TFrameExtents& frame) {
    long v[4] = {};  // left, right, top, bottom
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
    const Window root = Xlib().RootWindowOf(w.display);
    long check = 0;
    if (ReadProperty(w.display, root, atoms[kSupportingWmCheck], XA_WINDOW, &check, 1) != 1)
        return TX11FrameSource::NoWindowManager;
    constexpr int kMostSupported = 1024;  // window managers list some 50 to 150
    std::vector<long> supported(kMostSupported);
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
        Xlib().SendEvent(w.display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        Xlib().Flush(w.display);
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
    const auto until = Clock::now() + std::chrono::milliseconds(waitMs);
    int queued = Xlib().EventsQueued(w.display, QueuedAlready);
    for (;;) {
        if (ReadFrame(w, atoms[kFrameExtents], frame)) return true;
        if (X11ConnectionLost()) return false;
        const int now = Xlib().EventsQueued(w.display, QueuedAfterReading);
        if (now != queued) {
            queued = now;
            continue;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        pollfd connection{Xlib().ConnectionFd(w.display), POLLIN, 0};
        if (poll(&connection, 1, static_cast<int>(left)) < 0 && errno != EINTR) return false;
        if (connection.revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    }
}

void MoveResizeX11Window(SDL_Window* sdl, bool move, int x, int y, int width, int height) {
    TX11Window w;
    if (!X11WindowOf(sdl, w)) return;
    const unsigned wd = static_cast<unsigned>(std::max(1, width)), ht = static_cast<unsigned>(std::max(1, height));
    if (move) Xlib().MoveResizeWindow(w.display, w.window, x, y, wd, ht);
    else Xlib().ResizeWindow(w.display, w.window, wd, ht);
    Xlib().Flush(w.display);
}

}  // namespace vexlor
