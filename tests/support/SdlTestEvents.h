// Hand-made SDL mouse and key events, for the tests and benchmarks that feed the
// layer's translation or its queue directly.
#pragma once

#include <SDL.h>

#include <string>

// The SDL id of the window with this title; 0 when there is none.
inline Uint32 SdlWindowIdTitled(const std::string& title) {
    for (Uint32 id = 1; id < 4096; ++id) {
        SDL_Window* w = SDL_GetWindowFromID(id);
        if (w && title == SDL_GetWindowTitle(w)) return id;
    }
    return 0;
}

inline SDL_Event MotionEvent(Uint32 window, int x, int y, Uint32 buttons) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = window;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = buttons;
    return e;
}

inline SDL_Event ButtonEvent(Uint32 type, Uint32 window, Uint8 button, int x, int y, Uint8 clicks = 1) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = window;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = clicks;
    return e;
}

inline SDL_Event KeyEvent(Uint32 type, Uint32 window, SDL_Scancode scancode, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = SDL_GetKeyFromScancode(scancode);
    e.key.keysym.mod = mod;
    return e;
}
