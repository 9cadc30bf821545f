// SdlDriverPath.h (internal to the SDL backend): what the backend does
// differently on one video driver, chosen once, when the video starts.
//
// The base class is the plain path: what SDL's documented calls give, on any
// driver. X11's path places windows in one request without SDL's waits,
// knows a window's place and size and the window manager's frame the moment
// it is shown, sends every maximise and restore request to the window
// manager, gets OpenGL through EGL and reads keys in the layout group active
// at their press; Wayland's tells a compositor that went away from a request
// to end the program, and ends the program itself where the loop does not
// hear of it. What relies on SDL beyond its documented API falls back to the
// plain path where the running SDL is not the one it was checked with
// (SdlAssumptions.h).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Backend.h"
#include "SdlEvents.h"
#include "SdlVideoDriver.h"
#include "SdlWindow.h"
#include "X11Connection.h"

namespace vexlor {

class TDriverPath {
public:
    virtual ~TDriverPath() = default;

    virtual TVideoDriver Driver() const { return TVideoDriver::Other; }
    // What a lost display is said to be, e.g. "(the Wayland compositor went away)".
    virtual std::string LostDetail() const { return ""; }

    // A new SDL window; create makes it with SDL's hints as they are then.
    virtual SDL_Window* CreateWindow(const std::function<SDL_Window*()>& create, bool /*opengl*/) { return create(); }
    virtual void WindowCreated(TSdlWindow&) {}
    virtual void WindowGone(TSdlWindow&) {}
    // After SDL_ShowWindow: may set the window's knownArea and knownFrame.
    virtual void WindowShown(TSdlWindow&) {}
    // Puts the frame's top-left corner at left, top (unless !move) and sizes
    // the client area; false leaves it to SDL's own calls.
    virtual bool PlaceWindow(TSdlWindow&, bool /*move*/, int /*left*/, int /*top*/, int /*width*/, int /*height*/) {
        return false;
    }
    // Asks for the window maximised or out of maximised; false leaves it to
    // SDL's own calls.
    virtual bool RequestMaximized(TSdlWindow&, bool /*maximized*/) { return false; }
    // As TBackend::FrameBeforeShowing and WaitForFrame.
    virtual bool FrameBeforeShowing(TSdlWindow&, int /*waitMs*/, TFrameExtents& frame) {
        frame = {};
        return true;
    }
    virtual bool WaitForFrame(TSdlWindow&, int /*waitMs*/, TFrameExtents& frame) {
        frame = {};
        return false;
    }
    // Whether the display has gone away, asked of each event SDL hands over
    // and (with null) after each pump; window is any window of the program.
    virtual bool DisplayLost(const SDL_Event* /*event*/, SDL_Window* /*window*/) { return false; }
    // Whether the event tells of a screen that changed its size or its work
    // area, beyond SDL's own display events.
    virtual bool ScreenChanged(const SDL_Event& /*event*/) { return false; }
    // Sees every event SDL hands over; for a key event, what its key gives in
    // the layout active at its press, where SDL's own key table may be out of
    // date; none: SDL's table holds.
    virtual std::optional<TKeyCharacters> KeyCharacters(const SDL_Event& /*event*/) { return std::nullopt; }
    // SDL is about to close its connections.
    virtual void Closing() {}
};

// Before SDL's video starts: the X connection, whose handlers must be in
// place whatever driver SDL picks, and SDL's hints. A broken X connection
// makes the program say its line under the program's name.
std::unique_ptr<TX11Connection> PrepareTheVideo(const std::string& program);

// Once SDL's video runs: the path of the driver it picked. X11's keeps the
// connection; the others let it go. Wayland's watches its connection for the
// compositor's hang-up (WaylandConnection.h), to say the program's line.
std::unique_ptr<TDriverPath> PathOfTheRunningDriver(std::unique_ptr<TX11Connection> x11, const std::string& program);

}  // namespace vexlor
