// SdlDisplayWatch.cpp: Xlib's I/O error handler, the hang-up watch on the X
// connection and the Wayland connection's error state. The Wayland client
// library is not linked (SDL opens it at run time, on Wayland only), so its one
// function is looked up there.
#include "SdlDisplayWatch.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vexlor {

namespace {

std::mutex gLineLock;
std::string gLostLine = "the display was lost";

[[noreturn]] void EndWithTheDisplayLost() {
    // The GUI thread and the watch may both find the break: the first says
    // so and ends the program, the other waits for that.
    static std::atomic<bool> ending{false};
    if (ending.exchange(true)) {
        for (;;) pause();
    }
    std::string line;
    {
        std::lock_guard<std::mutex> lock(gLineLock);
        line = gLostLine + "\n";
    }
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    // Not exit(): its handlers (the C library's, the GL driver's) would reach
    // into the dead connection too.
    _exit(1);
}

// Called by Xlib on the GUI thread when a connection breaks, from inside
// whatever call of SDL's, the driver's or ours found it.
int OnX11IOError(Display*) { EndWithTheDisplayLost(); }

// A symbol of a library the process has loaded already; null when it has not.
void* LoadedSymbol(const char* library, const char* name) {
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (!handle) return nullptr;
    void* symbol = dlsym(handle, name);
    dlclose(handle);  // the library stays: SDL holds it
    return symbol;
}

// The thread that waits for the X server to hang up. It only polls the
// connection's socket for the hang-up, never reads from it: what arrives is
// left to Xlib on the GUI thread.
class THangUpWatch {
public:
    void Start(int connection) {
        if (FThread.joinable()) {
            if (connection == FConnection) return;
            Stop();
        }
        FStop = eventfd(0, EFD_CLOEXEC);
        if (FStop < 0) return;
        FConnection = connection;
        FThread = std::thread([connection, stop = FStop] { Wait(connection, stop); });
    }

    void Stop() {
        if (!FThread.joinable()) return;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = write(FStop, &one, sizeof one);
        FThread.join();
        close(FStop);
        FStop = -1;
        FConnection = -1;
    }

    ~THangUpWatch() { Stop(); }

private:
    static void Wait(int connection, int stop) {
        pollfd fds[2] = {{connection, POLLRDHUP, 0}, {stop, POLLIN, 0}};
        for (;;) {
            if (poll(fds, 2, -1) < 0) {
                if (errno == EINTR) continue;
                return;
            }
            if (fds[1].revents) return;
            if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR)) EndWithTheDisplayLost();
        }
    }

    std::thread FThread;
    int FStop = -1;
    int FConnection = -1;
};

THangUpWatch gHangUpWatch;

}  // namespace

void SetDisplayLostLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(gLineLock);
    gLostLine = line;
}

void WatchX11Connection() { XSetIOErrorHandler(OnX11IOError); }

void WatchX11Display(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    gHangUpWatch.Start(XConnectionNumber(info.info.x11.display));
}

void StopWatchingX11Display() { gHangUpWatch.Stop(); }

bool WaylandConnectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    using GetError = int (*)(struct wl_display*);
    auto getError = reinterpret_cast<GetError>(LoadedSymbol("libwayland-client.so.0", "wl_display_get_error"));
    return getError && getError(info.info.wl.display) != 0;
}

}  // namespace vexlor
