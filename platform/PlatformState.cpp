// PlatformState.cpp: the layer's running state, and the message box as the
// loop shows it.
#include "PlatformState.h"

#include <algorithm>
#include <cstdio>

#include "PlatformWindow.h"

namespace vexlor {

TPlatformState::TPlatformState()
    : backend(CreateSdlBackend()), loop([backend = backend.get()] { return backend->NowMs(); }) {}

TPlatformState::~TPlatformState() = default;

bool MaterializeWindow(TPlatformWindow* w, bool opengl) {
    if (w->native) return w->opengl == opengl || !opengl;
    TWindowRequest request;
    request.caption = w->caption;
    request.left = w->left;
    request.top = w->top;
    request.width = w->width;
    request.height = w->height;
    request.opengl = opengl;
    request.owner = w;
    w->native = Platform().backend->CreateWindow(request);
    w->opengl = w->native && opengl;
    return w->native != nullptr;
}

void TPlatformState::PumpEvents(int waitMs) {
    backend->PumpEvents(waitMs, [this](HWND window, const TMessage& msg, TShiftState shift) {
        loop.Receive(window, msg, shift);
    });
}

// The box is modal in the application's own loop, as on the original
// platform: timers tick and paints are served behind it, while keys, clicks
// and the wheel meant for the program's windows are dropped. It ends when the
// user dismisses it or the program is asked to end.
void TPlatformState::RunMessageBox(HWND owner, const std::string& title, const std::string& text, bool stopIcon) {
    if (boxHook) {
        boxHook(title, text);
        return;
    }
    TBoxContent content;
    content.Title = title;
    content.Text = text;
    content.Icon = stopIcon ? TBoxIcon::Stop : TBoxIcon::Information;
    std::string error;
    TBackendBox* box = backend->OpenBox(owner ? owner->native : nullptr, content, error);
    if (!box) {
        // No way to show a box: the message must still reach the user.
        std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
        return;
    }
    openBoxes.push_back(box);
    const bool blocked = loop.InputBlocked();
    loop.SetInputBlocked(true);
    while (backend->BoxOpen(box) && !loop.QuitPending()) {
        PumpEvents(0);
        if (loop.DispatchOne()) continue;
        const int wait = loop.MillisecondsToNextTimer();
        PumpEvents(wait < 0 ? 100 : std::max(wait, 1));
    }
    loop.SetInputBlocked(blocked);
    openBoxes.pop_back();
    backend->CloseBox(box);
}

}  // namespace vexlor
