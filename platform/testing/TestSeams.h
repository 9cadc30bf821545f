// TestSeams.h: switches for the layer's tests only, to force failures that a
// working machine never shows and to drive the loop by hand. Built into the
// library, but the header is not installed: nothing a program sets.
#pragma once

#include <cstdint>
#include <functional>

#include "Classes.h"
#include "Messages.h"

namespace vexlor {

namespace platform_testing {

enum class GraphicsFailure { PixelFormat, CreateContext, MakeCurrent };

// While forced, ChoosePixelFormat returns 0, wglCreateContext returns null or
// wglMakeCurrent fails, respectively.
void ForceGraphicsFailure(GraphicsFailure which, bool forced);
void ClearForcedFailures();

// The shift state that key events dispatched outside the message loop see (the
// loop sets it for each key message it dispatches).
void SetKeyboardShiftState(TShiftState state);

// Forgets a pending quit message and a terminated message loop, so the next
// test's loop runs.
void ResetApplicationState();

// The loop's clock, in milliseconds; an empty function gives back the real one.
void SetClock(std::function<double()> clock);

// Puts a message in the loop's queue for the window, as if posted.
void Post(HWND window, const TMessage& msg);

// The event id of the innermost message box open now; 0 when none is.
std::uint32_t OpenBoxEventId();

// The id the window system's events carry for the window, for hand-made events.
std::uint32_t WindowEventId(HWND window);

}  // namespace platform_testing

}  // namespace vexlor
