// SdlDisplayWatch.cpp: Xlib's I/O error handlers and the Wayland connection's
// error state. The Wayland client library is not linked (SDL opens it at run
// time, on Wayland only), so its one function is looked up there.
#include "SdlDisplayWatch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

namespace vexlor {

namespace {

std::atomic<bool> gX11Lost{false};
std::atomic<bool> gLossSeen{false};
std::string gLostLine = "the display was lost";
// The connections whose end the loop hears of (our exit handler is theirs).
// SDL keeps a second connection of its own, for waking its event wait, which
// no handler of ours can reach: Xlib ends the process when that one breaks
// first.
Display* gWatched = nullptr;

std::atomic<bool> gSaid{false};

void SayTheDisplayWasLost() {
    if (gSaid.exchange(true)) return;
    const std::string line = gLostLine + "\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

// A symbol of a library the process has loaded already; null when it has not.
void* LoadedSymbol(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle);  // the library stays: SDL holds it
    return symbol;
}

// If the loop does not come to see the loss in time, the program is stuck
// in a call on the dead connection: it ends here, with the line it would
// have printed.
void StartLastResortWatch() {
    std::thread([] {
        constexpr auto kGrace = std::chrono::milliseconds(1500);
        const auto until = std::chrono::steady_clock::now() + kGrace;
        while (std::chrono::steady_clock::now() < until) {
            if (gLossSeen) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (gLossSeen) return;
        SayTheDisplayWasLost();
        _exit(1);
    }).detach();
}

// Called by Xlib when a connection breaks, before the exit handler of that
// display (read before this runs, so it cannot be changed here).
int OnX11IOError(Display* display) {
    if (display != gWatched) {
        // Xlib's own exit handler follows, even when the watched connection
        // broke a moment ago and the loop has not yet heard: the program ends
        // with code 1, and this is its one line.
        gX11Lost = true;
        SayTheDisplayWasLost();
        return 0;
    }
    if (!gX11Lost.exchange(true)) StartLastResortWatch();
    return 0;
}

// Called after OnX11IOError; returning lets Xlib mark the display dead (every
// later call on it returns at once) instead of ending the process.
void OnX11ExitRequest(Display*, void*) {}

}  // namespace

void WatchX11Connection() { XSetIOErrorHandler(OnX11IOError); }

void WatchX11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gWatched = info.info.x11.display;
    XSetIOErrorExitHandler(gWatched, OnX11ExitRequest, nullptr);
}

bool X11ConnectionLost() {
    if (!gX11Lost) return false;
    gLossSeen = true;
    return true;
}

bool X11ConnectionLostNow(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!gX11Lost && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        XEventsQueued(info.info.x11.display, QueuedAfterFlush);  // a broken connection reaches OnX11IOError
    return X11ConnectionLost();
}

bool WaylandConnectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    using GetError = int (*)(struct wl_display*);
    auto getError = reinterpret_cast<GetError>(LoadedSymbol("libwayland-client.so.0", "wl_display_get_error"));
    return getError && getError(info.info.wl.display) != 0;
}

void SetDisplayLostLine(const std::string& line) { gLostLine = line; }

}  // namespace vexlor
