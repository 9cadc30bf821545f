// MessageQueue.h (internal to the layer): the pending messages of all windows.
//
// It holds the load rules of the original platform's queue, so a fast mouse or a
// slow frame never builds a backlog: consecutive mouse moves with the same key
// state collapse into the newest, consecutive size messages likewise, and paint
// requests are a flag per window, served only when nothing else is pending.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "Classes.h"
#include "Messages.h"

namespace vexlor {

struct TQueuedMessage {
    HWND window = nullptr;
    TMessage msg;
    TShiftState shift;
};

class TMessageQueue {
public:
    void Post(const TQueuedMessage& m);
    void RequestPaint(HWND window);
    bool Empty() const { return FQueue.empty() && FPaints.empty(); }
    size_t Size() const { return FQueue.size() + FPaints.size(); }
    // Posted and input messages in order first, then one paint.
    std::optional<TQueuedMessage> Next();
    // Drops everything pending for a window that is going away.
    void Forget(HWND window);

private:
    std::deque<TQueuedMessage> FQueue;
    std::vector<HWND> FPaints;
};

}  // namespace vexlor
