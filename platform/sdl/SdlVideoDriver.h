// SdlVideoDriver.h (internal to the SDL backend): which of SDL's video drivers
// runs, read from its name in one place.
#pragma once

namespace vexlor {

enum class TVideoDriver { X11, Wayland, Offscreen, Other };

// The driver SDL's video runs on now; Other while none runs.
TVideoDriver RunningDriver();

}  // namespace vexlor
