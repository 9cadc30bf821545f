// SdlWindow.h (internal to the SDL backend): the backend's records behind
// the layer's window, context and box handles.
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "Backend.h"
#include "SdlBoxWindow.h"

namespace vexlor {

// A window's client area on the screen.
struct TClientArea {
    int left = 0, top = 0, width = 0, height = 0;
};

struct TSdlWindow final : TBackendWindow {
    SDL_Window* sdl = nullptr;
    HWND owner = nullptr;
    bool opengl = false;
    std::string caption;  // as last set, for a window whose display is gone
    // Whether the window is maximised or on its way there: what the newest
    // maximise or restore request asked for, or the user's own command the
    // window manager reported after it.
    bool maximized = false;
    // Maximise and restore requests the window manager has not acted on yet,
    // and the time of the newest.
    int pendingRequests = 0;
    Uint32 requestedAt = 0;  // SDL ticks
    // Where the window system has the window and the frame it drew, when the
    // driver's path knows them before SDL does (until SDL reads the events
    // that tell it).
    std::optional<TClientArea> knownArea;
    TFrameExtents knownFrame = {};
    // Shown, with the map sent and its wait still to come (before the
    // window's first swap, or whatever needs the window mapped first).
    bool mapPending = false;
    Uint32 mapSentAt = 0;  // SDL ticks
};

struct TSdlContext final : TBackendContext {
    SDL_GLContext context = nullptr;
};

struct TSdlBox final : TBackendBox {
    std::unique_ptr<TSdlBoxWindow> window;
    Uint32 ownerId = 0;  // the SDL id of the window it is modal for; 0 for none
    bool dismissed = false;
};

// The window an event is addressed to; 0 for events of no window.
inline Uint32 EventWindowId(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_TEXTINPUT: return e.text.windowID;
    case SDL_TEXTEDITING: return e.edit.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    case SDL_MOUSEWHEEL: return e.wheel.windowID;
    default: return 0;
    }
}

inline TSdlWindow* Sdl(TBackendWindow* w) { return static_cast<TSdlWindow*>(w); }
inline TSdlContext* Sdl(TBackendContext* c) { return static_cast<TSdlContext*>(c); }
inline TSdlBox* Sdl(TBackendBox* b) { return static_cast<TSdlBox*>(b); }

}  // namespace vexlor
