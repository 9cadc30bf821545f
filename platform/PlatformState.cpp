// PlatformState.cpp: the layer's running state, and the message box as the
// loop shows it.
#include "PlatformState.h"

#include <cstdio>

#include "PlatformWindow.h"

namespace vexlor {

TPlatformState::TPlatformState()
    : backend(CreateSdlBackend()), loop([backend = backend.get()] { return backend->NowMs(); }) {}

TPlatformState::~TPlatformState() = default;

bool MaterializeWindow(TPlatformWindow* w, bool opengl) {
    if (w->native) return w->opengl == opengl || !opengl;
    TWindowSpec spec;
    spec.caption = w->caption;
    spec.left = w->left;
    spec.top = w->top;
    spec.width = w->width;
    spec.height = w->height;
    spec.opengl = opengl;
    spec.owner = w;
    w->native = Platform().backend->CreateWindow(spec);
    w->opengl = w->native && opengl;
    return w->native != nullptr;
}

void TPlatformState::PumpEvents(int waitMs) {
    backend->PumpEvents(waitMs, [this](HWND window, const TMessage& msg, TShiftState shift) {
        loop.Receive(window, msg, shift);
    });
}

void TPlatformState::RunMessageBox(HWND owner, const std::string& title, const std::string& text, bool stopIcon) {
    if (boxHook) {
        boxHook(title, text);
        return;
    }
    if (!backend->ShowMessageBox(owner ? owner->native : nullptr, title, text, stopIcon)) {
        // No way to show a box (no display at all): the message must still
        // reach the user, so it goes to the terminal.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    }
}

}  // namespace vexlor
