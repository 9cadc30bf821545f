// PlatformState.h (internal to the layer): everything the layer keeps while the
// program runs: the window-system backend, the message loop, the message-box
// hook and the failures tests force. The application object owns the one
// instance, so it outlives every form and timer and goes after them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "MessageLoop.h"

namespace vexlor {

struct TForcedFailures {
    bool pixelFormat = false;
    bool createContext = false;
    bool makeCurrent = false;
};

struct TPlatformState {
    TPlatformState();
    ~TPlatformState();

    // Moves pending input into the loop; waits up to waitMs for the first event
    // when none is pending (0: no wait).
    void PumpEvents(int waitMs);

    // Shows a box owned by owner (null: none) and runs the loop until it is
    // dismissed or the program is asked to end.
    void RunMessageBox(HWND owner, const std::string& title, const std::string& text, bool stopIcon);

    std::unique_ptr<TBackend> backend;
    TMessageLoop loop;
    // While set, boxes are handed here instead of shown.
    std::function<void(const std::string& title, const std::string& text)> boxHook;
    TForcedFailures forced;
    // The boxes open now, innermost last.
    std::vector<TBackendBox*> openBoxes;
};

// Creates the backend's window for w if it does not exist yet; false when the
// window system cannot make it.
bool MaterializeWindow(TPlatformWindow* w, bool opengl);

// The application's platform state.
TPlatformState& Platform();

}  // namespace vexlor
