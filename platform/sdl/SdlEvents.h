// SdlEvents.h (internal to the SDL backend): turns SDL's events into the window
// messages the forms expect. Pure: it touches no window, so hand-made events
// test it.
//
// Mouse positions travel as two 16-bit words, as on the original platform, so a
// position left of or above the client area during a drag arrives as a large
// word and forms decode it the same way.
#pragma once

#include <SDL.h>

#include <optional>

#include "Classes.h"
#include "Messages.h"
#include "Scaling.h"

namespace vexlor {

// What the loop knows about held keys and buttons before an event.
struct TInputState {
    Uint16 mod = 0;       // SDL_Keymod
    Uint32 buttons = 0;   // SDL_BUTTON_*MASK
    int windowX = 0;      // the window's client position on the screen,
    int windowY = 0;      // for the screen coordinates of wheel messages
};

// What a key gives in the keyboard layout active at its press, where SDL's own
// key table may be out of date (X11 after a switch of the layout group) and
// gives the top row digits whatever the layout types there: its
// characters without Shift and with it, as SDL's key codes give characters
// (their code points); 0: none, or not known.
struct TKeyCharacters {
    SDL_Keycode unshifted = 0;
    SDL_Keycode shifted = 0;
};

struct TTranslated {
    Uint32 windowID = 0;  // 0: the main form (a quit request)
    TMessage msg;
    TShiftState shift;    // for key messages: the keys and buttons held
};

// A key event's characters come from layout where it is given, else from SDL's
// key table (the key's sym).
std::optional<TTranslated> TranslateEvent(const SDL_Event& e, const TInputState& state,
                                          const std::optional<TKeyCharacters>& layout = std::nullopt);

// The event with what SDL reports of its window in desktop units in the
// window's drawing pixels instead: the client position of a mouse move or
// button, the new size of a size change. A wheel's position, which becomes
// a screen position, stays in units, as every place on the screen does.
SDL_Event InDrawingPixels(const SDL_Event& e, TPixelScale scale);

// The state after the event, for translating the next one.
void UpdateInputState(TInputState& state, const SDL_Event& e);

// The virtual-key code of a key pressed with the modifiers of key.mod, 0 when
// it has none.
WORD VirtualKeyOf(const SDL_Keysym& key, const TKeyCharacters& layout);

}  // namespace vexlor
