// ExtCtrls.h: the timer component. Its OnTimer runs from the application's
// message loop, on the GUI thread, never inside another handler.
#pragma once

#include "Classes.h"

namespace vexlor {

class VEXLOR_API TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds between ticks.
    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned Value);

    TNotifyEvent OnTimer;

private:
    void Restart();

    bool FEnabled = true;
    unsigned FInterval = 1000;
};

}  // namespace vexlor
