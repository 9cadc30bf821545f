// Signals.h (internal to the layer): the signals that ask a desktop program to
// end (SIGTERM, SIGINT, SIGHUP when its terminal goes, SIGQUIT) become one
// request that the loop hands to the main form as its close command, so the
// program ends with its normal teardown. A request that comes while one is
// already being handled, or during the teardown, changes nothing. SIGPIPE is
// ignored: a closed pipe is an error of the write, not the end of the program.
#pragma once

#include <csignal>

namespace vexlor {

// Installed for its own lifetime; the previous dispositions come back after,
// unless an ending signal came: then they stay ignored to the program's end.
class TEndingSignals {
public:
    TEndingSignals();
    ~TEndingSignals();
    TEndingSignals(const TEndingSignals&) = delete;
    TEndingSignals& operator=(const TEndingSignals&) = delete;

    // True once after each ending signal (several in a row count as one).
    static bool TakeRequest();
    // True from the first ending signal these handlers took on, also after
    // they have gone; any thread may ask.
    static bool EverRequested();

private:
    static constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE};
    struct sigaction FPrevious[sizeof kSignals / sizeof kSignals[0]];
};

}  // namespace vexlor
