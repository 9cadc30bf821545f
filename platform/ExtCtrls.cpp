// ExtCtrls.cpp: the timer, scheduled on the application's message loop.
#include "ExtCtrls.h"

#include "Forms.h"
#include "PlatformState.h"

namespace vexlor {

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) { Restart(); }

TTimer::~TTimer() {
    if (Application) Platform().loop.UnscheduleTimer(this);  // else the loop is gone already
}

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

void TTimer::Restart() {
    TMessageLoop& loop = Platform().loop;
    if (!FEnabled) {
        loop.UnscheduleTimer(this);
        return;
    }
    loop.ScheduleTimer(
        this, [this] { return FInterval; },
        [this] {
            if (OnTimer) OnTimer(this);
        });
}

}  // namespace vexlor
