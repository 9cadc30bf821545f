// X11Dialog.h (internal to the SDL backend): what a message box must tell an X11
// window manager that SDL 2.26 has no words for: that the window is a modal
// dialog of its owner, that it comes from the user's last input (so focus
// stealing prevention lets it take the keyboard), and what size the screen
// has now and when it changes (SDL keeps the size it found at start-up when
// xrandr changes it).
// Every function does nothing, or answers nothing, without an X connection
// (another video driver) or for a window of another driver. The calls go
// through the X connection.
#pragma once

#include <SDL.h>

#include <optional>

#include "BoxLayout.h"

namespace vexlor::x11 {

// For the box's window before it is first shown: the dialog window type,
// functions and decorations without minimise, maximise and resize, the modal
// state when it has an owner, and a user time: the owner's, which is that of
// the key or click that opened the box, or the server's time now.
void MarkAsDialog(SDL_Window* box, SDL_Window* owner);

// Asks the window manager to activate the box, minimised or not, as the
// answer to the user's last input in it or in its owner, and gives it the
// input focus once it is viewable (also where no window manager runs).
// False for a window that is not an X11 window.
bool Activate(SDL_Window* box, SDL_Window* owner);

// The size of the screen of the window's display, as the server has it now.
std::optional<TBoxRect> ScreenNow(SDL_Window* window);

// Asks the server of the window's display to tell of the screen's changes:
// its new size (xrandr) and the window manager's new work area, which SDL's
// window-system events then bring (SDL says nothing of either). Asked again
// after each window SDL makes; false for a window that is not an X11 window.
bool WatchTheScreen(SDL_Window* window);
// Whether the event, one of SDL's window-system events, tells of such a change.
bool IsScreenChange(const SDL_Event& event);

}  // namespace vexlor::x11
