// MessageLoop.h (internal to the layer): the one path by which input, paint
// requests and timer ticks reach the forms, and the state it keeps (the queue,
// the timers, the shift state of the key message being handled, the quit
// request). The application owns the one loop; time comes from the clock it is
// handed. The platform state drives it (PlatformState.h).
#pragma once

#include <functional>

#include "Classes.h"
#include "MessageQueue.h"
#include "Messages.h"
#include "SysUtils.h"
#include "Timers.h"

namespace vexlor {

class TMessageLoop {
public:
    using TClock = std::function<double()>;  // milliseconds on a steady clock
    using TTimerKey = TTimerSchedule::TKey;

    explicit TMessageLoop(TClock clock) : FClock(std::move(clock)) {}
    double Now() const { return FClock(); }

    // Where messages without a window (a request to end the program) go.
    void SetMainWindow(HWND window) { FMainWindow = window; }
    // Shown instead of escaping the loop, for an exception out of a handler.
    void SetExceptionHandler(std::function<void(const Exception*)> handler) { FOnException = std::move(handler); }

    // Schedules the timer one interval from now, or drops it when interval is 0.
    // interval() is read again at each tick; fire() runs the handler.
    void ScheduleTimer(TTimerKey key, std::function<unsigned()> interval, std::function<void()> fire);
    void UnscheduleTimer(TTimerKey key) { FTimers.Unschedule(key); }
    // Milliseconds until the next timer is due (0 when one is due now), or -1
    // when no timer runs.
    int MillisecondsToNextTimer() const { return FTimers.MillisecondsToNext(Now()); }

    void Post(HWND window, const TMessage& msg, TShiftState shift = {});
    void RequestPaint(HWND window);
    // Drops everything pending for a window that is going away.
    void Forget(HWND window);
    // A message as input delivers it; a null window means the main window.
    // While input is blocked (a modal box is open) keys, clicks and the wheel
    // are dropped.
    void Receive(HWND window, const TMessage& msg, TShiftState shift);
    void SetInputBlocked(bool blocked) { FInputBlocked = blocked; }
    bool InputBlocked() const { return FInputBlocked; }

    // Whether messages wait in the queue (timers not counted).
    bool MessagesPending() const { return !FQueue.Empty(); }
    // Dispatches one pending message, or else one due timer tick; false when
    // there was nothing to do.
    bool DispatchOne();
    // Hands one message to its window's WndProc, with the keys and buttons
    // held when it was sent.
    void Dispatch(HWND window, TMessage& msg, TShiftState shift);

    // The quit message: every loop that looks for messages from now on ends,
    // the innermost first.
    void PostQuit() { FQuit = true; }
    bool QuitPending() const { return FQuit; }

    // The keys and buttons held with the key message being dispatched.
    TShiftState CurrentShiftState() const { return FShift; }

private:
    TClock FClock;
    TMessageQueue FQueue;
    TTimerSchedule FTimers;
    HWND FMainWindow = nullptr;
    std::function<void(const Exception*)> FOnException;
    TShiftState FShift;
    bool FQuit = false;
    bool FInputBlocked = false;
};

// True for the messages a modal box keeps from its owner: keys and the mouse.
bool IsInputMessage(UINT msg);

}  // namespace vexlor
