// SdlVideoDriver.cpp: the running driver by its name.
#include "SdlVideoDriver.h"

#include <SDL.h>

#include <string_view>

namespace vexlor {

TVideoDriver RunningDriver() {
    const char* name = SDL_GetCurrentVideoDriver();
    // SDL returns null until its video is initialised, and building a string_view from null is
    // undefined behaviour.
    const std::string_view driver = name ? name : "";
    if (driver == "x11") return TVideoDriver::X11;
    if (driver == "wayland") return TVideoDriver::Wayland;
    if (driver == "offscreen") return TVideoDriver::Offscreen;
    // Any other name, or none, leads PathOfTheRunningDriver to the plain TDriverPath.
    return TVideoDriver::Other;
}

}  // namespace vexlor
