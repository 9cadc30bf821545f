// MessageLoop.h (internal to the layer): the one path by which SDL events,
// paint requests and timer ticks reach the forms.
#pragma once

#include "Classes.h"
#include "Dialogs.h"
#include "Messages.h"

namespace vexlor {

class TTimer;
struct TPlatformWindow;

namespace message_loop {

void RegisterWindow(TPlatformWindow* w);
void UnregisterWindow(TPlatformWindow* w);

// Schedules the timer one interval from now, or drops it when it is disabled or
// its interval is 0.
void ScheduleTimer(TTimer* t);
void UnscheduleTimer(TTimer* t);

void Post(HWND window, const TMessage& msg);
void RequestPaint(HWND window);

// Moves SDL's pending events into the queue; waits up to waitMs for the first
// one when none is pending (0: no wait).
void PumpEvents(int waitMs);

// Dispatches one pending message, or else one due timer tick; false when there
// was nothing to do.
bool DispatchOne();

// Milliseconds until the next timer is due (0 when one is due now), or -1 when
// no timer runs.
int MillisecondsToNextTimer();

// The quit message: the loop that next looks for messages ends.
void PostQuit();
bool TakeQuit();
void ClearQuit();

// The keys and buttons held with the key message being dispatched.
TShiftState CurrentShiftState();
void SetCurrentShiftState(TShiftState s);

}  // namespace message_loop

}  // namespace vexlor
