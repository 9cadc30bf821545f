// SdlDisplayWatch.h (internal to the layer): what happens when the display
// goes away under the program.
//
// X11: neither SDL nor the GL driver can go on once the X connection has
// broken. Xlib marks the display dead and then lets its requests pile up in a
// buffer nobody empties, until one does not fit and the caller gets a null
// request to fill in; SDL goes on with replies it never got (a null atom name
// into strncmp); Mesa's EGL spins for ever in a chunked XCB request. So the
// program ends at the moment the break is found, with its one line and exit
// code 1: in Xlib's I/O error handler, whichever call met it, and from a
// thread that waits for the server to hang up the connection, so that a break
// nobody has met yet (the GUI thread decoding a picture, or stuck in the GL
// driver) ends it too. Nothing after that touches the dead connection.
//
// Wayland: SDL reports a lost compositor as a plain quit event, which is told
// apart by asking the connection whether it failed; the loop then ends as for
// any other loss.
#pragma once

#include <SDL.h>

#include <string>

namespace vexlor {

// The one line a lost display gives, as the program is ended with it.
void SetDisplayLostLine(const std::string& line);

// Installs the process's Xlib I/O error handler, before SDL opens its
// connections.
void WatchX11Connection();
// Watches the connection of this window's display for the server's hang-up,
// from a thread of its own (once per connection).
void WatchX11Display(SDL_Window* window);
// Stops that watch, before SDL closes the connection.
void StopWatchingX11Display();

// True when window's Wayland connection has failed (the compositor went away).
bool WaylandConnectionLost(SDL_Window* window);

}  // namespace vexlor
