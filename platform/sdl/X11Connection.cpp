// X11Connection.cpp: the handlers, the window lookup, the atoms and
// properties, and the watch for the server's hang-up.
#include "X11Connection.h"

#include <SDL_syswm.h>
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace vexlor {

namespace {

TX11Connection* gCurrent = nullptr;
// The handlers there were before the connection's, put back when it closes.
XIOErrorHandler gIOHandlerBefore = nullptr;
XErrorHandler gRefusalHandlerBefore = nullptr;

// The GUI thread and the watch may both find the break: the first says so and
// ends the program, the other waits for that.
[[noreturn]] void SayAndEnd(const std::string& line) {
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;) pause();
    }
    const std::string text = line + "\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
    _exit(1);
}

// Mesa's GLX reads a reply the server never sent, once the server is gone,
// before Xlib finds the break: a null reply, and a segmentation fault inside
// the driver (SDL's GLX set-up, the server killed as the program starts).
// That fault is the display's loss all the same: the program says its one
// line and ends with 1. Whether the server is gone is asked without
// allocating anything: every socket of the process connected to the
// server's local socket (SDL's connections; before SDL's first window the
// layer does not know which they are) is polled for the hang-up. A fault
// with the server still there is no loss: the handler that was there before
// takes it.
struct sigaction gFaultBefore = {};
bool gFaultHandled = false;
char gFaultLine[512] = {};
// The server's socket, by its path and in the abstract namespace.
sockaddr_un gServerSocket[2] = {};
socklen_t gServerSocketLength[2] = {};

bool ConnectedToTheServer(int fd) {
    sockaddr_un peer = {};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) return false;
    for (int i = 0; i < 2; ++i) {
        if (length == gServerSocketLength[i] && std::memcmp(&peer, &gServerSocket[i], length) == 0) return true;
    }
    return false;
}

bool ServerGone() {
    if (!gServerSocketLength[0]) return false;
    for (int fd = 0; fd < 1024; ++fd) {
        if (!ConnectedToTheServer(fd)) continue;
        pollfd p{fd, POLLRDHUP, 0};
        if (poll(&p, 1, 0) > 0 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR))) return true;
    }
    return false;
}

void OnFault(int signal, siginfo_t* info, void* context) {
    if (ServerGone()) {
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, gFaultLine, std::strlen(gFaultLine));
        _exit(1);
    }
    // Not the display's: the fault goes to the handler there was.
    sigaction(SIGSEGV, &gFaultBefore, nullptr);
    if ((gFaultBefore.sa_flags & SA_SIGINFO) && gFaultBefore.sa_sigaction) gFaultBefore.sa_sigaction(signal, info, context);
    // Otherwise the faulting instruction runs again and meets the default.
}

// The local socket of a display named ":N" (or "unix:N"); none for others.
void NoteTheServersSocket() {
    gServerSocketLength[0] = gServerSocketLength[1] = 0;
    const char* display = std::getenv("DISPLAY");
    if (!display) return;
    std::string name = display;
    if (name.rfind("unix:", 0) == 0) name.erase(0, 4);
    if (name.empty() || name[0] != ':') return;
    const std::string number = name.substr(1, name.find('.') == std::string::npos ? std::string::npos : name.find('.') - 1);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return;
    const std::string path = "/tmp/.X11-unix/X" + number;
    for (sockaddr_un& address : gServerSocket) address = {};
    gServerSocket[0].sun_family = gServerSocket[1].sun_family = AF_UNIX;
    std::memcpy(gServerSocket[0].sun_path, path.c_str(), path.size());
    std::memcpy(gServerSocket[1].sun_path + 1, path.c_str(), path.size());  // abstract: a leading zero
    gServerSocketLength[0] = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
    gServerSocketLength[1] = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + path.size() + 1);
}

// A keysym's character: Latin-1's keysyms are their code points and
// Unicode's carry theirs above 0x1000000. The older ones of other scripts
// (Cyrillic, Greek, ...) count as a character beyond ASCII, which is all the
// key codes ask of them; dead keys and keys without characters give none.
Uint32 CharacterOf(KeySym sym) {
    if ((sym >= 0x20 && sym <= 0x7E) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<Uint32>(sym);
    if (sym >= 0x1000100 && sym <= 0x110FFFF) return static_cast<Uint32>(sym - 0x1000000);
    if (sym >= 0x100 && sym < 0xFE00) return 0xFFFD;
    return 0;
}

}  // namespace

// Xlib's handlers are process-wide functions; they reach the connection
// open now.
struct TX11Handlers {
    // Called by Xlib on the GUI thread when a connection breaks, from inside
    // whatever call of SDL's, the driver's or ours found it; never returns.
    static int OnIOError(Display*) {
        if (gCurrent) gCurrent->EndWithTheDisplayLost();
        SayAndEnd("the display was lost");
    }

    // A refusal never ends the program, as Xlib's default answer would: the
    // program can do nothing about it, and most come of races it cannot
    // avoid. Those about a window or drawable that is gone are no fault of
    // anyone's and pass in silence: the window manager destroyed a frame SDL
    // still asks about, a box closed while SDL's wake-up message was on its
    // way to it (SDL wakes its event wait with a message to its newest
    // window, sent on a second connection), the display is going away. Any
    // other is said in one line, with the request it answers, so that a
    // mistake shows.
    static int OnRefusal(Display* display, XErrorEvent* error) {
        if (!gCurrent || gCurrent->FIgnoring > 0) return 0;
        if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
        gCurrent->SayTheRefusal(display, error->error_code, error->request_code);
        return 0;
    }
};

void TX11Connection::SayTheRefusal(Display* display, int errorCode, int requestCode) {
    char what[256] = {};
    XGetErrorText(display, errorCode, what, sizeof what);
    char request[64] = {};
    const std::string code = std::to_string(requestCode);
    XGetErrorDatabaseText(display, "XRequest", code.c_str(), "", request, sizeof request);
    std::string line = FProgram + ": the X server refused a request: " + what + " (request " + code;
    if (*request) line += std::string(" ") + request;
    line += ")\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

bool X11ServerOffersDri3(const char* displayName) {
    Display* display = XOpenDisplay(displayName);
    if (!display) return false;
    int opcode = 0, event = 0, error = 0;
    const bool offered = XQueryExtension(display, "DRI3", &opcode, &event, &error);
    XCloseDisplay(display);
    return offered;
}

TX11Connection::TX11Connection(const std::string& program, const std::string& lostLine)
    : FProgram(program), FLostLine(lostLine) {
    gIOHandlerBefore = XSetIOErrorHandler(TX11Handlers::OnIOError);
    gRefusalHandlerBefore = XSetErrorHandler(TX11Handlers::OnRefusal);
    gCurrent = this;
    std::snprintf(gFaultLine, sizeof gFaultLine, "%s\n", FLostLine.c_str());
    NoteTheServersSocket();
    struct sigaction fault = {};
    fault.sa_sigaction = OnFault;
    fault.sa_flags = SA_SIGINFO;
    sigemptyset(&fault.sa_mask);
    gFaultHandled = sigaction(SIGSEGV, &fault, &gFaultBefore) == 0;
}

TX11Connection::~TX11Connection() {
    StopWatching();
    if (gFaultHandled) sigaction(SIGSEGV, &gFaultBefore, nullptr);
    gFaultHandled = false;
    XSetErrorHandler(gRefusalHandlerBefore);
    XSetIOErrorHandler(gIOHandlerBefore);
    gCurrent = nullptr;
}

void TX11Connection::Closing() {
    StopWatching();
    FDisplay = nullptr;
    FNotedKey.reset();
    FAtoms.clear();
}

TX11Connection* TX11Connection::Current() { return gCurrent; }

void TX11Connection::NoteEvent(const SDL_Event& e) {
    if (e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type != KeyPress && x.type != KeyRelease) return;
    FNotedKey = TNotedKey{x.xkey.display, x.type == KeyPress, x.xkey.keycode, x.xkey.state};
}

std::optional<TX11KeyCharacters> TX11Connection::KeyCharactersOf(const SDL_KeyboardEvent& key) {
    const std::optional<TNotedKey> noted = std::exchange(FNotedKey, std::nullopt);
    if (!noted || noted->press != (key.type == SDL_KEYDOWN)) return std::nullopt;
    // The group alone, then the group and Shift, as the key's type has them.
    const unsigned group = static_cast<unsigned>(XkbBuildCoreState(0, XkbGroupForCoreState(noted->state)));
    const auto keycode = static_cast<KeyCode>(noted->keycode);
    KeySym unshifted = NoSymbol, shifted = NoSymbol;
    unsigned consumed = 0;
    if (!XkbLookupKeySym(noted->display, keycode, group, &consumed, &unshifted)) unshifted = NoSymbol;
    if (!XkbLookupKeySym(noted->display, keycode, group | ShiftMask, &consumed, &shifted)) shifted = NoSymbol;
    return TX11KeyCharacters{CharacterOf(unshifted), CharacterOf(shifted)};
}

std::optional<TX11Window> TX11Connection::WindowOf(SDL_Window* window) {
    if (!window) return std::nullopt;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    if (FDisplay != info.info.x11.display) {
        FDisplay = info.info.x11.display;
        FAtoms.clear();
        WatchForHangUp(XConnectionNumber(FDisplay));
    }
    return TX11Window{info.info.x11.display, info.info.x11.window};
}

TXId TX11Connection::AtomOf(Display* display, const char* name) {
    if (display != FDisplay) return XInternAtom(display, name, False);
    auto [at, fresh] = FAtoms.try_emplace(name, None);
    if (fresh) at->second = XInternAtom(display, name, False);
    return at->second;
}

int TX11Connection::ReadLongs(const TX11Window& w, TXId property, TXId type, long* out, int count) {
    Atom actualType = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(w.display, w.window, property, 0, count, False, type, &actualType, &format, &items, &after,
                           &data) != Success)
        return 0;
    int n = 0;
    if (data && format == 32 && actualType == type) {
        n = static_cast<int>(std::min<unsigned long>(items, static_cast<unsigned long>(count)));
        std::copy_n(reinterpret_cast<const long*>(data), n, out);
    }
    if (data) XFree(data);
    return n;
}

void TX11Connection::WriteLongs(const TX11Window& w, TXId property, TXId type, const long* values, int count,
                                bool append) {
    XChangeProperty(w.display, w.window, property, type, 32, append ? PropModeAppend : PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values), count);
}

void TX11Connection::IgnoringRefusals(Display* display, const std::function<void()>& requests) {
    XSync(display, False);  // earlier refusals are not ours to drop
    ++FIgnoring;
    requests();
    XSync(display, False);
    --FIgnoring;
}

void TX11Connection::EndWithTheDisplayLost() { SayAndEnd(FLostLine); }

// The watch only polls the connection's socket for the hang-up, never reads
// from it: what arrives is Xlib's, on the GUI thread.
void TX11Connection::WatchForHangUp(int connection) {
    StopWatching();
    FStopWatch = eventfd(0, EFD_CLOEXEC);
    if (FStopWatch < 0) return;
    FWatch = std::thread([this, connection, stop = FStopWatch] {
        pollfd fds[2] = {{connection, POLLRDHUP, 0}, {stop, POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) EndWithTheDisplayLost();
        }
    });
}

void TX11Connection::StopWatching() {
    if (!FWatch.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(FStopWatch, &one, sizeof one);
    FWatch.join();
    close(FStopWatch);
    FStopWatch = -1;
}

}  // namespace vexlor
