// TestSeams.h: switches for tests only, to force failures that a working
// machine never shows. Not part of any user-visible setting.
#pragma once

#include "Classes.h"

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

}  // namespace platform_testing

}  // namespace vexlor
