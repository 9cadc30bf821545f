// OffscreenContext.cpp: SDL's video for the test alone; the null backend
// never starts it.
#include "OffscreenContext.h"

namespace vexlor_test {

// Each step needs the one before it, and a failure leaves the later handles null, so Ready() turns
// false. The attributes come before the window because SDL applies them when it creates an OpenGL
// window.
OffscreenContext::OffscreenContext(int width, int height) {
    videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (!videoStarted) return;
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("offscreen context", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (window) context = SDL_GL_CreateContext(window);
    // A context that cannot be made current is dropped, so Ready() reports false; the window stays
    // for the destructor.
    if (context && SDL_GL_MakeCurrent(window, context) != 0) {
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
}

OffscreenContext::~OffscreenContext() {
    if (context) {
        // The context is released before it is deleted, and teardown runs in reverse order of
        // creation.
        SDL_GL_MakeCurrent(nullptr, nullptr);
        SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace vexlor_test
