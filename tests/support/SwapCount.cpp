// SwapCount.cpp: SDL_GL_SwapWindow as the test program defines it; the
// program's definition comes before the shared library's, and SDL's own is
// the next one along.
#include "SwapCount.h"

#include <SDL.h>
#include <dlfcn.h>

namespace {
int gSwaps = 0;
}  // namespace

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap sdl = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    ++gSwaps;
    if (sdl) sdl(window);
}

namespace vexlor_test {

int SwapsSoFar() { return gSwaps; }

}  // namespace vexlor_test
