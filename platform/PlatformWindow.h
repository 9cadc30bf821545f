// PlatformWindow.h (internal to the layer): the record behind a window handle.
// The backend's window is made only when it must exist: when the pixel format
// is set (an OpenGL window, whose visual is fixed at creation) or when the
// window is first shown without one.
#pragma once

#include <functional>
#include <string>

#include "Messages.h"

namespace vexlor {

class TForm;
struct TBackendWindow;

struct TPlatformWindow {
    TForm* form = nullptr;
    // Hands a message to the form's WndProc.
    std::function<void(TMessage&)> deliver;
    TBackendWindow* native = nullptr;
    bool opengl = false;
    bool pixelFormatSet = false;
    // The outer frame as the form resource gives it.
    int left = 0, top = 0, width = 0, height = 0;
    std::string caption;
};

}  // namespace vexlor
