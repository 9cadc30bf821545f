#include "ExtCtrls.h"

#include "MessageLoop.h"

namespace vexlor {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { Restart(); }

TTimer::~TTimer() { message_loop::UnscheduleTimer(this); }

// As on the original platform, a change restarts the countdown; writing the
// value a timer already has changes nothing.
void TTimer::SetEnabled(bool Value) {
    if (Value == FEnabled) return;
    FEnabled = Value;
    Restart();
}

void TTimer::SetInterval(unsigned Value) {
    if (Value == FInterval) return;
    FInterval = Value;
    Restart();
}

void TTimer::Restart() { message_loop::ScheduleTimer(this); }

}  // namespace vexlor
