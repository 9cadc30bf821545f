// Signals.cpp: the ending signals as a flag the loop reads. The handler only
// sets the flag, the one thing a signal handler may safely do here.
#include "Signals.h"

#include <atomic>
#include <iterator>

namespace vexlor {

namespace {

// Lock-free, so the handler may set them and any thread read them.
std::atomic<bool> gRequested{false};
// Whether any ending signal came while the handlers were in place.
std::atomic<bool> gEverRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free);

extern "C" void NoteEndingSignal(int) {
    gRequested = true;
    gEverRequested = true;
}

}  // namespace

TEndingSignals::TEndingSignals() {
    gRequested = false;
    gEverRequested = false;
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction action{};
        action.sa_handler = kSignals[i] == SIGPIPE ? SIG_IGN : NoteEndingSignal;
        sigemptyset(&action.sa_mask);
        // A wait in the loop is cut short, so the request is seen at once.
        action.sa_flags = 0;
        sigaction(kSignals[i], &action, &FPrevious[i]);
    }
}

// A program that a signal is ending goes on ignoring them to its very end (the
// rest of its teardown, the exit handlers after main): a second SIGTERM, sent
// because the first seemed slow, must not cut that short. Otherwise the
// dispositions from before come back.
TEndingSignals::~TEndingSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        if (gEverRequested && kSignals[i] != SIGPIPE) {
            struct sigaction ignore{};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(kSignals[i], &ignore, nullptr);
        } else {
            sigaction(kSignals[i], &FPrevious[i], nullptr);
        }
    }
}

bool TEndingSignals::TakeRequest() { return gRequested.exchange(false); }

bool TEndingSignals::EverRequested() { return gEverRequested; }

}  // namespace vexlor
