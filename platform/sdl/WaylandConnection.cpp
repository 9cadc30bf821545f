// WaylandConnection.cpp: the Wayland connection's error state and the watch
// for the compositor's hang-up. The Wayland client library is not linked (SDL
// opens it at run time, on Wayland only), so its functions are looked up
// there.
#include "WaylandConnection.h"

#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace vexlor {

namespace {

// A symbol of a library the process has loaded already; null when it has not.
void* LoadedSymbol(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle);  // the library stays: SDL holds it
    return symbol;
}

// The loop finds a lost compositor within a pump, some milliseconds; a grace
// of half a second leaves it a slow frame or two under load.
constexpr int kGraceMs = 500;

struct wl_display* DisplayOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return nullptr;
    return info.info.wl.display;
}

// Polls until one of the descriptors reports; false when poll itself fails.
bool Wait(pollfd* fds, int count, int timeoutMs) {
    for (;;) {
        const int n = poll(fds, count, timeoutMs);
        if (n >= 0) return true;
        if (errno != EINTR) return false;
    }
}

}  // namespace

bool WaylandConnectionLost(SDL_Window* window) {
    struct wl_display* display = DisplayOf(window);
    if (!display) return false;
    using GetError = int (*)(struct wl_display*);
    auto getError = reinterpret_cast<GetError>(LoadedSymbol("libwayland-client.so.0", "wl_display_get_error"));
    return getError && getError(display) != 0;
}

// What a compositor sends for events of its own (weston's configure of a
// toplevel it no longer has active, as another window takes the keyboard)
// may follow the answer to one round trip; it is sent before the answer to
// the next.
void WaylandSettle(SDL_Window* window) {
    struct wl_display* display = DisplayOf(window);
    using Roundtrip = int (*)(struct wl_display*);
    auto roundtrip = reinterpret_cast<Roundtrip>(LoadedSymbol("libwayland-client.so.0", "wl_display_roundtrip"));
    if (!display || !roundtrip) return;
    for (int i = 0; i < 2; ++i)
        if (roundtrip(display) < 0) return;
}

// The watch only polls the socket for the hang-up, never reads from it: what
// arrives is SDL's, on the GUI thread.
void TWaylandWatch::Watch(SDL_Window* window) {
    if (FThread.joinable() || FState != Watching) return;
    struct wl_display* display = DisplayOf(window);
    using GetFd = int (*)(struct wl_display*);
    auto getFd = reinterpret_cast<GetFd>(LoadedSymbol("libwayland-client.so.0", "wl_display_get_fd"));
    if (!display || !getFd) return;
    const int connection = getFd(display);
    FStop = eventfd(0, EFD_CLOEXEC);
    if (connection < 0 || FStop < 0) return;
    FThread = std::thread([this, connection, stop = FStop] {
        pollfd fds[2] = {{stop, POLLIN, 0}, {connection, POLLRDHUP, 0}};
        for (;;) {
            if (!Wait(fds, 2, -1) || fds[0].revents) return;
            if (fds[1].revents & (POLLRDHUP | POLLHUP | POLLERR)) break;
        }
        if (!Wait(fds, 1, kGraceMs) || fds[0].revents) return;
        int watching = Watching;
        if (!FState.compare_exchange_strong(watching, Ending)) return;
        const std::string text = FLostLine + "\n";
        [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        _exit(1);
    });
}

void TWaylandWatch::StandDown() {
    int watching = Watching;
    if (!FState.compare_exchange_strong(watching, StoodDown) && watching == Ending) {
        for (;;) pause();  // the watch is saying the line and ending the program
    }
    if (!FThread.joinable()) return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(FStop, &one, sizeof one);
    FThread.join();
    close(FStop);
    FStop = -1;
}

}  // namespace vexlor
