#include "MessageLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "ExtCtrls.h"
#include "Forms.h"
#include "MessageQueue.h"
#include "PlatformWindow.h"
#include "SdlEvents.h"

namespace vexlor {

namespace message_loop {
namespace {

struct TimerSlot {
    TTimer* timer;
    double due;  // milliseconds on the steady clock
};

struct LoopState {
    TMessageQueue queue;
    std::vector<TPlatformWindow*> windows;
    std::vector<TimerSlot> timers;
    TInputState input;
    TShiftState shift;
    bool quit = false;
};

LoopState& State() {
    static LoopState state;
    return state;
}

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

HWND WindowFor(Uint32 windowID) {
    auto& s = State();
    if (windowID == 0) {
        TForm* main = Application->MainForm();
        return main ? main->Handle() : nullptr;
    }
    for (TPlatformWindow* w : s.windows)
        if (w->sdl && SDL_GetWindowID(w->sdl) == windowID) return w;
    return nullptr;
}

void Enqueue(const SDL_Event& e) {
    auto& s = State();
    if (auto t = TranslateEvent(e, s.input)) {
        if (HWND w = WindowFor(t->windowID)) s.queue.Post({w, t->msg, t->shift});
    }
    UpdateInputState(s.input, e);
}

bool FireDueTimer() {
    auto& s = State();
    const double now = NowMs();
    auto due = std::min_element(s.timers.begin(), s.timers.end(),
                                [](const TimerSlot& a, const TimerSlot& b) { return a.due < b.due; });
    if (due == s.timers.end() || due->due > now) return false;
    TTimer* timer = due->timer;
    due->due = NextTimerDue(due->due, now, timer->Interval());
    if (timer->OnTimer) timer->OnTimer(timer);
    return true;
}

}  // namespace

void RegisterWindow(TPlatformWindow* w) { State().windows.push_back(w); }

void UnregisterWindow(TPlatformWindow* w) {
    auto& s = State();
    s.windows.erase(std::remove(s.windows.begin(), s.windows.end(), w), s.windows.end());
    s.queue.Forget(w);
}

void ScheduleTimer(TTimer* t) {
    UnscheduleTimer(t);
    if (t->Enabled() && t->Interval() > 0) State().timers.push_back({t, NowMs() + t->Interval()});
}

void UnscheduleTimer(TTimer* t) {
    auto& timers = State().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [t](const TimerSlot& s) { return s.timer == t; }),
                 timers.end());
}

void Post(HWND window, const TMessage& msg) { State().queue.Post({window, msg, {}}); }

void RequestPaint(HWND window) { State().queue.RequestPaint(window); }

void PumpEvents(int waitMs) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    auto& s = State();
    for (TPlatformWindow* w : s.windows) {
        if (w->sdl && (SDL_GetWindowFlags(w->sdl) & SDL_WINDOW_INPUT_FOCUS)) {
            SDL_GetWindowPosition(w->sdl, &s.input.windowX, &s.input.windowY);
        }
    }
    SDL_Event e;
    if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) Enqueue(e);
    SDL_PumpEvents();
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Enqueue(e);
}

bool DispatchOne() {
    auto& s = State();
    if (auto m = s.queue.Next()) {
        if (m->window && m->window->form) {
            s.shift = m->shift;
            m->window->form->WndProc(m->msg);
        }
        return true;
    }
    return FireDueTimer();
}

int MillisecondsToNextTimer() {
    auto& timers = State().timers;
    if (timers.empty()) return -1;
    double first = timers.front().due;
    for (const TimerSlot& t : timers) first = std::min(first, t.due);
    return std::max(0, static_cast<int>(std::ceil(first - NowMs())));
}

void PostQuit() { State().quit = true; }

bool TakeQuit() {
    const bool quit = State().quit;
    State().quit = false;
    return quit;
}

void ClearQuit() { State().quit = false; }

TShiftState CurrentShiftState() { return State().shift; }
void SetCurrentShiftState(TShiftState s) { State().shift = s; }

}  // namespace message_loop

}  // namespace vexlor
