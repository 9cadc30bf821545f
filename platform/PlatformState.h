// PlatformState.h (internal to the layer): everything the layer keeps while the
// program runs: the window-system backend, the message loop and its driver,
// the ending signals, and why the window system failed, if it did. The
// application object owns the one instance, so it outlives every form and
// timer and goes after them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Backend.h"
#include "Failure.h"
#include "MessageLoop.h"
#include "Signals.h"

namespace vexlor {

struct TPlatformState {
    explicit TPlatformState(std::unique_ptr<TBackend> backend);
    ~TPlatformState();

    // Starts the window system unless it runs; false when it cannot (failure
    // says why). Windows, the screen and the pixel format start it on their
    // first use, so a program that never called Initialize still gets them.
    bool StartVideo();
    // Whether boxes and windows can be shown now: the window system was
    // started and has not gone away.
    bool DisplayUp() const { return videoRunning && !failure; }
    // Whether boxes and windows reach somebody: a display is up and its
    // window system shows them on a screen.
    bool ScreenSeen() const { return DisplayUp() && backend->ScreenSeen(); }
    // Stops the window system, after the last window; after a display that
    // went away nothing is asked of it.
    void StopVideo();

    enum class TDrive {
        UntilIdle,  // dispatch what is pending now, then return
        Waiting,    // wait for input and timers while keepGoing() holds
    };
    // The one driver of the loop, for Run, ProcessMessages and the modal box:
    // pump input, dispatch one message or due tick at a time, and (Waiting)
    // sleep until the next input or timer. Ends when a quit is pending or
    // keepGoing() is false; returns the number of messages and ticks
    // dispatched.
    int Drive(const std::function<bool()>& keepGoing, TDrive how);

    // Shows a box owned by owner (null: none) and drives the loop until it is
    // dismissed or the program is asked to end. Without a display the box's
    // text goes to standard error instead, and the call returns at once.
    void RunMessageBox(HWND owner, const std::string& title, const std::string& text, bool stopIcon);

    // The program's name for its one line about a lost display (the
    // application's title).
    std::function<std::string()> programName;
    std::unique_ptr<TBackend> backend;
    TMessageLoop loop;
    TEndingSignals signals;
    // Why the window system could not start, or went away; NoFailure while it runs.
    TPlatformError failure;
    // The program's rendering context made current last (wglMakeCurrent);
    // null when none is.
    HGLRC currentContext = nullptr;

private:
    // Moves pending input into the loop, with a termination signal as the
    // main form's close command and a lost display as the quit; waits up to
    // waitMs for the first event when none is pending (0: no wait).
    void PumpEvents(int waitMs);

    // A box the loop shows now, with its frame as the window manager last
    // told it.
    struct TShownBox {
        TBackendBox* box = nullptr;
        HWND owner = nullptr;
        TFrameExtents frame;
    };
    // Puts the box's frame in the middle of its owner's frame (of the work
    // area without a shown owner), moved as little as needed to lie on the
    // work area.
    void PlaceBox(const TShownBox& shown);
    // Places and shows the box: by its frame where the window manager tells
    // it before showing, else once it is shown.
    void ShowBoxInPlace(TShownBox& shown);

    bool videoRunning = false;
    std::vector<TShownBox> shownBoxes;  // innermost last
};

// Creates the backend's window for w if it does not exist yet; false when the
// window system cannot make it.
bool MaterializeWindow(TPlatformWindow* w, bool opengl);

// The application's platform state; the application must exist.
TPlatformState& Platform();
// The same, or null while there is no application.
TPlatformState* PlatformIfAny();

// The one way to a message box: to the hook while one is set (SetMessageBoxHook,
// process-wide); else modal over owner while there is a display; else its
// text to standard error.
using TBoxHook = std::function<void(const std::string& title, const std::string& text)>;
TBoxHook& BoxHook();
void ShowBox(HWND owner, const std::string& title, const std::string& text, bool stopIcon);

}  // namespace vexlor
