/* SwapShim.c: preloaded into a program under measurement, it notes when the
 * program's windows are shown and when their buffers are swapped, on
 * CLOCK_MONOTONIC, one line each, into the file STARTUP_SHIM_LOG names:
 *
 *     show NS                a window was shown (SDL_ShowWindow, or created shown)
 *     swap NS SHOWN PHI      a swap; SHOWN is 1 when its window was shown,
 *                            PHI the model-view matrix's turn about y in degrees
 *                            (with STARTUP_SHIM_ANGLES=1, else 0)
 *
 * With STARTUP_SHIM_EXIT=1 the program ends at once (_exit) after the first
 * swap of a shown window: the start-up is over, and tearing down is not part
 * of it. Only the program's own calls are seen: SDL's calls inside itself do
 * not go through these symbols. The swaps seen are SDL_GL_SwapWindow's,
 * glfwSwapBuffers' and the program's own eglSwapBuffers'. */
#define _GNU_SOURCE
#include <GL/gl.h>
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

enum { kMaxWindows = 16 };

static SDL_Window* shown[kMaxWindows];
static int log_fd = -2;

static long long now_ns(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

static int flag(const char* name) {
    const char* v = getenv(name);
    return v && strcmp(v, "1") == 0;
}

static void note(const char* line) {
    if (log_fd == -2) {
        const char* path = getenv("STARTUP_SHIM_LOG");
        log_fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (log_fd >= 0 && write(log_fd, line, strlen(line)) < 0) log_fd = -1;
}

static void mark_shown(SDL_Window* w) {
    char line[64];
    for (int i = 0; i < kMaxWindows; ++i) {
        if (shown[i] == w) return;
        if (!shown[i]) {
            shown[i] = w;
            break;
        }
    }
    snprintf(line, sizeof line, "show %lld\n", now_ns());
    note(line);
}

static int is_shown(SDL_Window* w) {
    for (int i = 0; i < kMaxWindows; ++i)
        if (shown[i] == w) return 1;
    return 0;
}

static void* next(const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (!f) {
        fprintf(stderr, "swap shim: %s not found\n", name);
        _exit(99);
    }
    return f;
}

SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    static SDL_Window* (*real)(const char*, int, int, int, int, Uint32);
    if (!real) real = (SDL_Window * (*)(const char*, int, int, int, int, Uint32)) next("SDL_CreateWindow");
    SDL_Window* window = real(title, x, y, w, h, flags);
    if (window && (flags & SDL_WINDOW_SHOWN) && !(flags & SDL_WINDOW_HIDDEN)) mark_shown(window);
    return window;
}

void SDL_ShowWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))next("SDL_ShowWindow");
    real(window);
    mark_shown(window);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    static void (*real)(SDL_Window*);
    if (!real) real = (void (*)(SDL_Window*))next("SDL_GL_SwapWindow");
    double phi = 0;
    if (flag("STARTUP_SHIM_ANGLES")) {
        GLfloat m[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, m);
        phi = atan2(-m[2], m[0]) * 180 / M_PI;  /* first column: (cos, 0, -sin) */
    }
    real(window);
    const int seen = is_shown(window);
    char line[96];
    snprintf(line, sizeof line, "swap %lld %d %.3f\n", now_ns(), seen, phi);
    note(line);
    if (seen && flag("STARTUP_SHIM_EXIT")) _exit(0);
}

/* The peers without SDL: GLFW's swap, and EGL's where the program calls it
 * itself (the floor; SDL and GLFW reach EGL through pointers of their own,
 * which pass by here). Their windows are shown from the start, or drawn only
 * once exposed. */
static void note_swap(void) {
    char line[96];
    snprintf(line, sizeof line, "swap %lld 1 0\n", now_ns());
    note(line);
    if (flag("STARTUP_SHIM_EXIT")) _exit(0);
}

void glfwSwapBuffers(void* window) {
    static void (*real)(void*);
    if (!real) real = (void (*)(void*))next("glfwSwapBuffers");
    real(window);
    note_swap();
}

unsigned int eglSwapBuffers(void* display, void* surface) {
    static unsigned int (*real)(void*, void*);
    if (!real) real = (unsigned int (*)(void*, void*))next("eglSwapBuffers");
    const unsigned int swapped = real(display, surface);
    note_swap();
    return swapped;
}
