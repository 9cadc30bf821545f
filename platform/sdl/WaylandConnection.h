// WaylandConnection.h (internal to the SDL backend): the one question the
// backend asks of the Wayland connection SDL opened.
#pragma once

#include <SDL.h>

namespace vexlor {

// True when window's Wayland connection has failed (the compositor went away).
bool WaylandConnectionLost(SDL_Window* window);

}  // namespace vexlor
