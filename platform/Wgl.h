/// @file Wgl.h
/// @brief Device contexts, pixel formats, OpenGL rendering contexts and the
/// window-level calls, with the classic names and results (BOOL-like bool).
///
/// TVexlor makes these calls itself; a viewer derived from it needs none of
/// them. They are here for a form that sets up OpenGL on its own.
///
/// @threading GUI thread only, all of them: the rendering context is current
/// on the thread that made it current.
#pragma once

#include <cstdint>

#include "Messages.h"

namespace vexlor {

/// @brief What a window's drawing surface should have, for ChoosePixelFormat
/// and SetPixelFormat.
///
/// Zero-fill it, then set the fields named below; the layer reads only those
/// and ignores the rest, which keep the classic layout (40 bytes).
struct PIXELFORMATDESCRIPTOR {
    std::uint16_t nSize;    ///< sizeof(PIXELFORMATDESCRIPTOR), 40; any other value is refused.
    std::uint16_t nVersion; ///< 1; any other value is refused.
    DWORD dwFlags;          ///< PFD_ flags: PFD_SUPPORT_OPENGL and PFD_DRAW_TO_WINDOW are required.
    BYTE iPixelType;        ///< PFD_TYPE_RGBA, the only type accepted.
    BYTE cColorBits;        ///< Bits of red, green and blue together: 24 or more give 8 each, 15 or more 5.
    BYTE cRedBits;          ///< Ignored.
    BYTE cRedShift;         ///< Ignored.
    BYTE cGreenBits;        ///< Ignored.
    BYTE cGreenShift;       ///< Ignored.
    BYTE cBlueBits;         ///< Ignored.
    BYTE cBlueShift;        ///< Ignored.
    BYTE cAlphaBits;        ///< Bits of alpha in the surface; 0 for none (TVexlor asks for none).
    BYTE cAlphaShift;       ///< Ignored.
    BYTE cAccumBits;        ///< Ignored: there is no accumulation buffer.
    BYTE cAccumRedBits;     ///< Ignored.
    BYTE cAccumGreenBits;   ///< Ignored.
    BYTE cAccumBlueBits;    ///< Ignored.
    BYTE cAccumAlphaBits;   ///< Ignored.
    BYTE cDepthBits;        ///< Bits of the depth buffer at least; TVexlor asks for 16.
    BYTE cStencilBits;      ///< Bits of the stencil buffer; 0 for none.
    BYTE cAuxBuffers;       ///< Ignored: there are no auxiliary buffers.
    BYTE iLayerType;        ///< PFD_MAIN_PLANE, the only layer accepted.
    BYTE bReserved;         ///< Ignored.
    DWORD dwLayerMask;      ///< Ignored.
    DWORD dwVisibleMask;    ///< Ignored.
    DWORD dwDamageMask;     ///< Ignored.
};
static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);

constexpr DWORD PFD_DOUBLEBUFFER = 0x00000001;   ///< dwFlags: a back buffer that SwapBuffers shows.
constexpr DWORD PFD_DRAW_TO_WINDOW = 0x00000004; ///< dwFlags: the surface is a window's (required).
constexpr DWORD PFD_SUPPORT_OPENGL = 0x00000020; ///< dwFlags: OpenGL draws on it (required).
constexpr BYTE PFD_TYPE_RGBA = 0;                ///< iPixelType: RGBA colours (the only type).
constexpr BYTE PFD_MAIN_PLANE = 0;               ///< iLayerType: the main plane (the only layer).

constexpr int SW_HIDE = 0;          ///< ShowWindow: hide the window.
constexpr int SW_SHOWNORMAL = 1;    ///< ShowWindow: show it as it is.
constexpr int SW_SHOWMINIMIZED = 2; ///< ShowWindow: show it, then minimise it.
constexpr int SW_SHOWMAXIMIZED = 3; ///< ShowWindow: show it, then maximise it (Enter in a TVexlor).
constexpr int SW_SHOW = 5;          ///< ShowWindow: show it as it is.
constexpr int SW_MINIMIZE = 6;      ///< ShowWindow: show it, then minimise it.
constexpr int SW_RESTORE = 9;       ///< ShowWindow: show it, then give it its normal size and place again.

/// @brief The window's device context; ReleaseDC gives it back.
/// @param[in] hWnd A form's Handle().
/// @return A new device context, or null for a null window.
VEXLOR_API HDC GetDC(HWND hWnd);
/// @brief Gives back a device context that GetDC made for hWnd.
/// @return 1 when hDC was hWnd's and is now released, 0 otherwise (nothing is released).
VEXLOR_API int ReleaseDC(HWND hWnd, HDC hDC);

/// @brief The index of the format on hDC closest to the descriptor, 0 when none fits.
///
/// There is one format, 1: an OpenGL RGBA window surface as the descriptor's
/// colour, alpha, depth and stencil bits and its double-buffer flag ask.
///
/// @return 1, or 0 when hDC is null, the descriptor asks for anything but an
/// OpenGL RGBA window in the main plane, or no display can be opened.
VEXLOR_API int ChoosePixelFormat(HDC hDC, const PIXELFORMATDESCRIPTOR* ppfd);
/// @brief Makes the format the window's; a window's format can be set once.
///
/// The window is created here, with the surface the descriptor asks for (it
/// appears on the screen later, when the form is shown).
///
/// @return True on success; false for a format other than 1, a descriptor
/// ChoosePixelFormat would refuse, a window whose format is set or that exists
/// already, or a window the window system refuses.
VEXLOR_API bool SetPixelFormat(HDC hDC, int iPixelFormat, const PIXELFORMATDESCRIPTOR* ppfd);
/// @brief Shows the back buffer: the frame just drawn appears.
/// @return False when the window has no OpenGL surface (its format was never set).
VEXLOR_API bool SwapBuffers(HDC hDC);

/// @brief A new rendering context for the window of hDC, not yet current; null
/// when the window has no OpenGL pixel format or the context cannot be made.
///
/// The context is OpenGL 1.1 or later, compatibility profile, as the window
/// system's driver gives it (Mesa's, on Debian).
VEXLOR_API HGLRC wglCreateContext(HDC hDC);
/// @brief Makes hglrc current on the calling thread; with a null hglrc, makes none current.
/// @param[in] hDC The device context of hglrc's window; null together with a null hglrc.
/// @param[in] hglrc The context, or null to release the current one.
/// @return True on success; false when hDC is not of hglrc's window, when only
/// hglrc is null, or when the driver refuses.
VEXLOR_API bool wglMakeCurrent(HDC hDC, HGLRC hglrc);
/// @brief Deletes a rendering context; release it first (wglMakeCurrent with two nulls).
/// @return False for a null context.
VEXLOR_API bool wglDeleteContext(HGLRC hglrc);

/// @brief Hides, shows, maximises, minimises or restores the form's window.
///
/// Every command but SW_HIDE shows the form first (TForm::Show). Maximising and
/// restoring are requests to the window manager: the new size arrives later, as
/// a WM_SIZE message. Under a tiling Wayland compositor they may change nothing.
///
/// @param[in] hWnd A form's Handle().
/// @param[in] nCmdShow One of the SW_ values.
/// @return False when hWnd is null or its window cannot be made.
VEXLOR_API bool ShowWindow(HWND hWnd, int nCmdShow);
/// @brief Whether the window is shown (it may still be minimised).
/// @return False for a null handle, a window not made yet, or a hidden one.
VEXLOR_API bool IsWindowVisible(HWND hWnd);
/// @brief Whether the window is minimised.
/// @return False for a null handle or a window not made yet.
VEXLOR_API bool IsIconic(HWND hWnd);
/// @brief Ends the message loop with the exit code.
///
/// TApplication::Run returns once the messages being handled are done, and
/// TApplication::ExitCode gives nExitCode. A message box open now is closed.
/// TVexlor's destructor calls it with 0.
///
/// @param[in] nExitCode The exit code the program is to return.
/// @errors Without a TApplication it does nothing: there is no loop to end.
VEXLOR_API void PostQuitMessage(int nExitCode);

}  // namespace vexlor
