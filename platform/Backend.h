// Backend.h (internal to the layer): what the layer needs of a window system,
// one operation at a time. The forms, the loop, the dialogs and the graphics
// calls are written against this contract only; platform/sdl/ is the one
// implementation, and the only code that includes SDL.
//
// Everything runs on the GUI thread. Windows are created hidden. Places and
// sizes are in the desktop's units, the window system's own; a window's
// client size as ClientSize reports it and the positions of its mouse
// messages are in the pixels it draws, which on a scaled output are more
// (Scaling.h). The application hands the layer its backend (SDL's unless
// told otherwise); tests hand it a null one of their own.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "BoxLayout.h"
#include "Classes.h"
#include "Failure.h"
#include "Messages.h"
#include "Scaling.h"

namespace vexlor {

// The handles the layer holds: each backend derives its own records from
// these and gets them back from the layer by those pointers.
struct TBackendWindow {  // a window of the backend's own
    virtual ~TBackendWindow() = default;
};
struct TBackendContext {  // an OpenGL context of the backend's own
    virtual ~TBackendContext() = default;
};
struct TBackendBox {  // an open message box
    virtual ~TBackendBox() = default;
};

struct TWindowRequest {
    std::string caption;
    int left = 0, top = 0;      // kUndefinedPosition: where the window manager likes
    int width = 0, height = 0;  // the client area
    bool opengl = false;        // drawn with OpenGL (its visual is fixed at creation)
    HWND owner = nullptr;       // reported with each of the window's messages
};

// What the pixel format asks of an OpenGL window's surface, in bits.
struct TSurfaceRequest {
    int red = 8, green = 8, blue = 8, alpha = 0, depth = 16, stencil = 0;
    bool doubleBuffer = true;
};

// The size of a window's frame on each side (the title bar is in top).
struct TFrameExtents {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// A message for a window, as input arrives; window is null for a request to end
// the program (a termination signal), which goes to the main form.
using TMessageSink = std::function<void(HWND window, const TMessage& msg, TShiftState shift)>;

class TBackend {
public:
    virtual ~TBackend() = default;

    // A window position that leaves the choice to the window manager.
    static constexpr int kUndefinedPosition = 0x1FFF0000;

    // Starts the window system; the reason (NoDisplay) when none can be
    // reached. Called once before any other operation but StopVideo. A
    // display that breaks in a way the program cannot go on from ends it
    // with the program's line about it (TPlatformError::Line of program).
    virtual TPlatformError StartVideo(const std::string& program) = 0;
    // Stops the window system, after every window is gone.
    virtual void StopVideo() = 0;
    // Whether the running window system puts windows on a screen somebody
    // sees; false for one that draws into memory alone (SDL's offscreen and
    // dummy drivers), where a box would wait for a click nobody can give.
    virtual bool ScreenSeen() = 0;
    // None while the display is there; DisplayLost, with what broke, once it
    // has gone away (the connection broke, the compositor ended). From then on
    // no operation reaches the display: each does nothing and lets go of what
    // it was handed.
    virtual TPlatformError DisplayState() = 0;
    // The size of the primary screen.
    virtual void ScreenSize(int& width, int& height) = 0;
    // The part of the primary screen windows may cover (without the panels
    // and docks a desktop keeps), in desktop units; false when it is not
    // known.
    virtual bool WorkArea(int& left, int& top, int& width, int& height) = 0;

    // A new hidden window; null when the window system refuses.
    virtual TBackendWindow* CreateWindow(const TWindowRequest& request) = 0;
    virtual void DestroyWindow(TBackendWindow* w) = 0;
    virtual void ShowWindow(TBackendWindow* w) = 0;
    virtual void HideWindow(TBackendWindow* w) = 0;
    virtual bool IsShown(TBackendWindow* w) = 0;
    virtual bool IsMinimized(TBackendWindow* w) = 0;
    virtual void MaximizeWindow(TBackendWindow* w) = 0;
    virtual void MinimizeWindow(TBackendWindow* w) = 0;
    virtual void RestoreWindow(TBackendWindow* w) = 0;
    virtual void SetCaption(TBackendWindow* w, const std::string& caption) = 0;
    virtual std::string Caption(TBackendWindow* w) = 0;
    // The client area's position on the screen, and its size in the pixels the
    // window draws (for an OpenGL window, the drawable's size).
    virtual void ClientPosition(TBackendWindow* w, int& left, int& top) = 0;
    virtual void ClientSize(TBackendWindow* w, int& width, int& height) = 0;
    // Drawing pixels per desktop unit of the window's client area, as it is
    // now: 1 where the desktop is not scaled.
    virtual TPixelScale PixelScale(TBackendWindow* w) = 0;
    // Asks for a client area width x height desktop units large.
    virtual void SetClientSize(TBackendWindow* w, int width, int height) = 0;
    // Puts the top-left corner of the window's frame at left, top (both
    // kUndefinedPosition: where it is) and sizes its client area, in one
    // request.
    virtual void PlaceWindow(TBackendWindow* w, int left, int top, int width, int height) = 0;
    // The frame the window manager drew around the window; all zero without one.
    virtual TFrameExtents FrameExtents(TBackendWindow* w) = 0;
    // The frame the window manager will draw around the window once shown, as
    // it says before the window is shown (waiting up to waitMs for its
    // answer); all zero when none will be drawn. False when it says only once
    // the window is shown (WaitForFrame).
    virtual bool FrameBeforeShowing(TBackendWindow* w, int waitMs, TFrameExtents& frame) = 0;
    // Waits up to waitMs for the window manager to report the frame of a window
    // just shown; false when none is reported.
    virtual bool WaitForFrame(TBackendWindow* w, int waitMs, TFrameExtents& frame) = 0;

    // The surface the next OpenGL window is created with.
    virtual void RequestSurface(const TSurfaceRequest& request) = 0;
    // A new OpenGL context for the window, not current; null on failure.
    virtual TBackendContext* CreateContext(TBackendWindow* w) = 0;
    // Makes the context current on the window; null for neither.
    virtual bool MakeCurrent(TBackendWindow* w, TBackendContext* c) = 0;
    virtual void DeleteContext(TBackendContext* c) = 0;
    virtual void SwapBuffers(TBackendWindow* w) = 0;

    // Translates every pending input event into messages handed to sink; when
    // none is pending, waits up to waitMs for the first (0: no wait).
    virtual void PumpEvents(int waitMs, const TMessageSink& sink) = 0;
    // Milliseconds on a steady clock.
    virtual double NowMs() = 0;
    // True once the screen has changed its size or its work area (a monitor's
    // new mode, a panel that came or went), as the events pumped since the
    // last call told; the call takes the news.
    virtual bool TakeScreenChange() = 0;

    // Makes a message box for owner (null: no window) at the size its
    // content lays out to, hidden, and draws it; null and the reason in error
    // when none can be had. The layer places it (PlaceBox) and shows it
    // (ShowBox); from then on it takes the events addressed to it while
    // events are pumped.
    virtual TBackendBox* OpenBox(TBackendWindow* owner, const TBoxContent& content, TPlatformError& error) = 0;
    // The box's client area, in desktop units.
    virtual void BoxSize(TBackendBox* box, int& width, int& height) = 0;
    // As FrameBeforeShowing and WaitForFrame, for the box's window (whose
    // frame a window manager draws as a dialog's, unlike a window's).
    virtual bool BoxFrameBeforeShowing(TBackendBox* box, int waitMs, TFrameExtents& frame) = 0;
    virtual bool WaitForBoxFrame(TBackendBox* box, int waitMs, TFrameExtents& frame) = 0;
    // Puts the top-left corner of the box's frame at left, top, shown or not.
    virtual void PlaceBox(TBackendBox* box, int left, int top) = 0;
    // Shows the box and gives it the keyboard.
    virtual void ShowBox(TBackendBox* box) = 0;
    // False once the user has dismissed the box (its button, Enter, Space, Esc).
    virtual bool BoxOpen(TBackendBox* box) = 0;
    virtual void CloseBox(TBackendBox* box) = 0;
};

// The one implementation, on SDL.
std::unique_ptr<TBackend> CreateSdlBackend();

}  // namespace vexlor
