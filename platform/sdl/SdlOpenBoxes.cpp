// SdlOpenBoxes.cpp: routing events to the boxes.
#include "SdlOpenBoxes.h"

#include <algorithm>

namespace vexlor {

void TOpenBoxes::CloseAll(bool abandoned) {
    for (TSdlBox* box : FBoxes) {
        if (abandoned) box->window->Abandon();
        delete box;
    }
    FBoxes.clear();
    DestroyClosed(abandoned);
}

void TOpenBoxes::DestroyClosed(bool abandoned) {
    if (abandoned)
        for (auto& window : FClosed) window->Abandon();
    FClosed.clear();
}

void TOpenBoxes::Close(TSdlBox* box, bool abandoned) {
    FBoxes.erase(std::remove(FBoxes.begin(), FBoxes.end(), box), FBoxes.end());
    if (abandoned) {
        box->window->Abandon();
    } else if (box->ownerId == 0 && TSdlBoxWindow::OutlivesItsClosing()) {
        // A box without an owner only: cage 0.1.4 was seen to end when the
        // window clicked into after the F1 box was kept hidden.
        box->window->Hide();
        FClosed.push_back(std::move(box->window));
    }
    delete box;
}

bool TOpenBoxes::Take(const SDL_Event& e) {
    const Uint32 id = EventWindowId(e);
    if (id == 0) return false;
    // Another window has the keyboard: the compositor has moved on, and the
    // closed boxes' toplevels are no longer the active ones.
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED &&
        std::none_of(FClosed.begin(), FClosed.end(), [id](const auto& w) { return w->WindowId() == id; }))
        FClosed.clear();
    for (TSdlBox* box : FBoxes) {
        if (box->window->WindowId() != id) continue;
        if (!box->dismissed && box->window->HandleEvent(e)) box->dismissed = true;
        return true;
    }
    TSdlBox* box = InnermostOver(id);
    if (!box) return false;
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        SDL_Event forBox = e;
        forBox.key.windowID = box->window->WindowId();
        if (box->window->HandleEvent(forBox)) box->dismissed = true;
        return true;
    }
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING: return true;
    case SDL_MOUSEBUTTONDOWN: box->window->Activate(); return true;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) box->window->Activate();
        return false;  // its paints and sizes are its own
    default: return false;
    }
}

TSdlBox* TOpenBoxes::InnermostOver(Uint32 ownerId) {
    for (auto it = FBoxes.rbegin(); it != FBoxes.rend(); ++it)
        if ((*it)->ownerId == ownerId && !(*it)->dismissed) return *it;
    return nullptr;
}

}  // namespace vexlor
