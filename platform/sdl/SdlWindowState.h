// SdlWindowState.h (internal to the SDL backend): the program's own maximise
// and restore requests, told apart from the user's commands.
//
// The window manager answers a request with a report of the new state and a
// new size; with requests in quick succession the report of an earlier one
// would arrive after a newer one has acted, and would read as the user's
// command. So a window counts the requests not yet answered: a report counts
// as an answer while requests are pending, each new size the window gets
// settles one, and requests the window manager never answers stop counting
// after a while.
#pragma once

#include <SDL.h>

#include "SdlWindow.h"

namespace vexlor {

// Counts a request that changes the window's state, and says whether it does.
// The state to change from is the one the window is in or on its way to
// (SDL's flag says only what the window manager reported last, which may be
// the answer to an earlier request than the newest).
bool NoteRequest(TSdlWindow& w, bool maximize);

// Whether the event is the window manager's answer to one of the program's
// own requests (w: the window it is for, if ours).
bool IsAnswerToARequest(const SDL_Event& e, TSdlWindow* w);

// The user maximised or restored the window through the window manager.
void NoteTheUsersCommand(const SDL_Event& e, TSdlWindow& w);

}  // namespace vexlor
