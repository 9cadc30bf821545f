// Signals.cpp: the ending signals as a flag the loop reads. The handler only
// sets the flag, the one thing a signal handler may safely do here.
#include "Signals.h"

#include <iterator>

namespace vexlor {

namespace {

volatile std::sig_atomic_t gRequested = 0;

extern "C" void NoteEndingSignal(int) { gRequested = 1; }

}  // namespace

TEndingSignals::TEndingSignals() {
    gRequested = 0;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action{};
        action.sa_handler = kSignals[i] == SIGPIPE ? SIG_IGN : NoteEndingSignal;
        sigemptyset(&action.sa_mask);
        // A wait in the loop is cut short, so the request is seen at once.
        action.sa_flags = 0;
        sigaction(kSignals[i], &action, &FPrevious[i]);
    }
}

TEndingSignals::~TEndingSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &FPrevious[i], nullptr);
}

bool TEndingSignals::TakeRequest() {
    if (!gRequested) return false;
    gRequested = 0;
    return true;
}

}  // namespace vexlor
