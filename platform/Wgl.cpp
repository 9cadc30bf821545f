#include "Wgl.h"

#include <SDL.h>

#include "Forms.h"
#include "MessageLoop.h"
#include "PlatformWindow.h"
#include "TestSeams.h"

namespace vexlor {

struct TDeviceContext {
    HWND window;
};

struct TRenderContext {
    HWND window;
    SDL_GLContext context;
};

namespace {

struct ForcedFailures {
    bool pixelFormat = false;
    bool createContext = false;
    bool makeCurrent = false;
};

ForcedFailures& Forced() {
    static ForcedFailures forced;
    return forced;
}

bool DescriptorAsksForOpenGL(const PIXELFORMATDESCRIPTOR* p) {
    return p && p->nSize == sizeof(PIXELFORMATDESCRIPTOR) && p->nVersion == 1 &&
           (p->dwFlags & PFD_SUPPORT_OPENGL) && (p->dwFlags & PFD_DRAW_TO_WINDOW) &&
           p->iPixelType == PFD_TYPE_RGBA && p->iLayerType == PFD_MAIN_PLANE;
}

// The descriptor's colour bits count red, green and blue (32 means 8 each, with
// padding); alpha, depth and stencil are asked for separately.
void RequestSurface(const PIXELFORMATDESCRIPTOR& p) {
    const int perComponent = p.cColorBits >= 24 ? 8 : (p.cColorBits >= 15 ? 5 : 3);
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, perComponent);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, perComponent);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, perComponent);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, p.cAlphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, p.cDepthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, p.cStencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, (p.dwFlags & PFD_DOUBLEBUFFER) ? 1 : 0);
}

}  // namespace

namespace platform_testing {

void ForceGraphicsFailure(GraphicsFailure which, bool forced) {
    switch (which) {
    case GraphicsFailure::PixelFormat: Forced().pixelFormat = forced; break;
    case GraphicsFailure::CreateContext: Forced().createContext = forced; break;
    case GraphicsFailure::MakeCurrent: Forced().makeCurrent = forced; break;
    }
}

void ClearForcedFailures() { Forced() = ForcedFailures{}; }

}  // namespace platform_testing

HDC GetDC(HWND hWnd) { return hWnd ? new TDeviceContext{hWnd} : nullptr; }

int ReleaseDC(HWND hWnd, HDC hDC) {
    if (!hDC || hDC->window != hWnd) return 0;
    delete hDC;
    return 1;
}

int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd) {
    if (Forced().pixelFormat || !hDC || !DescriptorAsksForOpenGL(ppfd)) return 0;
    return EnsureVideo() ? 1 : 0;
}

bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd) {
    if (!hDC || iPixelFormat != 1 || !DescriptorAsksForOpenGL(ppfd)) return false;
    TPlatformWindow* w = hDC->window;
    if (w->pixelFormatSet || w->sdl) return false;  // fixed once the window exists
    RequestSurface(*ppfd);
    if (!MaterializeWindow(w, true)) return false;
    w->pixelFormatSet = true;
    return true;
}

bool SwapBuffers(HDC hDC) {
    if (!hDC || !hDC->window->sdl || !hDC->window->opengl) return false;
    SDL_GL_SwapWindow(hDC->window->sdl);
    return true;
}

HGLRC wglCreateContext(HDC hDC) {
    if (Forced().createContext || !hDC || !hDC->window->opengl) return nullptr;
    SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
    SDL_GLContext previous = SDL_GL_GetCurrentContext();
    SDL_GLContext context = SDL_GL_CreateContext(hDC->window->sdl);
    if (!context) return nullptr;
    // Frames are paced by the form's timer, not by the display's refresh.
    SDL_GL_SetSwapInterval(0);
    // A new context is not current until wglMakeCurrent says so.
    SDL_GL_MakeCurrent(previousWindow, previous);
    return new TRenderContext{hDC->window, context};
}

bool wglMakeCurrent(HDC hDC, HGLRC hglrc) {
    if (!hglrc) {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        return true;
    }
    if (Forced().makeCurrent || !hDC || hDC->window != hglrc->window) return false;
    return SDL_GL_MakeCurrent(hDC->window->sdl, hglrc->context) == 0;
}

bool wglDeleteContext(HGLRC hglrc) {
    if (!hglrc) return false;
    if (SDL_GL_GetCurrentContext() == hglrc->context) SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
    SDL_GL_DeleteContext(hglrc->context);
    delete hglrc;
    return true;
}

bool ShowWindow(HWND hWnd, int nCmdShow) {
    if (!hWnd || !hWnd->form) return false;
    if (nCmdShow == SW_HIDE) {
        if (hWnd->sdl) SDL_HideWindow(hWnd->sdl);
        return true;
    }
    hWnd->form->Show();
    if (!hWnd->sdl) return false;
    switch (nCmdShow) {
    case SW_SHOWMAXIMIZED: SDL_MaximizeWindow(hWnd->sdl); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: SDL_MinimizeWindow(hWnd->sdl); break;
    case SW_RESTORE: SDL_RestoreWindow(hWnd->sdl); break;
    default: break;
    }
    return true;
}

void PostQuitMessage(int nExitCode) {
    Application->SetExitCode(nExitCode);
    message_loop::PostQuit();
}

}  // namespace vexlor
