/// @file ExtCtrls.h
/// @brief The timer component.
///
/// Its OnTimer runs from the application's message loop, on the GUI thread,
/// never inside another handler.
#pragma once

#include "Classes.h"

namespace vexlor {

/// @brief A timer that calls OnTimer every Interval milliseconds while Enabled.
///
/// Ticks come from the application's message loop (TApplication::Run, a message
/// box's loop, TApplication::ProcessMessages), so a handler never runs in the
/// middle of another. A timer that falls behind (a long handler, a stalled
/// loop) ticks once and keeps its pace from then on, never catching up with a
/// burst of ticks.
///
/// @threading GUI thread only. Needs a TApplication: make the timer after it.
class VEXLOR_API TTimer : public TComponent {
public:
    /// @brief An enabled timer of 1000 ms, owned (and destroyed) by AOwner.
    /// @param[in] AOwner The owner, usually the form whose handler OnTimer calls.
    /// @errors Throws std::logic_error when no TApplication exists.
    explicit TTimer(TComponent* AOwner);
    /// @brief Stops the timer; a tick still pending is dropped.
    ~TTimer() override;

    /// @brief Whether the timer ticks. True after construction.
    bool Enabled() const { return FEnabled; }
    /// @brief Starts or stops the timer; a change restarts the countdown, writing
    /// the current value changes nothing.
    void SetEnabled(bool Value);
    /// @brief Milliseconds between ticks. 1000 after construction.
    unsigned Interval() const { return FInterval; }
    /// @brief Sets the milliseconds between ticks; a change restarts the countdown.
    ///
    /// The next tick reads it afresh, so a running TVexlor spin takes a new
    /// interval from then on. 0 stops the ticks while it lasts.
    void SetInterval(unsigned Value);

    /// @brief Called on each tick with the timer as Sender; empty: the ticks do nothing.
    TNotifyEvent OnTimer;

private:
    void Restart();

    bool FEnabled = true;
    unsigned FInterval = 1000;
};

}  // namespace vexlor
