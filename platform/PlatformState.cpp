// PlatformState.cpp: the layer's running state, the loop's driver and the
// message box as the loop shows it.
#include "PlatformState.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

#include "PlatformWindow.h"

namespace vexlor {

namespace {

// Without a timer the loop still wakes now and then; nothing depends on it.
constexpr int kIdleWakeMs = 100;
// How long to wait for a window manager to tell the frame it draws around a
// box (as for a window, Forms.cpp).
constexpr int kBoxFrameWaitMs = 500;

void PrintBox(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

}  // namespace

TBoxHook& BoxHook() {
    static TBoxHook hook;
    return hook;
}

void ShowBox(HWND owner, const std::string& title, const std::string& text, bool stopIcon) {
    if (BoxHook()) BoxHook()(title, text);
    else if (TPlatformState* platform = PlatformIfAny()) platform->RunMessageBox(owner, title, text, stopIcon);
    else PrintBox(title, text);  // a tool without an application has no display
}

TPlatformState::TPlatformState(std::unique_ptr<TBackend> b)
    : backend(std::move(b)), loop([backend = backend.get()] { return backend->NowMs(); }) {}

TPlatformState::~TPlatformState() = default;

bool TPlatformState::StartVideo() {
    if (videoRunning) return !failure;
    failure = backend->StartVideo(programName ? programName() : program_invocation_short_name);
    videoRunning = !failure;
    return videoRunning;
}

void TPlatformState::StopVideo() {
    if (!videoRunning) return;
    videoRunning = false;
    backend->StopVideo();
}

bool MaterializeWindow(TPlatformWindow* w, bool opengl) {
    if (w->native) return w->opengl == opengl || !opengl;
    TPlatformState& platform = Platform();
    if (!platform.StartVideo()) return false;
    TWindowRequest request;
    request.caption = w->caption;
    request.left = w->left;
    request.top = w->top;
    request.width = w->width;
    request.height = w->height;
    request.opengl = opengl;
    request.owner = w;
    w->native = platform.backend->CreateWindow(request);
    w->opengl = w->native && opengl;
    return w->native != nullptr;
}

void TPlatformState::PumpEvents(int waitMs) {
    if (TEndingSignals::TakeRequest()) {
        TMessage close;
        close.Msg = WM_CLOSE;
        loop.Receive(nullptr, close, {});
    }
    if (!DisplayUp()) {
        // Nothing can arrive but timers and signals; waiting is all there is.
        if (waitMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
        return;
    }
    backend->PumpEvents(waitMs, [this](HWND window, const TMessage& msg, TShiftState shift) {
        loop.Receive(window, msg, shift);
    });
    // A screen that shrank may have left a box's button off it.
    if (backend->TakeScreenChange())
        for (const TShownBox& shown : shownBoxes) PlaceBox(shown);
    if (TPlatformError lost = backend->DisplayState()) {
        failure = std::move(lost);
        loop.PostQuit();
    }
}

int TPlatformState::Drive(const std::function<bool()>& keepGoing, TDrive how) {
    int dispatched = 0;
    // What is queued already goes first (a window just shown asks to be sized
    // and painted, so its first frame comes before the window manager's news
    // is read); fresh input is pumped after each message.
    if (!loop.MessagesPending()) PumpEvents(0);
    while (!loop.QuitPending() && keepGoing()) {
        if (loop.DispatchOne()) {
            ++dispatched;
            PumpEvents(0);
            continue;
        }
        if (how == TDrive::UntilIdle) break;
        const int wait = loop.MillisecondsToNextTimer();
        PumpEvents(wait < 0 ? kIdleWakeMs : std::max(wait, 1));
    }
    return dispatched;
}

// The box is modal in the application's own loop, as on the original
// platform: timers tick and paints are served behind it, while keys, clicks
// and the wheel meant for the program's windows are dropped. It ends when the
// user dismisses it or the program is asked to end.
void TPlatformState::RunMessageBox(HWND owner, const std::string& title, const std::string& text, bool stopIcon) {
    // The one line of a lost display says all there is to say: the program
    // is ending, and whatever the box would have said does not matter now.
    if (failure.Reason == TPlatformFailure::DisplayLost) return;
    if (!ScreenSeen()) {
        // A box on no display, or on one nobody sees, would wait for a click
        // nobody can give.
        PrintBox(title, text);
        return;
    }
    TBoxContent content;
    content.Title = title;
    content.Text = text;
    content.Icon = stopIcon ? TBoxIcon::Stop : TBoxIcon::Information;
    TPlatformError error;
    TBackendBox* box = backend->OpenBox(owner ? owner->native : nullptr, content, error);
    if (!box) {
        // No way to show a box: the message must still reach the user.
        if (error.Reason != TPlatformFailure::DisplayLost) PrintBox(title, text);
        return;
    }
    shownBoxes.push_back({box, owner, {}});
    ShowBoxInPlace(shownBoxes.back());
    const bool blocked = loop.InputBlocked();
    loop.SetInputBlocked(true);
    Drive([this, box] { return backend->BoxOpen(box); }, TDrive::Waiting);
    loop.SetInputBlocked(blocked);
    std::erase_if(shownBoxes, [box](const TShownBox& shown) { return shown.box == box; });
    backend->CloseBox(box);
}

void TPlatformState::ShowBoxInPlace(TShownBox& shown) {
    const bool frameKnown = backend->BoxFrameBeforeShowing(shown.box, kBoxFrameWaitMs, shown.frame);
    PlaceBox(shown);
    backend->ShowBox(shown.box);
    if (frameKnown) return;
    // Placed as if it had no frame until the window manager drew one.
    if (backend->WaitForBoxFrame(shown.box, kBoxFrameWaitMs, shown.frame)) PlaceBox(shown);
}

void TPlatformState::PlaceBox(const TShownBox& shown) {
    TBoxRect area;
    if (!backend->WorkArea(area.X, area.Y, area.W, area.H)) {
        area = {};
        backend->ScreenSize(area.W, area.H);
    }
    std::optional<TBoxRect> ownerFrame;
    if (shown.owner && shown.owner->native && backend->IsShown(shown.owner->native)) {
        TBackendWindow* w = shown.owner->native;
        int x = 0, y = 0, width = 0, height = 0;
        backend->ClientPosition(w, x, y);
        backend->ClientSize(w, width, height);
        const TPixelScale scale = backend->PixelScale(w);
        const TFrameExtents f = backend->FrameExtents(w);
        ownerFrame = TBoxRect{x - f.left, y - f.top, UnitsOf(width, scale.x) + f.left + f.right,
                              UnitsOf(height, scale.y) + f.top + f.bottom};
    }
    int width = 0, height = 0;
    backend->BoxSize(shown.box, width, height);
    const TFrameExtents& f = shown.frame;
    const TBoxRect frame = vexlor::PlaceBox(width + f.left + f.right, height + f.top + f.bottom, ownerFrame, area);
    backend->PlaceBox(shown.box, frame.X, frame.Y);
}

}  // namespace vexlor
