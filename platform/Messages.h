/// @file Messages.h
/// @brief The handle types, the window message record and the message, key
/// and flag numbers.
///
/// They keep the classic desktop layout and values, so forms decode a message's
/// words exactly as they would on the original platform.
#pragma once

#include <cstdint>

#include "Export.h"

/// @brief Everything the framework, its platform layer and the texture loader
/// declare.
///
/// No name of the installed headers lies outside this namespace but the macros,
/// so a viewer may include the window system's own headers (Xlib, GLX) beside
/// them. All of it is for the GUI thread, the thread that made the
/// TApplication, unless a name says otherwise.
namespace vexlor {

using BYTE = std::uint8_t;     ///< An unsigned 8-bit value.
using WORD = std::uint16_t;    ///< An unsigned 16-bit value; key codes are WORDs.
using DWORD = std::uint32_t;   ///< An unsigned 32-bit value.
using UINT = std::uint32_t;    ///< An unsigned 32-bit value; message numbers are UINTs.
using WPARAM = std::uintptr_t; ///< A message's first parameter, pointer-sized and unsigned.
using LPARAM = std::intptr_t;  ///< A message's second parameter, pointer-sized and signed.
using LRESULT = std::intptr_t; ///< A message's result, pointer-sized and signed.

// Handles: a window, its device context and an OpenGL rendering context. Their
// records belong to the layer; callers only pass them around.
struct TPlatformWindow;
struct TDeviceContext;
struct TRenderContext;
/// @brief A window: TForm::Handle gives a form's. Its record belongs to the
/// layer; callers only pass it around.
using HWND = TPlatformWindow*;
/// @brief A window's device context, from GetDC until ReleaseDC; what the
/// pixel format, the rendering context and SwapBuffers are asked of.
using HDC = TDeviceContext*;
/// @brief An OpenGL rendering context, from wglCreateContext until
/// wglDeleteContext.
using HGLRC = TRenderContext*;

/// @brief One window message, as TForm::WndProc receives it.
///
/// The words are laid out as on the original platform: for mouse messages
/// LParam holds the client position (x in the low word, y in the high word, each
/// a signed 16-bit value) and WParam the MK_ flags; for WM_KEYDOWN WParam is the
/// virtual-key code; for WM_MOUSEWHEEL the high word of WParam is the signed
/// wheel delta (WHEEL_DELTA a notch).
struct TMessage {
    UINT Msg = 0;       ///< The message number, one of the WM_ values.
    WPARAM WParam = 0;  ///< The first parameter; its meaning depends on Msg.
    LPARAM LParam = 0;  ///< The second parameter; its meaning depends on Msg.
    LRESULT Result = 0; ///< The result a handler leaves; nothing in the layer reads it.
};

/// @brief The low 16 bits of a message word, e.g. a mouse message's x.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
/// @brief Bits 16 to 31 of a message word, e.g. a mouse message's y or the wheel delta.
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
/// @brief An LParam of two 16-bit halves: low in bits 0 to 15, high in bits 16 to 31.
///
/// Negative values keep their low 16 bits, so LOWORD gives back the 16-bit
/// two's complement of a position left of or above the window.
constexpr LPARAM MAKELPARAM(int low, int high) {
    return static_cast<LPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(low & 0xFFFF));
}

// Window messages.
constexpr UINT WM_NULL = 0x0000;          ///< No message.
/// The client area changed size: WParam a SIZE_ kind, LParam the new width and height.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;         ///< The client area must be drawn again.
/// The window manager asks the window to close; TForm::WndProc calls Close.
constexpr UINT WM_CLOSE = 0x0010;
/// A key went down (again for each auto-repeat): WParam the virtual-key code.
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;         ///< A key was let go: WParam the virtual-key code.
constexpr UINT WM_SYSKEYDOWN = 0x0104;    ///< A key went down while Alt was held: WParam the virtual-key code.
constexpr UINT WM_SYSKEYUP = 0x0105;      ///< A key was let go while Alt was held.
constexpr UINT WM_SYSCOMMAND = 0x0112;    ///< A window command (maximise, restore, ...): WParam an SC_ value.
constexpr UINT WM_TIMER = 0x0113;         ///< A timer tick (TTimer calls OnTimer instead of sending it to a form).
/// The pointer moved: WParam the MK_ flags held, LParam the client position.
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;   ///< The left button went down: LParam the client position.
constexpr UINT WM_LBUTTONUP = 0x0202;     ///< The left button was let go: LParam the client position.
constexpr UINT WM_LBUTTONDBLCLK = 0x0203; ///< A double click of the left button.
constexpr UINT WM_RBUTTONDOWN = 0x0204;   ///< The right button went down: LParam the client position.
constexpr UINT WM_RBUTTONUP = 0x0205;     ///< The right button was let go: LParam the client position.
constexpr UINT WM_RBUTTONDBLCLK = 0x0206; ///< A double click of the right button.
constexpr UINT WM_MBUTTONDOWN = 0x0207;   ///< The middle button went down.
constexpr UINT WM_MBUTTONUP = 0x0208;     ///< The middle button was let go.
constexpr UINT WM_MBUTTONDBLCLK = 0x0209; ///< A double click of the middle button.
/// The wheel turned: the high word of WParam the signed delta, positive away from the user.
constexpr UINT WM_MOUSEWHEEL = 0x020A;
/// A border is being dragged. The layer itself sends WM_SIZE for each step of a
/// resize instead; TVexlor handles both alike.
constexpr UINT WM_SIZING = 0x0214;

// WM_SIZE kinds (WParam).
constexpr WPARAM SIZE_RESTORED = 0;  ///< WM_SIZE: the window has its normal size (or was resized).
constexpr WPARAM SIZE_MINIMIZED = 1; ///< WM_SIZE: the window was minimised.
constexpr WPARAM SIZE_MAXIMIZED = 2; ///< WM_SIZE: the window was maximised.

// WM_SYSCOMMAND commands; the four low bits of WParam are reserved.
/// WM_SYSCOMMAND: minimise. Compare with WParam & 0xFFF0: the low four bits are reserved.
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030; ///< WM_SYSCOMMAND: maximise (the maximise button, a double click on the title).
constexpr WPARAM SC_CLOSE = 0xF060;    ///< WM_SYSCOMMAND: close.
constexpr WPARAM SC_RESTORE = 0xF120;  ///< WM_SYSCOMMAND: back to the normal size.

// Key-state flags of mouse messages (WParam).
constexpr WPARAM MK_LBUTTON = 0x0001;  ///< Mouse messages' WParam: the left button is held.
constexpr WPARAM MK_RBUTTON = 0x0002;  ///< Mouse messages' WParam: the right button is held.
constexpr WPARAM MK_SHIFT = 0x0004;    ///< Mouse messages' WParam: Shift is held.
constexpr WPARAM MK_CONTROL = 0x0008;  ///< Mouse messages' WParam: Ctrl is held.
constexpr WPARAM MK_MBUTTON = 0x0010;  ///< Mouse messages' WParam: the middle button is held.
constexpr WPARAM MK_XBUTTON1 = 0x0020; ///< Mouse messages' WParam: the first extra button is held.
constexpr WPARAM MK_XBUTTON2 = 0x0040; ///< Mouse messages' WParam: the second extra button is held.

/// @brief One notch of a mouse wheel, in WM_MOUSEWHEEL's delta units.
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes.
constexpr WORD VK_BACK = 0x08;     ///< Backspace.
constexpr WORD VK_TAB = 0x09;      ///< Tab.
constexpr WORD VK_RETURN = 0x0D;   ///< Enter (both the main one and the keypad's).
constexpr WORD VK_SHIFT = 0x10;    ///< Either Shift key.
constexpr WORD VK_CONTROL = 0x11;  ///< Either Ctrl key.
constexpr WORD VK_MENU = 0x12;     ///< Either Alt key.
constexpr WORD VK_PAUSE = 0x13;    ///< Pause.
constexpr WORD VK_CAPITAL = 0x14;  ///< Caps Lock.
constexpr WORD VK_ESCAPE = 0x1B;   ///< Esc.
constexpr WORD VK_SPACE = 0x20;    ///< The space bar.
constexpr WORD VK_PRIOR = 0x21;    ///< Page Up.
constexpr WORD VK_NEXT = 0x22;     ///< Page Down.
constexpr WORD VK_END = 0x23;      ///< End.
constexpr WORD VK_HOME = 0x24;     ///< Home.
constexpr WORD VK_LEFT = 0x25;     ///< The left arrow.
constexpr WORD VK_UP = 0x26;       ///< The up arrow.
constexpr WORD VK_RIGHT = 0x27;    ///< The right arrow.
constexpr WORD VK_DOWN = 0x28;     ///< The down arrow.
constexpr WORD VK_INSERT = 0x2D;   ///< Insert.
constexpr WORD VK_DELETE = 0x2E;   ///< Delete.
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A, as their characters.
/// @brief The keypad's 0; its 1 to 9 follow as 0x61 to 0x69.
///
/// The main keyboard's digits and letters have no names: '0' to '9' are 0x30 to
/// 0x39 and 'A' to 'Z' are 0x41 to 0x5A, their characters' codes, with or
/// without Shift.
constexpr WORD VK_NUMPAD0 = 0x60;
constexpr WORD VK_MULTIPLY = 0x6A; ///< The keypad's *.
constexpr WORD VK_ADD = 0x6B;      ///< The keypad's +.
constexpr WORD VK_SUBTRACT = 0x6D; ///< The keypad's -.
constexpr WORD VK_DECIMAL = 0x6E;  ///< The keypad's decimal point.
constexpr WORD VK_DIVIDE = 0x6F;   ///< The keypad's /.
constexpr WORD VK_F1 = 0x70;       ///< F1; F2 to F12 are not named.
constexpr WORD VK_NUMLOCK = 0x90;  ///< Num Lock.
constexpr WORD VK_SCROLL = 0x91;   ///< Scroll Lock.
constexpr WORD VK_OEM_1 = 0xBA;       ///< The main keyboard's ;: key (US layout).
constexpr WORD VK_OEM_PLUS = 0xBB;    ///< The main keyboard's =+ key.
constexpr WORD VK_OEM_COMMA = 0xBC;   ///< The main keyboard's ,< key.
constexpr WORD VK_OEM_MINUS = 0xBD;   ///< The main keyboard's -_ key.
constexpr WORD VK_OEM_PERIOD = 0xBE;  ///< The main keyboard's .> key.
constexpr WORD VK_OEM_2 = 0xBF;       ///< The main keyboard's /? key (US layout).
constexpr WORD VK_OEM_3 = 0xC0;       ///< The main keyboard's `~ key (US layout).
constexpr WORD VK_OEM_4 = 0xDB;       ///< The main keyboard's [{ key (US layout).
constexpr WORD VK_OEM_5 = 0xDC;       ///< The main keyboard's backslash | key (US layout).
constexpr WORD VK_OEM_6 = 0xDD;       ///< The main keyboard's ]} key (US layout).
constexpr WORD VK_OEM_7 = 0xDE;       ///< The main keyboard's '" key (US layout).

}  // namespace vexlor
