// The same viewer with Xlib and GLX included after the framework: the
// framework's names must not take the window system's.
#include <vexlor/Teksturowanie.h>
#include <vexlor/Vexlor.h>

#include <X11/Xlib.h>
#include <GL/glx.h>

#include "XlibViewer.h"
