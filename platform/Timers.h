// Timers.h (internal to the layer): the schedule of the running timers, on the
// clock the loop is handed. A timer ticks once an interval; one that falls
// behind (a long handler, a stalled loop) ticks once and keeps its pace from
// then on, never catching up with a burst.
#pragma once

#include <functional>
#include <vector>

namespace vexlor {

class TTimerSchedule {
public:
    using TKey = const void*;

    // Schedules the timer one interval after now, or drops it when the
    // interval is 0. interval() is read again at each tick; fire() runs the
    // handler.
    void Schedule(TKey key, double now, std::function<unsigned()> interval, std::function<void()> fire);
    void Unschedule(TKey key);
    // Milliseconds from now until the next timer is due (0 when one is due
    // already), or -1 when no timer runs.
    int MillisecondsToNext(double now) const;
    // Runs the handler of the timer due first, if one is due; false otherwise.
    bool FireDue(double now);

private:
    struct TSlot {
        TKey key;
        std::function<unsigned()> interval;
        std::function<void()> fire;
        double due;
    };
    std::vector<TSlot> FSlots;
};

// When a timer that was due at `due` and fires at `now` is next due: one
// interval later, or one interval after now when it fell behind, so a stall
// never makes it catch up with a burst of ticks.
double NextTimerDue(double due, double now, double interval);

}  // namespace vexlor
