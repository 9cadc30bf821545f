// Floor.cpp: the least a program can do to show the cube on X11: Xlib and
// EGL, no toolkit. It maps its window first and makes the EGL context, the
// lights and the picture while the window manager maps it, then draws at the
// first expose and every 10 ms after, until closed or Esc. The viewport
// follows the window's size.
//
//     startup_floor [PICTURE.jpg | PICTURE.bmp]
#include <EGL/egl.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>

#include "PeerScene.h"

// Draws the lit cube in a bare X11 window through one Xlib connection that EGL shares. The EGL
// config is chosen first because its visual decides how the window is created; the surface and
// context then join the two. Scene and picture calls need that context current, so they come after
// it. From there a single loop alternates between emptying the event queue, drawing and sleeping
// on the connection's socket.
int main(int argc, char** argv) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "startup_floor: no display\n");
        return 1;
    }
    EGLDisplay egl = eglGetDisplay(reinterpret_cast<EGLNativeDisplayType>(display));
    EGLint major = 0, minor = 0;
    const EGLint attributes[] = {EGL_RED_SIZE,        8, EGL_GREEN_SIZE,      8,  EGL_BLUE_SIZE, 8,
                                 EGL_DEPTH_SIZE,      16, EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_BIT,      EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // eglChooseConfig succeeds even when nothing matches, so the count is tested too. The sizes
    // asked for are minimums.
    if (!eglInitialize(egl, &major, &minor) || !eglBindAPI(EGL_OPENGL_API) ||
        !eglChooseConfig(egl, attributes, &config, 1, &configs) || configs < 1) {
        std::fprintf(stderr, "startup_floor: no EGL\n");
        return 1;
    }
    // The window must have the config's own visual, or eglCreateWindowSurface can fail with a
    // mismatch.
    EGLint visualId = 0;
    eglGetConfigAttrib(egl, config, EGL_NATIVE_VISUAL_ID, &visualId);
    XVisualInfo wanted{};
    wanted.visualid = static_cast<VisualID>(visualId);
    int visuals = 0;
    XVisualInfo* visual = XGetVisualInfo(display, VisualIDMask, &wanted, &visuals);
    if (!visual) {
        std::fprintf(stderr, "startup_floor: no visual\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSetWindowAttributes set{};
    // A window whose visual differs from its parent's cannot inherit the parent's colormap, so it
    // gets its own.
    set.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
    set.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    const Window window = XCreateWindow(display, root, peer::kLeft, peer::kTop, peer::kWidth, peer::kHeight, 0,
                                        visual->depth, InputOutput, visual->visual, CWColormap | CWEventMask, &set);
    XFree(visual);
    XStoreName(display, window, "startup_floor");
    XSizeHints hints{};
    hints.flags = PPosition | USPosition;
    hints.x = peer::kLeft;
    hints.y = peer::kTop;
    XSetWMNormalHints(display, window, &hints);
    const long pid = getpid();  // for the benchmark, which finds the window by it
    // Xlib reads format 32 data as an array of C longs, even where a long has 64 bits, hence the
    // type of pid.
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    // With this protocol set, closing arrives as a ClientMessage instead of the window manager
    // cutting the connection.
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XMapWindow(display, window);
    // Xlib buffers requests; without the flush the map request could wait until after the context
    // work.
    XFlush(display);

    EGLSurface surface = eglCreateWindowSurface(egl, config, static_cast<EGLNativeWindowType>(window), nullptr);
    const EGLint contextAttributes[] = {EGL_NONE};
    EGLContext context = eglCreateContext(egl, config, EGL_NO_CONTEXT, contextAttributes);
    if (surface == EGL_NO_SURFACE || context == EGL_NO_CONTEXT || !eglMakeCurrent(egl, surface, surface, context)) {
        std::fprintf(stderr, "startup_floor: no context\n");
        return 1;
    }
    // Swaps do not wait for the display's refresh; the poll below sets the pace.
    eglSwapInterval(egl, 0);
    int width = peer::kWidth, height = peer::kHeight;
    peer::SetupScene(width, height);
    if (argc > 1) peer::LoadPicture("startup_floor", argv[1]);

    bool exposed = false, running = true;
    float phi = 0;
    while (running) {
        // Empty the queue before sleeping: events Xlib has already read no longer make the socket
        // readable, so poll would miss them.
        while (running && XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == Expose) exposed = true;
            // Moves also send ConfigureNotify, so only a changed size resets the projection.
            if (e.type == ConfigureNotify && (e.xconfigure.width != width || e.xconfigure.height != height))
                peer::SetupProjection(width = e.xconfigure.width, height = e.xconfigure.height);
            if (e.type == KeyPress && XLookupKeysym(&e.xkey, 0) == XK_Escape) running = false;
            if (e.type == ClientMessage && static_cast<Atom>(e.xclient.data.l[0]) == deleteWindow) running = false;
        }
        if (!running) break;
        if (exposed) {
            // The first frame is at 1 degree; at phi 50 the cube is turned 50 degrees about y and
            // 5 about x.
            peer::Draw(phi += 1);
            eglSwapBuffers(egl, surface);
        }
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // Until the first expose it sleeps without limit; afterwards an event can end the 10 ms
        // early and bring the next frame forward.
        poll(&connection, 1, exposed ? 10 : -1);
    }
    // Released first, since a context still current is only marked for destruction; EGL ends
    // before the connection it uses closes.
    eglMakeCurrent(egl, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(egl, context);
    eglDestroySurface(egl, surface);
    eglTerminate(egl);
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return 0;
}
