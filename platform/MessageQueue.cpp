// MessageQueue.cpp: the queue's load rules and the timers' next deadline.
#include "MessageQueue.h"

#include <algorithm>

namespace vexlor {

namespace {

// Post passes only the queue's last entry as older, so a message in between keeps both: move, key
// down, move stays three entries and the key keeps its place.
bool Collapses(const TQueuedMessage& older, const TQueuedMessage& newer) {
    if (older.window != newer.window || older.msg.Msg != newer.msg.Msg) return false;
    if (newer.msg.Msg == WM_MOUSEMOVE) return older.msg.WParam == newer.msg.WParam;
    return newer.msg.Msg == WM_SIZE;
}

}  // namespace

void TMessageQueue::Post(const TQueuedMessage& m) {
    // A paint keeps only its window; Next builds a fresh message with zero parameters and an empty
    // shift state.
    if (m.msg.Msg == WM_PAINT) {
        RequestPaint(m.window);
        return;
    }
    if (!FQueue.empty() && Collapses(FQueue.back(), m)) {
        FQueue.back() = m;
        return;
    }
    FQueue.push_back(m);
}

void TMessageQueue::RequestPaint(HWND window) {
    // A repeated request keeps the window's first place in line, so windows are painted in the
    // order they first asked.
    if (std::find(FPaints.begin(), FPaints.end(), window) == FPaints.end()) FPaints.push_back(window);
}

std::optional<TQueuedMessage> TMessageQueue::Next() {
    if (!FQueue.empty()) {
        TQueuedMessage m = FQueue.front();
        FQueue.pop_front();
        return m;
    }
    if (!FPaints.empty()) {
        TQueuedMessage m;
        m.window = FPaints.front();
        m.msg.Msg = WM_PAINT;
        FPaints.erase(FPaints.begin());
        return m;
    }
    return std::nullopt;
}

// Both lists hold raw handles, so both must be cleared, or Next could hand out a window already
// gone.
void TMessageQueue::Forget(HWND window) {
    FQueue.erase(std::remove_if(FQueue.begin(), FQueue.end(),
                                [window](const TQueuedMessage& m) { return m.window == window; }),
                 FQueue.end());
    FPaints.erase(std::remove(FPaints.begin(), FPaints.end(), window), FPaints.end());
}

}  // namespace vexlor
