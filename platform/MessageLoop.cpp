// MessageLoop.cpp: the queue's dispatch, the timers and the quit request.
#include "MessageLoop.h"

#include <exception>

#include "PlatformWindow.h"

namespace vexlor {

bool IsInputMessage(UINT msg) {
    return (msg >= WM_KEYDOWN && msg <= WM_SYSKEYUP) || (msg >= WM_MOUSEMOVE && msg <= WM_MOUSEWHEEL);
}

void TMessageLoop::ScheduleTimer(TTimerKey key, std::function<unsigned()> interval, std::function<void()> fire) {
    FTimers.Schedule(key, Now(), std::move(interval), std::move(fire));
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

void TMessageLoop::Dispatch(HWND window, TMessage& msg, TShiftState shift) {
    if (!window || !window->deliver) return;
    FShift = shift;
    window->deliver(msg);
}

// An exception out of one message's handling is shown, and the loop goes on
// with the next message, as on the original platform.
bool TMessageLoop::DispatchOne() {
    try {
        if (auto m = FQueue.Next()) {
            Dispatch(m->window, m->msg, m->shift);
            return true;
        }
        return FTimers.FireDue(Now());
    } catch (const Exception& e) {
        if (FOnException) FOnException(&e);
    } catch (const std::exception& e) {
        const Exception shown(e.what());
        if (FOnException) FOnException(&shown);
    }
    return true;
}

}  // namespace vexlor
