// Wgl.h: device contexts, pixel formats, OpenGL rendering contexts and the
// window-level calls, with the classic names and results (BOOL-like bool).
#pragma once

#include <cstdint>

#include "Messages.h"

namespace vexlor {

struct PIXELFORMATDESCRIPTOR {
    std::uint16_t nSize;
    std::uint16_t nVersion;
    DWORD dwFlags;
    BYTE iPixelType;
    BYTE cColorBits;
    BYTE cRedBits;
    BYTE cRedShift;
    BYTE cGreenBits;
    BYTE cGreenShift;
    BYTE cBlueBits;
    BYTE cBlueShift;
    BYTE cAlphaBits;
    BYTE cAlphaShift;
    BYTE cAccumBits;
    BYTE cAccumRedBits;
    BYTE cAccumGreenBits;
    BYTE cAccumBlueBits;
    BYTE cAccumAlphaBits;
    BYTE cDepthBits;
    BYTE cStencilBits;
    BYTE cAuxBuffers;
    BYTE iLayerType;
    BYTE bReserved;
    DWORD dwLayerMask;
    DWORD dwVisibleMask;
    DWORD dwDamageMask;
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004;
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020;
constexpr BYTE PFD_TYPE_RGBA = 0;
constexpr BYTE PFD_MAIN_PLANE = 0;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// The window's device context; ReleaseDC gives it back.
VEXLOR_API HDC GetDC(HWND hWnd);
VEXLOR_API int ReleaseDC(HWND hWnd, HDC hDC);

// The index of the format on hDC closest to the descriptor, 0 when none fits.
VEXLOR_API int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd);
// Makes the format the window's; a window's format can be set once.
VEXLOR_API bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
VEXLOR_API bool SwapBuffers(HDC hDC);

// A new rendering context for the window of hDC, not yet current; null when the
// window has no OpenGL pixel format or the context cannot be made.
VEXLOR_API HGLRC wglCreateContext(HDC hDC);
// Makes hglrc current on the calling thread; with a null hglrc, makes none current.
VEXLOR_API bool wglMakeCurrent(HDC hDC, HGLRC hglrc);
VEXLOR_API bool wglDeleteContext(HGLRC hglrc);

VEXLOR_API bool ShowWindow(HWND hWnd, int nCmdShow);
// Whether the window is shown (it may still be minimised).
VEXLOR_API bool IsWindowVisible(HWND hWnd);
// Whether the window is minimised.
VEXLOR_API bool IsIconic(HWND hWnd);
// Ends the message loop with the exit code.
VEXLOR_API void PostQuitMessage(int nExitCode);

}  // namespace vexlor
