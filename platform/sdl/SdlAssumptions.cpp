// SdlAssumptions.cpp: the running SDL's version against the checked one.
#include "SdlAssumptions.h"

#include <SDL.h>

namespace vexlor {

namespace {

bool gChecked = false;

// Made from the same list as the enum, in the same order, so an enumerator's value is its text's
// index.
constexpr const char* kTexts[] = {
#define VEXLOR_SDL_ASSUMPTION_TEXT(name, what, file, test) what,
    VEXLOR_SDL_ASSUMPTIONS(VEXLOR_SDL_ASSUMPTION_TEXT)
#undef VEXLOR_SDL_ASSUMPTION_TEXT
};

}  // namespace

void ReadSdlVersion() {
    SDL_version running;
    SDL_GetVersion(&running);
    // The patch level is not compared: 2.26.5 passes, 2.28.0 does not.
    gChecked = running.major == kCheckedSdlMajor && running.minor == kCheckedSdlMinor;
}

// One answer serves every assumption, so the argument is not looked at.
bool SdlVouchesFor(TSdlAssumption) { return gChecked; }

const char* SdlAssumptionText(TSdlAssumption assumption) { return kTexts[static_cast<int>(assumption)]; }

}  // namespace vexlor
