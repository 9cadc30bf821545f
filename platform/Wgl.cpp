// Wgl.cpp: device contexts, pixel formats and rendering contexts over the
// backend's OpenGL windows, and the window-level calls.
#include "Wgl.h"

#include "Forms.h"
#include "PlatformState.h"
#include "PlatformWindow.h"

namespace vexlor {

struct TDeviceContext {
    HWND window;
};

struct TRenderContext {
    HWND window;
    TBackendContext* context;
};

namespace {

bool DescriptorAsksForOpenGL(const PIXELFORMATDESCRIPTOR* p) {
    return p && p->nSize == sizeof(PIXELFORMATDESCRIPTOR) && p->nVersion == 1 &&
           (p->dwFlags & PFD_SUPPORT_OPENGL) && (p->dwFlags & PFD_DRAW_TO_WINDOW) &&
           p->iPixelType == PFD_TYPE_RGBA && p->iLayerType == PFD_MAIN_PLANE;
}

// The descriptor's colour bits count red, green and blue (32 means 8 each, with
// padding); alpha, depth and stencil are asked for separately.
TSurfaceRequest SurfaceFor(const PIXELFORMATDESCRIPTOR& p) {
    const int perComponent = p.cColorBits >= 24 ? 8 : (p.cColorBits >= 15 ? 5 : 3);
    TSurfaceRequest s;
    s.red = s.green = s.blue = perComponent;
    s.alpha = p.cAlphaBits;
    s.depth = p.cDepthBits;
    s.stencil = p.cStencilBits;
    s.doubleBuffer = (p.dwFlags & PFD_DOUBLEBUFFER) != 0;
    return s;
}

}  // namespace

HDC GetDC(HWND hWnd) { return hWnd ? new TDeviceContext{hWnd} : nullptr; }

int ReleaseDC(HWND hWnd, HDC hDC) {
    if (!hDC || hDC->window != hWnd) return 0;
    delete hDC;
    return 1;
}

int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd) {
    if (!hDC || !DescriptorAsksForOpenGL(ppfd)) return 0;
    return Platform().StartVideo() ? 1 : 0;
}

bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd) {
    if (!hDC || iPixelFormat != 1 || !DescriptorAsksForOpenGL(ppfd)) return false;
    TPlatformWindow* w = hDC->window;
    if (w->pixelFormatSet || w->native) return false;  // fixed once the window exists
    Platform().backend->RequestSurface(SurfaceFor(*ppfd));
    if (!MaterializeWindow(w, true)) return false;
    w->pixelFormatSet = true;
    return true;
}

bool SwapBuffers(HDC hDC) {
    if (!hDC || !hDC->window->native || !hDC->window->opengl) return false;
    Platform().backend->SwapBuffers(hDC->window->native);
    return true;
}

HGLRC wglCreateContext(HDC hDC) {
    if (!hDC || !hDC->window->opengl) return nullptr;
    TBackendContext* context = Platform().backend->CreateContext(hDC->window->native);
    return context ? new TRenderContext{hDC->window, context} : nullptr;
}

// The layer knows which of the program's contexts is current (the backend
// puts it back whenever a box's drawing made another current), so making the
// current one current again costs a comparison: a viewer makes its own
// current before each frame, and with one window it always is.
bool wglMakeCurrent(HDC hDC, HGLRC hglrc) {
    // Two nulls release the current context; a window with no context to
    // make current is a failure.
    if (!hglrc) {
        if (hDC) return false;
        if (Application) {
            Platform().backend->MakeCurrent(nullptr, nullptr);
            Platform().currentContext = nullptr;
        }
        return true;
    }
    if (!hDC || hDC->window != hglrc->window) return false;
    TPlatformState& platform = Platform();
    if (platform.currentContext == hglrc) return true;
    platform.currentContext = nullptr;
    if (!platform.backend->MakeCurrent(hDC->window->native, hglrc->context)) return false;
    platform.currentContext = hglrc;
    return true;
}

bool wglDeleteContext(HGLRC hglrc) {
    if (!hglrc) return false;
    // A context that outlives the application went with its window system.
    if (TPlatformState* platform = PlatformIfAny()) {
        if (platform->currentContext == hglrc) platform->currentContext = nullptr;
        platform->backend->DeleteContext(hglrc->context);
    }
    delete hglrc;
    return true;
}

bool ShowWindow(HWND hWnd, int nCmdShow) {
    if (!hWnd || !hWnd->form) return false;
    TBackend& backend = *Platform().backend;
    if (nCmdShow == SW_HIDE) {
        if (hWnd->native) backend.HideWindow(hWnd->native);
        return true;
    }
    hWnd->form->Show();
    if (!hWnd->native) return false;
    switch (nCmdShow) {
    case SW_SHOWMAXIMIZED: backend.MaximizeWindow(hWnd->native); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE: backend.MinimizeWindow(hWnd->native); break;
    case SW_RESTORE: backend.RestoreWindow(hWnd->native); break;
    default: break;
    }
    return true;
}

bool IsWindowVisible(HWND hWnd) { return hWnd && hWnd->form && hWnd->form->Visible(); }

bool IsIconic(HWND hWnd) { return hWnd && hWnd->native && Platform().backend->IsMinimized(hWnd->native); }

void PostQuitMessage(int nExitCode) {
    if (!Application) return;  // no loop to end
    Application->SetExitCode(nExitCode);
    Platform().loop.PostQuit();
}

}  // namespace vexlor
