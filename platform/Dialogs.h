// Dialogs.h: modal message boxes, drawn by the layer. Each returns once the
// user dismisses it (or the program is asked to end); meanwhile the
// application's loop goes on (timers tick, windows repaint) and keys, clicks
// and the wheel meant for the program's windows are dropped. The text is UTF-8.
//
// Where no display is open (no application, Initialize not called or failed,
// or the display gone) nobody could see a box or dismiss it: the text goes to
// standard error as "title: text" and the call returns at once, as OK.
#pragma once

#include <functional>
#include <string>

#include "Messages.h"
#include "SysUtils.h"

namespace vexlor {

constexpr unsigned MB_OK = 0x00000000;
constexpr unsigned MB_ICONERROR = 0x00000010;
constexpr unsigned MB_ICONSTOP = MB_ICONERROR;
constexpr unsigned MB_ICONWARNING = 0x00000030;
constexpr unsigned MB_ICONINFORMATION = 0x00000040;
constexpr int IDOK = 1;

// A box with the text and one OK button, titled with the application's title,
// owned by the main form while that is on the screen.
VEXLOR_API void ShowMessage(const AnsiString& Msg);

// A box owned by hWnd (or by no window when null) with the given title and
// style; returns the button pressed, IDOK.
VEXLOR_API int MessageBoxA(HWND hWnd, const char* lpText, const char* lpCaption, unsigned uType);

// While a hook is set, boxes are not shown: the hook receives each box's title
// and text instead and the box counts as dismissed with OK. Tests set it so
// they never block; an empty function removes it.
using TMessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;
VEXLOR_API void SetMessageBoxHook(TMessageBoxHook hook);

}  // namespace vexlor
