// OffscreenContext.h: an OpenGL context of the test's own, on SDL's offscreen
// driver, current while it lives. The null backend's contexts are records
// only, so a form on the null backend draws into whatever context is current:
// this one, where the test reads back what the form did (or that it did
// nothing). The surface is the form's: 8-bit RGB, a 16-bit depth buffer,
// double-buffered, and nothing the null backend swaps ever reaches it.
#pragma once

#include <SDL.h>

namespace vexlor_test {

class OffscreenContext {
public:
    OffscreenContext(int width, int height);
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    // False when SDL's offscreen driver gave no window or context (the test
    // should stop: its GL calls would go nowhere).
    bool Ready() const { return context != nullptr; }

private:
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

}  // namespace vexlor_test
