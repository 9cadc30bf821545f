/// @file Dialogs.h
/// @brief Modal message boxes, drawn by the layer.
///
/// Each returns once the user dismisses it (or the program is asked to end);
/// meanwhile the application's loop goes on (timers tick, windows repaint) and
/// keys, clicks and the wheel meant for the program's windows are dropped. The
/// text is UTF-8.
///
/// Where nobody could see a box or dismiss it (no application, Initialize not
/// called or failed, the display gone, or a video driver that draws into
/// memory alone: SDL's `offscreen` and `dummy`, see TApplication::ScreenSeen)
/// the text goes to standard error as "title: text" and the call returns at
/// once, as OK.
#pragma once

#include <functional>
#include <string>

#include "Messages.h"
#include "SysUtils.h"

namespace vexlor {

constexpr unsigned MB_OK = 0x00000000;             ///< MessageBoxA style: one OK button, the information icon.
constexpr unsigned MB_ICONERROR = 0x00000010;      ///< MessageBoxA style: the stop icon, for an error.
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;     ///< MessageBoxA style: the same as MB_ICONERROR.
constexpr unsigned MB_ICONWARNING = 0x00000030;    ///< MessageBoxA style: accepted; the box shows the information icon.
constexpr unsigned MB_ICONINFORMATION = 0x00000040; ///< MessageBoxA style: the information icon.
constexpr int IDOK = 1;                            ///< MessageBoxA's result: the OK button (the only one).

/// @brief A box with the text and one OK button, titled with the application's
/// title, owned by the main form while that is on the screen.
///
/// The title is TApplication::Title (the program's name unless set), or the
/// program's name when there is no application.
///
/// @param[in] Msg The text, UTF-8; line feeds break lines.
/// @errors Without a display seen (see above), or when the box cannot be drawn (no font), the
/// text goes to standard error as "title: text" and the call returns at once.
/// @threading GUI thread only. Handlers of the program's windows and timers run
/// while the box is open.
VEXLOR_API void ShowMessage(const AnsiString& Msg);

/// @brief A box owned by hWnd (or by no window when null) with the given title
/// and style; returns the button pressed, IDOK.
///
/// @param[in] hWnd The owner window, or null.
/// @param[in] lpText The text, UTF-8; null counts as empty.
/// @param[in] lpCaption The title, UTF-8; null counts as empty.
/// @param[in] uType The style: MB_OK, or one of the MB_ICON values (only the
/// stop icon looks different).
/// @return IDOK, also when the box could not be shown or the program was asked
/// to end while it was open.
/// @errors As ShowMessage: without a display the text goes to standard error.
/// @threading GUI thread only.
VEXLOR_API int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, unsigned uType);

/// @brief What receives a box's title and text instead of the user: see SetMessageBoxHook.
using TMessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;
/// @brief While a hook is set, boxes are not shown: the hook receives each
/// box's title and text instead and the box counts as dismissed with OK.
///
/// Tests set it so they never block; a program that must not wait on a user
/// (a batch tool) may do the same.
///
/// @param[in] hook The receiver; an empty function removes it and boxes are
/// shown again.
/// @threading GUI thread only.
VEXLOR_API void SetMessageBoxHook(TMessageBoxHook hook);

}  // namespace vexlor
