// SdlWindowState.cpp: maximise and restore requests, and their answers.
#include "SdlWindowState.h"

namespace vexlor {

namespace {

// Requests the window manager never answers stop counting after a while.
bool RequestsPending(TSdlWindow& w) {
    constexpr Uint32 kAnswerWithinMs = 1000;
    // Unsigned subtraction keeps the age right when SDL's ticks wrap round. The age is the newest
    // request's, so one timeout drops the whole count at once.
    if (w.pendingRequests > 0 && SDL_GetTicks() - w.requestedAt > kAnswerWithinMs) w.pendingRequests = 0;
    return w.pendingRequests > 0;
}

}  // namespace

bool NoteRequest(TSdlWindow& w, bool maximize) {
    if (maximize == w.maximized) return false;
    w.maximized = maximize;
    ++w.pendingRequests;
    w.requestedAt = SDL_GetTicks();
    return true;
}

bool IsAnswerToARequest(const SDL_Event& e, TSdlWindow* w) {
    if (e.type != SDL_WINDOWEVENT || !w || !RequestsPending(*w)) return false;
    switch (e.window.event) {
    // The size change settles one request but still returns false, so the caller does not take it
    // for an answer. Maximise then restore counts 2: reports are answers until two sizes have
    // come, and the next report is the user's.
    case SDL_WINDOWEVENT_SIZE_CHANGED: --w->pendingRequests; return false;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: return true;
    default: return false;
    }
}

void NoteTheUsersCommand(const SDL_Event& e, TSdlWindow& w) {
    if (e.type != SDL_WINDOWEVENT) return;
    if (e.window.event == SDL_WINDOWEVENT_MAXIMIZED) w.maximized = true;
    if (e.window.event == SDL_WINDOWEVENT_RESTORED) w.maximized = false;
}

}  // namespace vexlor
