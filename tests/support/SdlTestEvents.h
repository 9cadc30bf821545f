// Hand-made SDL mouse events, for the tests and benchmarks that feed the
// layer's translation or its queue directly.
#pragma once

#include <SDL.h>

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
