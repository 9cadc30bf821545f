// MessageLoop.cpp: the queue's dispatch, the timers' schedule and the quit
// request.
#include "MessageLoop.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "PlatformWindow.h"

namespace vexlor {

bool IsInputMessage(UINT msg) {
    return (msg >= WM_KEYDOWN && msg <= WM_SYSKEYUP) || (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL);
}

void TMessageLoop::ScheduleTimer(TTimerKey key, std::function<unsigned()> interval, std::function<void()> fire) {
    UnscheduleTimer(key);
    const unsigned ms = interval();
    if (ms > 0) FTimers.push_back({key, std::move(interval), std::move(fire), Now() + ms});
}

void TMessageLoop::UnscheduleTimer(TTimerKey key) {
    FTimers.erase(std::remove_if(FTimers.begin(), FTimers.end(), [key](const TTimerSlot& s) { return s.key == key; }),
                  FTimers.end());
}

int TMessageLoop::MillisecondsToNextTimer() const {
    if (FTimers.empty()) return -1;
    double first = FTimers.front().due;
    for (const TTimerSlot& t : FTimers) first = std::min(first, t.due);
    return std::max(0, static_cast<int>(std::ceil(first - Now())));
}

bool TMessageLoop::FireDueTimer() {
    const double now = Now();
    auto due = std::min_element(FTimers.begin(), FTimers.end(),
                                [](const TTimerSlot& a, const TTimerSlot& b) { return a.due < b.due; });
    if (due == FTimers.end() || due->due > now) return false;
    due->due = NextTimerDue(due->due, now, due->interval());
    // The handler may stop or restart this very timer, so it runs from a copy.
    const std::function<void()> fire = due->fire;
    fire();
    return true;
}

void TMessageLoop::Post(HWND window, const TMessage& msg, TShiftState shift) { FQueue.Post({window, msg, shift}); }

void TMessageLoop::RequestPaint(HWND window) { FQueue.RequestPaint(window); }

void TMessageLoop::Forget(HWND window) {
    FQueue.Forget(window);
    if (FMainWindow == window) FMainWindow = nullptr;
}

void TMessageLoop::Receive(HWND window, const TMessage& msg, TShiftState shift) {
    if (FInputBlocked && IsInputMessage(msg.Msg)) return;
    if (!window) window = FMainWindow;
    if (window) {
        FQueue.Post({window, msg, shift});
    } else if (msg.Msg == WM_CLOSE) {
        // A request to end the program before there is a main form to close
        // (a box shown while it is being made): the loop ends at once.
        PostQuit();
    }
}

void TMessageLoop::Deliver(TQueuedMessage& m) {
    if (!m.window || !m.window->deliver) return;
    FShift = m.shift;
    m.window->deliver(m.msg);
}

// An exception out of one message's handling is shown, and the loop goes on
// with the next message, as on the original platform.
bool TMessageLoop::DispatchOne() {
    try {
        if (auto m = FQueue.Next()) {
            Deliver(*m);
            return true;
        }
        return FireDueTimer();
    } catch (const Exception& e) {
        if (FOnException) FOnException(&e);
    } catch (const std::exception& e) {
        const Exception shown(e.what());
        if (FOnException) FOnException(&shown);
    }
    return true;
}

bool TMessageLoop::TakeQuit() {
    const bool quit = FQuit;
    FQuit = false;
    return quit;
}

}  // namespace vexlor
