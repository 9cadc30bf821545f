// WaylandConnection.cpp: the Wayland connection's error state. The Wayland
// client library is not linked (SDL opens it at run time, on Wayland only), so
// its one function is looked up there.
#include "WaylandConnection.h"

#include <SDL_syswm.h>
#include <dlfcn.h>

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

}  // namespace

bool WaylandConnectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND) return false;
    using GetError = int (*)(struct wl_display*);
    auto getError = reinterpret_cast<GetError>(LoadedSymbol("libwayland-client.so.0", "wl_display_get_error"));
    return getError && getError(info.info.wl.display) != 0;
}

}  // namespace vexlor
