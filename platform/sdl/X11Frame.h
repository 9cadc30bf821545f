// X11Frame.h (internal to the SDL backend): the frame an X11 window manager
// draws around a window, learnt before the window is mapped when the manager
// answers _NET_REQUEST_FRAME_EXTENTS, the window's place and size set in one
// request, and the window manager asked to maximise or restore it. SDL's own
// calls for the place and size wait in loops of short sleeps for the window
// manager to act (SdlAssumptions.h, PlacementWaits); these wait for the X
// server's events only. Every call goes through the X connection.
#pragma once

#include <SDL.h>

#include "Backend.h"
#include "X11Connection.h"

namespace vexlor {

// What the window manager can say of a new window's frame.
enum class TX11FrameSource {
    NoWindowManager,  // no frame will be drawn
    Asked,            // it was asked before mapping and sets the frame extents
    OnceMapped,       // it sets the frame extents once the window is mapped
    Never,            // it never says
};

// Asks the window manager of window's display (not mapped yet) for the frame
// it will draw around it, without waiting for the answer.
TX11FrameSource AskForX11Frame(TX11Connection& x11, SDL_Window* window);

// The frame extents the window manager has set on window, waiting up to
// waitMs for them; false when none were set in that time.
bool WaitForX11Frame(TX11Connection& x11, SDL_Window* window, int waitMs, TFrameExtents& frame);

// Sends the request to map the window (raised), without waiting for the
// window manager to map it: SDL_ShowWindow would wait for that.
void SendX11Map(TX11Connection& x11, SDL_Window* window);
// Waits until the server says the window is mapped, taking that event from
// the queue as SDL_ShowWindow's own wait would.
void AwaitX11Map(TX11Connection& x11, SDL_Window* window);

// Moves the window to x, y (unless move is false) and sizes it, in one
// request. As with any request of a client, the window manager takes x, y as
// the place of the frame's top-left corner.
void MoveResizeX11Window(TX11Connection& x11, SDL_Window* window, bool move, int x, int y, int width, int height);

// Asks the window manager to maximise a mapped window (or to take it out of
// maximised), without waiting for the answer; false for a window that is not
// mapped, which has no window manager to ask yet. Every request is sent,
// whatever state the window has or SDL believes it has: the manager carries
// them out in the order they were sent, so the newest one decides.
bool RequestX11Maximized(TX11Connection& x11, SDL_Window* window, bool maximized);

// A window's client area as the X server has it now: its top-left corner on
// the root window and its size. SDL learns the same only when it next reads
// the server's events.
struct TX11Geometry {
    int left = 0, top = 0, width = 0, height = 0;
};
bool ReadX11Geometry(TX11Connection& x11, SDL_Window* window, TX11Geometry& geometry);

}  // namespace vexlor
