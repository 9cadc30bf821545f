// PlatformWindow.h (internal to the layer): the record behind a window handle.
// The SDL window is made only when it must exist: when the pixel format is set
// (an OpenGL window, whose visual is fixed at creation) or when the window is
// first shown without one.
#pragma once

#include <SDL.h>

#include <string>

namespace vexlor {

class TForm;

struct TPlatformWindow {
    TForm* form = nullptr;
    SDL_Window* sdl = nullptr;
    bool opengl = false;
    bool pixelFormatSet = false;
    // The outer frame as the form resource gives it.
    int left = 0, top = 0, width = 0, height = 0;
    std::string caption;
};

// Creates the SDL window of w if it does not exist yet; returns false when SDL
// cannot make it.
bool MaterializeWindow(TPlatformWindow* w, bool opengl);

// Makes sure SDL's video subsystem runs; false when it cannot start.
bool EnsureVideo();

}  // namespace vexlor
