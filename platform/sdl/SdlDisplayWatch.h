// SdlDisplayWatch.h (internal to the layer): notices when the display goes
// away under the program. On X11, Xlib's own answer to a broken connection is
// to end the process from inside whatever call found it; our handlers note
// it instead and let the call return, so the loop can end and the program say
// so. On Wayland SDL reports a lost compositor as a plain quit event, which
// is told apart by asking the connection whether it failed.
#pragma once

#include <SDL.h>

#include <string>

namespace vexlor {

// Installs the process's Xlib I/O error handler.
void WatchX11Connection();
// Lets Xlib return from a broken connection of this window's display instead
// of ending the process.
void WatchX11Display(SDL_Window* window);
// True once an X11 connection broke. The watch ends the process itself, with
// the one line, if nobody has asked within a second and a half: SDL may be
// stuck waiting on the dead connection inside one of its own calls then.
bool X11ConnectionLost();
// Has Xlib look at the window's connection without waiting, so that a break
// some other user of the connection (EGL's, through XCB) met is heard of;
// then as X11ConnectionLost.
bool X11ConnectionLostNow(SDL_Window* window);

// True when window's Wayland connection has failed (the compositor went away).
bool WaylandConnectionLost(SDL_Window* window);

// The one line a lost display gives, for the watch to print if it must.
void SetDisplayLostLine(const std::string& line);

}  // namespace vexlor
