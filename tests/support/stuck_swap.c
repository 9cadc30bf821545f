/* Preloaded into the demo by the Wayland display-loss case: a program caught
 * in calls that never return. Once the file VEXLOR_STUCK_AFTER names exists,
 * the next buffer swap or event pump never comes back, as if the driver
 * waited for ever on the compositor that is going away; the loop never hears
 * of the loss. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdlib.h>
#include <unistd.h>

struct SDL_Window;
union SDL_Event;

static void StuckOnceTold(void) {
    const char* flag = getenv("VEXLOR_STUCK_AFTER");
    if (flag && access(flag, F_OK) == 0)
        for (;;) pause();
}

void SDL_GL_SwapWindow(struct SDL_Window* window) {
    static void (*next)(struct SDL_Window*);
    StuckOnceTold();
    if (!next) *(void**)&next = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    next(window);
}

void SDL_PumpEvents(void) {
    static void (*next)(void);
    StuckOnceTold();
    if (!next) *(void**)&next = dlsym(RTLD_NEXT, "SDL_PumpEvents");
    next();
}

int SDL_WaitEventTimeout(union SDL_Event* event, int timeout) {
    static int (*next)(union SDL_Event*, int);
    StuckOnceTold();
    if (!next) *(void**)&next = dlsym(RTLD_NEXT, "SDL_WaitEventTimeout");
    return next(event, timeout);
}
