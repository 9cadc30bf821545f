// TestSeams.cpp: the test switches, set on the application's platform state.
#include "TestSeams.h"

#include "Forms.h"
#include "PlatformState.h"
#include "PlatformWindow.h"

namespace vexlor {

namespace platform_testing {

// Changes only the named switch; it stays as set until it is set again or ClearForcedFailures
// resets them all.
void ForceGraphicsFailure(GraphicsFailure which, bool forced) {
    TForcedFailures& f = Platform().forced;
    switch (which) {
    case GraphicsFailure::PixelFormat: f.pixelFormat = forced; break;
    case GraphicsFailure::CreateContext: f.createContext = forced; break;
    case GraphicsFailure::MakeCurrent: f.makeCurrent = forced; break;
    }
}

void ClearForcedFailures() { Platform().forced = TForcedFailures{}; }

void SetKeyboardShiftState(TShiftState state) { Platform().loop.SetCurrentShiftState(state); }

// The quit message is kept by the loop and the terminated flag by Application, so both have to be
// reset.
void ResetApplicationState() {
    Platform().loop.ClearQuit();
    Application->ResetTerminated();
}

void SetClock(std::function<double()> clock) {
    TPlatformState& p = Platform();
    // Holds a plain pointer to the present backend, so this clock must not be called once that
    // backend is gone.
    if (!clock) clock = [backend = p.backend.get()] { return backend->NowMs(); };
    p.loop.SetClock(std::move(clock));
}

void Post(HWND window, const TMessage& msg) { Platform().loop.Post(window, msg); }

std::uint32_t OpenBoxEventId() {
    TPlatformState& p = Platform();
    // Boxes opened later stand at the back, so the last is the innermost. The empty check must
    // come first, as back() needs an element.
    return p.openBoxes.empty() ? 0 : p.backend->BoxEventId(p.openBoxes.back());
}

std::uint32_t WindowEventId(HWND window) {
    return window && window->native ? Platform().backend->EventId(window->native) : 0;
}

}  // namespace platform_testing

}  // namespace vexlor
