// SdlOpenBoxes.h (internal to the SDL backend): the message boxes open now,
// and the events that are theirs.
//
// Events for an open box go to the box alone. Its owner behaves as a disabled
// window does on the original platform: keys typed into it go to the box, a
// click into it or its activation brings the box up (from minimised too) with
// the keyboard, and the rest of its input goes on to the loop, which drops it
// while the box is open.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "SdlWindow.h"

namespace vexlor {

class TOpenBoxes {
public:
    TOpenBoxes() = default;
    TOpenBoxes(const TOpenBoxes&) = delete;
    TOpenBoxes& operator=(const TOpenBoxes&) = delete;
    // Closes the boxes still open and destroys the windows of those closed;
    // abandoned: lets go of them without a word to a display that has gone.
    void CloseAll(bool abandoned);
    // Destroys the windows of the boxes closed (abandoned, as for CloseAll).
    void DestroyClosed(bool abandoned);
    ~TOpenBoxes() { CloseAll(false); }

    void Add(TSdlBox* box) { FBoxes.push_back(box); }
    // Closes the box and forgets it (abandoned, as for CloseAll). Where the
    // window outlives its closing it is hidden now, and destroyed once
    // another window gains the keyboard (Take), or at CloseAll.
    void Close(TSdlBox* box, bool abandoned);

    // Hands the event to the box it belongs to; true when a box took it.
    bool Take(const SDL_Event& e);

private:
    // The newest box still open over the window of that SDL id.
    TSdlBox* InnermostOver(Uint32 ownerId);

    std::vector<TSdlBox*> FBoxes;  // innermost last
    std::vector<std::unique_ptr<TSdlBoxWindow>> FClosed;  // hidden, not yet destroyed
};

}  // namespace vexlor
