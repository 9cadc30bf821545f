// Timers.cpp: the timers' schedule.
#include "Timers.h"

#include <algorithm>
#include <cmath>

namespace vexlor {

double NextTimerDue(double due, double now, double interval) {
    const double next = due + interval;
    // With an interval of 20, a timer due at 100 that fires at 105 is next due at 120; fired at
    // 130, it is next due at 150.
    return next <= now ? now + interval : next;
}

void TTimerSchedule::Schedule(TKey key, double now, std::function<unsigned()> interval, std::function<void()> fire) {
    // Dropping the old slot first keeps one slot to a key, so scheduling again restarts the timer.
    Unschedule(key);
    const unsigned ms = interval();
    if (ms > 0) FSlots.push_back({key, std::move(interval), std::move(fire), now + ms});
}

void TTimerSchedule::Unschedule(TKey key) {
    FSlots.erase(std::remove_if(FSlots.begin(), FSlots.end(), [key](const TSlot& s) { return s.key == key; }),
                 FSlots.end());
}

int TTimerSchedule::MillisecondsToNext(double now) const {
    if (FSlots.empty()) return -1;
    double first = FSlots.front().due;
    for (const TSlot& t : FSlots) first = std::min(first, t.due);
    // Rounding up keeps the wait from ending early: 0.4 ms left gives 1, where 0 would have the
    // caller poll before the timer is due.
    return std::max(0, static_cast<int>(std::ceil(first - now)));
}

bool TTimerSchedule::FireDue(double now) {
    auto due = std::min_element(FSlots.begin(), FSlots.end(),
                                [](const TSlot& a, const TSlot& b) { return a.due < b.due; });
    if (due == FSlots.end() || due->due > now) return false;
    // This comes before the handler runs, which may change FSlots and so leave the iterator
    // dangling; due must not be used after fire().
    due->due = NextTimerDue(due->due, now, due->interval());
    // The handler may stop or restart this very timer, so it runs from a copy.
    const std::function<void()> fire = due->fire;
    fire();
    return true;
}

}  // namespace vexlor
