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

struct TTranslated {
    Uint32 windowID = 0;  // 0: the main form (a quit request)
    TMessage msg;
    TShiftState shift;    // for key messages: the keys and buttons held
};

std::optional<TTranslated> TranslateEvent(const SDL_Event& e, const TInputState& state);

// The event with what SDL reports of its window in desktop units in the
// window's drawing pixels instead: the client position of a mouse move or
// button, the new size of a size change. A wheel's position, which becomes
// a screen position, stays in units, as every place on the screen does.
SDL_Event InDrawingPixels(const SDL_Event& e, TPixelScale scale);

// The state after the event, for translating the next one.
void UpdateInputState(TInputState& state, const SDL_Event& e);

// The virtual-key code of a key, 0 when it has none.
WORD VirtualKeyOf(const SDL_Keysym& key);

}  // namespace vexlor
